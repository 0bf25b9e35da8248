#pragma once

// Decode channels from the manager, fed with clips that ffmpeg made and
// decoded, and host objects on the test's main thread.

#include "ClipMaker.h"
#include "PictureReceiver.h"
#include "decode/DecodeChannel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tarn::test {

// Counts play-end calls of a port; waits without the event loop.
class PlayEnd {
public:
    static void callback(long port, void* user);
    // Waits until `count` ends were seen; false when the limit passed.
    bool waitFor(int count, std::chrono::milliseconds limit = std::chrono::seconds(30));

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

class ChannelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The window's channel, opened for a maker's device and previewing.
    CDecodeChannel* openChannel(int window, bool live);
    // Feeds `bytes` in pieces of a few kilobytes, as a device link delivers.
    static void feed(CDecodeChannel* channel, const Bytes& bytes);
    // Feeds the clip and marks its end.
    static void feedClip(CDecodeChannel* channel, const Clip& clip);
    // Feeds the clip frame by frame, each once the host has the picture
    // before: a host that keeps up loses nothing, however loaded the machine.
    static bool feedInStep(CDecodeChannel* channel, const Clip& clip, const PictureReceiver& host);
    // Runs the event loop until the posted deliveries are done.
    static void drainEvents();

    static const Clip& h264Clip() { return *s_h264; }
    static const Clip& h265Clip() { return *s_h265; }
    static QString tempPath(const QString& name) { return s_dir->filePath(name); }

    // Outlives the test's body, so the player never calls it once it is gone.
    PlayEnd m_end;

private:
    static QTemporaryDir* s_dir;
    static Clip* s_h264;
    static Clip* s_h265;
};

// The index of `picture` among the clip's reference pictures, or -1.
int referenceIndex(const Clip& clip, const Bytes& picture);

} // namespace tarn::test
