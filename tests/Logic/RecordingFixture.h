#pragma once

// A simulated camera streaming H.264 (with sound) or H.265 into live window 3
// of the started library, the recording requests as the host side sends
// them, and the local recording index as a host would read it.

#include "../decode/PictureReceiver.h"
#include "ClipMaker.h"
#include "HostRecorder.h"
#include "Simulator.h"
#include "TarnRecord.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class CPlayWndInfo;

namespace tarn::test {

enum class Codec { H264, H265 };

class RecordingTest : public AppDirTest, public ::testing::WithParamInterface<Codec> {
protected:
    static constexpr int kWindow = 3;
    static constexpr const char* kDeviceName = "Hall/1"; // a separator the folder must not keep

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    Codec codec() const { return GetParam(); }
    // The camera's options before it starts; a suite may change its source.
    virtual void adjustCamera(devsim::Options&) { }
    // Window `window` shows the camera: through the module, as the handler opens it.
    void openWindow(PictureReceiver& receiver, int window);
    CPlayWndInfo& window(int number = kWindow);
    std::size_t count(int type, int code) const;
    QString recordFolder() const;
    void setRecordFormat(int format, int encodeMode = 0);
    // Record disks with room, measured through the seam.
    void giveRecordDiskRoom(std::uint64_t availableMiB = 100000);
    // The index entries of the camera, files that exist only.
    QList<TQ_RECORD_INFO> indexed() const;
    bool waitForIndexed(int entries) const;
    // Waits until the file has more than `bytes` bytes.
    static bool waitForFileSize(const QString& path, qint64 bytes);
    // The wall clock runs `seconds` ahead of the system's from now on.
    void advanceClock(int seconds);
    // The window is closed as the handler closes it (request 152).
    void closeWindow(int window = kWindow);
    // The device's link is found broken (the module's device check).
    void loseDevice();

    // The streams the simulated device has begun to send, and has closed.
    std::size_t streamsOpened() const { return m_streamsOpened.load(); }
    std::size_t streamsClosed() const { return m_streamsClosed.load(); }

    HostRecorder host;
    std::unique_ptr<devsim::Simulator> m_simulator;
    long m_device = 0;

private:
    std::atomic<std::size_t> m_streamsOpened{0};
    std::atomic<std::size_t> m_streamsClosed{0};
    // The wall clock the fixture puts in place: the system's plus the offset.
    static std::int64_t aheadClock();
    static inline std::atomic<int> s_clockOffset{0};
    static QString* s_h265Source;
};

// The codec ffprobe names for a file.
QString videoCodecName(Codec codec);

} // namespace tarn::test
