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

// A record's bytes, as a write by type takes them.
template <class Record> std::vector<char> bytesOf(const Record& record)
{
    const auto* bytes = reinterpret_cast<const char*>(&record);
    return {bytes, bytes + sizeof record};
}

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
    // Writes or reads a record by type through the exported functions and
    // waits for its answer: the result it reports (0 when none came).
    int write(int type, int channel, std::vector<char>& record);
    long read(int type, int channel, std::vector<char>& record, int extra = 0);
    std::size_t loginResults() const;

    std::size_t countEvents(const std::string& name) const;
    // Device events of that name (every event for an empty name), as lines.
    std::vector<std::string> events(const std::string& name) const;
    bool waitForEvent(const std::string& name, std::size_t count,
        std::chrono::milliseconds limit = std::chrono::seconds(10));
    void deviceCommand(const std::string& line);

    // The kind of the simulated device; a fixture may choose before SetUp.
    devsim::DeviceKind deviceKind = devsim::DeviceKind::Recorder;
    HostRecorder host;
    long device = 0;
    std::unique_ptr<devsim::Simulator> simulator;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

} // namespace tarn::test
