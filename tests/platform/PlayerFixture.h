#pragma once

// What a host of the player sees: the pictures of a port, its end calls.

#include "ClipMaker.h"
#include "Talvo.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tarn::test {

struct ShownPicture {
    Bytes bytes;
    long width = 0;
    long height = 0;
    long stampMs = 0;
};

// Collects what a port's callbacks deliver. Registered as their user pointer.
class PortLog {
public:
    PortLog() = default;
    PortLog(const PortLog&) = delete;
    PortLog& operator=(const PortLog&) = delete;
    ~PortLog();

    static void onPicture(
        long port, char* picture, long size, long width, long height, long stamp, long type, void* user);
    static void onPlayEnd(long port, void* user);
    static void onFileEnd(long port, void* user);

    std::vector<ShownPicture> pictures() const;
    std::size_t pictureCount() const;
    int playEnds() const { return m_playEnds.load(); }
    int fileEnds() const { return m_fileEnds.load(); }
    // Waits (up to the limit) until the condition on this log holds.
    bool waitFor(const std::function<bool(const PortLog&)>& condition,
        std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

    // Called inside the display callback, on the player's thread.
    std::function<void(long port)> duringPicture;
    long badPictureType = 0;

private:
    void notify();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ShownPicture> m_pictures;
    std::uint64_t m_changes = 0;
    std::atomic<int> m_playEnds{0};
    std::atomic<int> m_fileEnds{0};
    std::atomic<int> m_inFlight{0}; // display callbacks running now
};

class PlayerTest : public ::testing::Test {
protected:
    static constexpr long kPort = 7;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // Opens kPort as a stream in `mode` with the log's callbacks, and plays it.
    void openStream(unsigned long mode, unsigned long bufferBytes = 2048000);
    // Feeds `bytes` in pieces of random size.
    void feedInPieces(const Bytes& bytes, unsigned seed, std::size_t maxPiece = 5000);
    QString tempPath(const QString& name) const { return s_dir->filePath(name); }

    static const Clip& h264Clip() { return *s_h264; }
    static const Clip& h265Clip() { return *s_h265; }

    PortLog m_log;

private:
    static QTemporaryDir* s_dir;
    static Clip* s_h264;
    static Clip* s_h265;
};

// The index of `picture` among the clip's reference pictures, or -1.
int referenceIndex(const Clip& clip, const ShownPicture& picture);

} // namespace tarn::test
