/*
 * Tests the manager singleton that hands out decode channels by port number, and the statistics a
 * channel keeps. The manager tests cover port ranges, free-port flags, the password prompt put on
 * the application's message queue, the codec found in a recorded file, and the talk port. Each
 * starts with a new manager, because the instance is removed after every test. Time comes from a
 * replaced clock or a plain argument, so no test has to sleep.
 */
#include "decode/DecodeManager.h"
#include "Global/Clock.h"
#include "Global/GlobalAppData.h"
#include "StreamBuilder.h"
#include "decode/ChannelStatistics.h"
#include "decode/DecodeChannel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

using namespace tarn::test;

namespace {

class DecodeManagerTest : public ::testing::Test {
protected:
    void TearDown() override { CDecodeManager::UnInstance(); }
    CDecodeManager& manager() { return *CDecodeManager::Instance(); }
};

TEST_F(DecodeManagerTest, ChannelsExistOnlyForWindowNumbersAndTheTalkPort)
{
    EXPECT_EQ(manager().GetDecodeChannel(CDecodeManager::kTalkPort), nullptr);
    // One more than the 448 windows. The count is refused as a whole rather than cut down, so even
    // window 0 stays without a channel.
    EXPECT_FALSE(manager().CreateDecodeChannels(449));
    EXPECT_EQ(manager().GetDecodeChannel(0), nullptr) << "a refused count leaves none usable";

    ASSERT_TRUE(manager().CreateDecodeChannels(CDecodeManager::kMaxChannels));
    CDecodeChannel* talk = manager().GetDecodeChannel(CDecodeManager::kTalkPort);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->GetCurPort(), CDecodeManager::kTalkPort);
    // 448 is the first number past the last window, 447. The other numbers lie outside the windows
    // too and are not the talk port.
    for (int port : {-1, 448, 489, 491})
        EXPECT_EQ(manager().GetDecodeChannel(port), nullptr) << port;
    CDecodeChannel* first = manager().GetDecodeChannel(0);
    EXPECT_EQ(manager().GetDecodeChannel(0), first);
    EXPECT_EQ(manager().GetDecodeChannel(447)->GetCurPort(), 447);
    EXPECT_EQ(manager().ChangedDecodePort(0, 5), -1) << "window 5 has no channel";
    EXPECT_EQ(manager().ChangedDecodePort(0, 448), -1);
}

TEST_F(DecodeManagerTest, FreePortFlagsAreBoundedAndLowestFirst)
{
    // Every flag is cleared first, so the search below has nothing to find and must leave the
    // caller's value as it was.
    for (int port = 0; port < CDecodeManager::kFreePortFlags; ++port)
        ASSERT_EQ(manager().SetDecPort(port, false), 0);
    int port = -7;
    EXPECT_EQ(manager().GetFreeDecPort(port), -1);
    EXPECT_EQ(port, -7);
    EXPECT_EQ(manager().SetDecPort(64, true), -1);
    EXPECT_EQ(manager().SetDecPort(-1, true), -1);
    // Set in falling order, so that an answer of 5 comes from the lowest number and not from the
    // flag set first.
    manager().SetDecPort(9, true);
    manager().SetDecPort(5, true);
    EXPECT_EQ(manager().GetFreeDecPort(port), 0);
    EXPECT_EQ(port, 5);
    EXPECT_EQ(manager().GetFreeDecPort(port), 0) << "asking takes nothing";
    EXPECT_EQ(port, 5);
}

std::int64_t g_nowMs = 0;
timespec fakeClock()
{
    // Splits milliseconds into seconds and nanoseconds: 100500 gives 100 s and 500000000 ns.
    return {static_cast<time_t>(g_nowMs / 1000), static_cast<long>(g_nowMs % 1000) * 1000000};
}

TEST_F(DecodeManagerTest, PasswordPromptIsQueuedOncePerCodeWithinTenSeconds)
{
    g_nowMs = 100000;
    const tarn::ClockSources previous = tarn::setClock({.monotonic = &fakeClock});
    struct Step {
        std::int64_t afterSeconds;
        long port;
        long code;
        bool queued;
    };
    // Times are relative to the step before. At exactly 10 seconds the prompt is still held back,
    // and that refusal does not restart the wait, so one second later it is queued again.
    const Step steps[] = {
        {0, 4, 7, true}, {10, 4, 7, false}, {1, 4, 7, true}, // 11 seconds after the last queued one
        {0, 4, 8, true},                                     // another code is never held back
        {0, 5, 8, true},                                     // nor another port
        {0, 448, 8, false},                                  // no record for that port
    };
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (const Step& step : steps) {
        g_nowMs += step.afterSeconds * 1000;
        CDecodeManager::NeedPasswordCallback(step.port, step.code, &manager());
        Inner_Msg msg;
        // Popping in every step leaves the queue empty again, so a message found in the next step
        // can only come from that step.
        const bool queued = app.PopFronInnerMsg(msg) == 0;
        EXPECT_EQ(queued, step.queued) << step.port << " " << step.code;
        if (queued) {
            EXPECT_EQ(msg.nMsgID, LogicMsgId::NeedDecodePassword);
            EXPECT_EQ(msg.nMsgKind, LogicMsgKind::Notification);
            EXPECT_EQ(msg.nParam1, step.port);
            EXPECT_EQ(msg.lDeviceID, step.code);
        }
    }
    // The clock is shared by the whole process, so the former sources are put back for later
    // tests, and the application data goes as well.
    tarn::setClock(previous);
    CGlobalAppData::UnInstance();
}

