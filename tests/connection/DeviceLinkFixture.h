#pragma once

// A simulated device in the test process, the library's device connection
// over it, and the application folder the connection reads.

#include "Simulator.h"
#include "TestEnvironment.h"
#include "api/TarnDevice.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ISocketInterFace;

namespace tarn::test {

inline constexpr const char* kDevicePassword = "s3cret-pass";
inline constexpr const char* kDeviceSerial = "TARNSIM0001";

class DeviceLinkTest : public AppDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the device with these options.
    void startDevice(devsim::Options options);
    // No device listens any more.
    void stopDevice() { m_simulator.reset(); }
    devsim::Options deviceOptions() const;
    int port(int index = 0) const { return m_simulator->ports().at(index); }
    void command(const std::string& line);

    // A record of the running device, reached by address.
    Tarn_DeviceInfo deviceRecord() const;

    // The connection object (starting the SDK on first use).
    ISocketInterFace& connection();

    std::size_t countEvents(const std::string& name) const;
    // The first event line of that name that holds `part`, waiting up to the limit.
    bool waitForEvent(const std::string& name, const std::string& part = {},
        std::chrono::milliseconds limit = std::chrono::seconds(10));
    std::string connectionLog() const;

    std::unique_ptr<devsim::Simulator> m_simulator;

private:
    bool hasEvent(const std::string& name, const std::string& part) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

} // namespace tarn::test
