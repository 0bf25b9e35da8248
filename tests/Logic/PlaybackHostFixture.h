#pragma once

// The library started as a host starts it, with one simulated device that
// holds recordings, added and logged in; what the host's callback receives is
// recorded, device record messages with a copy of their record.

#include "HostRecorder.h"
#include "Simulator.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QString>

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::test {

struct FoundRecord {
    long device = 0;
    int channel = 0;
    int outcome = 0; // p3
    tagTarn_RecordInfo record{};
};

// A local record of a file the test wrote, as the host passes it to play;
// a path too long for the name is cut there.
tagTarn_RecordInfo localRecord(const QString& path, std::time_t begin, std::time_t end);

// A recording of the test picture (640 x 360) of `seconds` in the framed
// stream, as a device keeps it, written to `path`; returns `path`.
QString writeFramedRecording(const QString& path, int seconds);

class PlaybackHostTest : public AppDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the device with `recordings` files of `seconds` each per channel, and logs it in.
    void startDevice(int recordings, int seconds = 2, const char* name = "Hall");
    std::size_t count(int type, int code) const;
    // The simulated device's event lines of this name (every line for an empty name), oldest first.
    std::vector<std::string> deviceEvents(const std::string& name) const;
    std::vector<FoundRecord> found() const;
    std::vector<HostMessage> messages() const { return m_host.messages(); }
    // The device record query's messages until one with a negative outcome.
    bool waitForQueryEnd(std::size_t ends = 1);
    // Pauses `window` and waits until the library tells it paused, taking
    // the pictures posted to the window before: from then on what the window
    // shows holds. Whether the pause was told.
    bool pauseUntilTold(int window);
    // The device's files of channel 0, as a query reports them.
    std::vector<tagTarn_RecordInfo> deviceFiles();
    // Host messages of this type and code.
    std::vector<HostMessage> messagesOf(int type, int code) const;
    // Local recordings of the test picture (640 x 360), `count` files of
    // `seconds` ending now, written to `folder` (the application folder when
    // empty) under the names the library gives them, as the host passes them
    // to play. `paths` receives each whole path, which a record's name may be
    // too short to hold.
    std::vector<tagTarn_RecordInfo> writeLocalSeries(
        int count, int seconds, const QString& folder = {}, std::vector<QString>* paths = nullptr);

    long m_device = 0;
    std::unique_ptr<devsim::Simulator> m_simulator;

private:
    static void callback(tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2,
        unsigned long n, void* user);

    HostRecorder m_host;
    mutable std::mutex m_mutex;
    std::vector<FoundRecord> m_found;
    std::vector<std::string> m_events;
};

} // namespace tarn::test
