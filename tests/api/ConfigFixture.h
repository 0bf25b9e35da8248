#pragma once

// A started library with one simulated recorder of four channels logged in
// through the exported functions, and what the host and the device saw.

#include "HostRecorder.h"
#include "Simulator.h"
#include "TestEnvironment.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarn::test {

inline constexpr int kRecorderChannels = 4;

class ConfigApiTest : public AppDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first host message after `from` (an index into the messages) that
    // matches, waiting up to the limit.
    std::optional<HostMessage> waitForMessage(std::size_t from,
        const std::function<bool(const HostMessage&)>& match,
        std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Waits for the answer of a read or write of `type` sent after `from`.
    std::optional<HostMessage> configAnswer(std::size_t from, int code, int type);
    std::size_t messageCount() const { return host.count(); }
    std::size_t loginResults() const;

    std::size_t countEvents(const std::string& name) const;
    // Device events of that name, as lines.
    std::vector<std::string> events(const std::string& name) const;
    bool waitForEvent(const std::string& name, std::size_t count,
        std::chrono::milliseconds limit = std::chrono::seconds(10));
    void deviceCommand(const std::string& line);

    HostRecorder host;
    long device = 0;
    std::unique_ptr<devsim::Simulator> simulator;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

} // namespace tarn::test
