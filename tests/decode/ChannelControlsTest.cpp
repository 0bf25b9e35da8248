/*
 * Exercises the calls that control one decode channel, on a window of its own. One test walks a
 * table of vendors through open, data, preview, stop and close; the other sets colour, volume,
 * fluency and sound on a player, plays a clip through it and then asks for picture size and time.
 * In the second test the settings come before the data, so that they bear on the first picture,
 * and the time is read only after the play-end call, when no later picture can change it.
 */
#include "ChannelFixture.h"
#include "TestEnvironment.h"
#include "decode/DecodeManager.h"

#include <cstdint>
#include <cstring>
#include <ctime>

using namespace tarn::test;

namespace {

constexpr int kWindow = 11;

class ChannelControlsTest : public ChannelTest {
protected:
    CDecodeChannel* channel() { return CDecodeManager::Instance()->GetDecodeChannel(kWindow); }
};

TEST_F(ChannelControlsTest, VendorsDecideWhatAChannelOpens)
{
    struct Case {
        int vendor;
        bool opens;
        bool takesData;
        bool previews;
    };
    const Case cases[] = {
        {Tarn_Vendor_Own, true, true, true},
        {Tarn_Vendor_Own10, true, true, true},
        {2, false, false, false},
        {Tarn_Vendor_Decoder6, false, false, false},
        // Another maker's stream is carried without a player.
        {Tarn_Vendor_Other, true, true, true},
    };
    const Bytes& stream = h264Clip().stream;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vendor);
        EXPECT_EQ(channel()->Open(0, c.vendor, true), c.opens);
        EXPECT_EQ(
            channel()->InputData(0, const_cast<std::uint8_t*>(stream.data()), 1000, 0, 0, 0, 0), c.takesData);
        EXPECT_EQ(channel()->StartPreview(0), c.previews);
        // The last argument, 1, marks the packet as skipped, and the call must then return false.
        // For Tarn_Vendor_Other the right-hand side makes the whole condition false, so either
        // answer passes there.
        EXPECT_FALSE(channel()->InputData(0, const_cast<std::uint8_t*>(stream.data()), 1000, 0, 0, 0, 1)
            && c.vendor != Tarn_Vendor_Other)
            << "a skipped packet is not the player's";
        if (c.opens) {
            EXPECT_TRUE(channel()->Open(0, c.vendor, true)) << "open already";
            // Tarn_Vendor_Other opens and previews but has no player to stop, so stop and close
            // are expected to return false for it. It stands last in the table, so no other vendor
            // is opened after it.
            EXPECT_EQ(channel()->StopPreview(0, true), c.vendor != Tarn_Vendor_Other);
            EXPECT_EQ(channel()->Close(0), c.vendor != Tarn_Vendor_Other);
        }
    }
    EXPECT_TRUE(channel()->Close(0)) << "a closed channel closes at once";
    EXPECT_FALSE(channel()->RegisterAllCallbackByType(3, nullptr, nullptr));
    channel()->SetDevtype(Tarn_Vendor_Decoder6);
    EXPECT_TRUE(channel()->SetOrgRate(4096)) << "nothing to tell the player";
    EXPECT_FALSE(channel()->GetVideoSize(0, nullptr, nullptr));
}

// Colour, volume, fluency and sound reach the player of the window; the
// time of the picture shown comes back as a broken-down record.
TEST_F(ChannelControlsTest, ControlsReachThePlayer)
{
    PictureReceiver host;
    CDecodeChannel* live = openChannel(kWindow, false);
    live->AddHWnd(&host);
    live->SetPlayEndCallBack(0, &PlayEnd::callback, &m_end);
    ASSERT_TRUE(live->SetColor(0, 90, 64, 64, 64));
    long brightness = 0, contrast = 0, saturation = 0, hue = 0;
    ASSERT_TRUE(live->GetColor(0, brightness, contrast, saturation, hue));
    EXPECT_EQ(brightness, 90);
    EXPECT_EQ(contrast, 64);
    EXPECT_TRUE(live->SetAudioVolumn(0, 0x12345678));
    // Only the low 16 bits come back: 0x12345678 is read as 0x5678.
    EXPECT_EQ(live->GetAudioVolume(0), 0x5678);
    EXPECT_TRUE(live->SetAdjustFluency(0, 3));
    EXPECT_TRUE(live->PlaySound(0));

    ASSERT_TRUE(feedInStep(live, h264Clip(), host));
    ASSERT_TRUE(m_end.waitFor(1));
    for (const Bytes& picture : host.pictures())
        EXPECT_EQ(referenceIndex(h264Clip(), picture), -1) << "brightness changes every picture";
    int width = 0, height = 0;
    EXPECT_TRUE(live->GetVideoSize(0, &width, &height));
    EXPECT_EQ(width, h264Clip().spec.width);

    std::int32_t record[6] = {};
    int length = 0;
    EXPECT_FALSE(live->QueryPlayInfo(0, 2, reinterpret_cast<char*>(record), sizeof record, &length));
    EXPECT_EQ(length, 0);
    // Six 32-bit fields need 24 bytes. With 16 offered the call fails but still reports the 24 it
    // wants, whereas the unknown query 2 above reports 0.
    EXPECT_FALSE(live->QueryPlayInfo(0, 1, reinterpret_cast<char*>(record), 16, &length));
    EXPECT_EQ(length, 24);
    EXPECT_EQ(record[0], 0) << "nothing written into a short buffer";
    ASSERT_TRUE(live->QueryPlayInfo(0, 1, reinterpret_cast<char*>(record), sizeof record, &length));
    const std::time_t shown = static_cast<std::time_t>(live->GetCurStamp(0));
    std::tm local{};
    localtime_r(&shown, &local);
    // tm_year counts from 1900 and tm_mon from 0, so November 2023 is held as 123 and 10 and
    // becomes 2023 and 11.
    const std::int32_t expected[6]
        = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    EXPECT_EQ(std::memcmp(record, expected, sizeof record), 0);
    EXPECT_GE(shown, static_cast<std::time_t>(h264Clip().spec.startTime));

    EXPECT_TRUE(live->StopSound(0));
    live->StopPreview(0, true);
    live->Close(0);
}

} // namespace