TEST_F(DecodeManagerTest, RecordFormatIsTheCodecOfTheFirstKeyFrame)
{
    QTemporaryDir dir;
    auto write = [&](const char* name, const Bytes& bytes) {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    VideoShape h265;
    h265.encodeType = TSF_ENCODE_H265;
    // A frame marked H.264 comes first, but it is not a key frame and must not decide. Of the two
    // key frames after it, H.265 stands first, so the answer is 1 although an H.264 one follows.
    Bytes h265First = videoFrame(TSF_ENCODE_H264, fakeNal(3000, 1)); // before any key frame
    for (const Bytes& frame :
        {keyFrame(h265, 1700000000, fakeNal(40000, 2)), keyFrame(VideoShape{}, 1700000001, fakeNal(500, 3))})
        appendBytes(h265First, frame.data(), frame.size());
    const Bytes h264Only = keyFrame(VideoShape{}, 1700000000, fakeNal(20000, 4));

    EXPECT_EQ(manager().GetRecordFormat(write("a.h265", h265First).c_str()), 1);
    EXPECT_EQ(manager().GetRecordFormat(write("b.h264", h264Only).c_str()), 0);
    // A file that opens but holds no key frame counts as H.264 and gives 0; only one that cannot
    // be opened gives -1.
    EXPECT_EQ(manager().GetRecordFormat(write("empty.h264", {}).c_str()), 0);
    EXPECT_EQ(manager().GetRecordFormat(dir.filePath("missing").toUtf8().constData()), -1);
}

TEST_F(DecodeManagerTest, TalkPortPlaysOnlyForPlayerVendors)
{
    constexpr int kTalk = CDecodeManager::kTalkPort;
    EXPECT_FALSE(manager().OpenTalkPort(kTalk, Tarn_Vendor_Other));
    EXPECT_FALSE(manager().CloseTalkPort(kTalk, Tarn_Vendor_Other));
    ASSERT_TRUE(manager().OpenTalkPort(kTalk, Tarn_Vendor_Own));
    const Bytes sound = audioFrame(Bytes(320, 0xD5));
    EXPECT_TRUE(manager().InputTalkData(
        kTalk, Tarn_Vendor_Own, const_cast<std::uint8_t*>(sound.data()), sound.size()));
    // The port was opened for Tarn_Vendor_Own, so data that names another vendor is refused, even
    // though that vendor has a player as well.
    EXPECT_FALSE(manager().InputTalkData(
        kTalk, Tarn_Vendor_Own10, const_cast<std::uint8_t*>(sound.data()), sound.size()));
    EXPECT_TRUE(manager().CloseTalkPort(kTalk, Tarn_Vendor_Own));
    EXPECT_FALSE(manager().OpenTalkPort(-1, Tarn_Vendor_Own)) << "the player refuses the port";
}

TEST(ChannelStatisticsTest, RatesOfAWindowOfMoreThanASecond)
{
    tarn::decode::ChannelStatistics statistics;
    auto first = statistics.read(0);
    EXPECT_EQ(first.fps, 0u);
    EXPECT_EQ(first.kbps, 0u);
    statistics.addBytes(375000);
    for (int i = 0; i < 37; ++i)
        statistics.addFrame();
    // A read before a full second has passed must not use up the counts: the read at 1500 still
    // covers everything added since 0.
    EXPECT_EQ(statistics.read(999).fps, 0u) << "the window is not over";
    const auto second = statistics.read(1500);
    // 375000 bytes are 3000000 bits, or 2000000 a second over 1.5 seconds. In units of 1024 that
    // is about 1953, and whole-number division on the way brings it to 1952. The frames, 37 over
    // 1.5 seconds, give 24.67 and are cut to 24.
    EXPECT_EQ(second.kbps, 1952u);
    EXPECT_EQ(second.fps, 24u);
    statistics.reset();
    EXPECT_EQ(statistics.read(5000).kbps, 0u);
}

} // namespace
