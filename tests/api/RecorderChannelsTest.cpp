// Each live window of a recorder shows the channel it opened: the simulated
// recorder draws a channel's number into its pictures, so a picture tells
// which channel it came from.

#include "LivePreviewFixture.h"
#include "MediaFeed.h"
#include "TarnClient.h"

#include <array>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kChannels = 4;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kBright = 180; // squares are drawn at 235 on a band of 16

// The channel whose mark a decoded picture carries: its bright squares,
// counted along the middle row of the mark; -1 when the band is not dark
// between them (a picture of another size or no mark band at all).
int channelShown(const Bytes& picture)
{
    if (picture.size() < static_cast<std::size_t>(kWidth * kHeight))
        return -1;
    const devsim::ChannelMark mark = devsim::channelMark(kWidth, kHeight);
    const std::uint8_t* row = picture.data() + static_cast<std::size_t>(mark.top + mark.side / 2) * kWidth;
    int squares = 0;
    for (int slot = 0; slot < kWidth / mark.pitch; ++slot) {
        const int gap = slot * mark.pitch + (mark.pitch - mark.side) / 2;
        const int inside = slot * mark.pitch + mark.pitch - mark.side / 2;
        if (row[gap] >= kBright)
            return -1;
        squares += row[inside] >= kBright;
    }
    return squares;
}

class RecorderChannelsTest : public LivePreviewFixture { };

TEST_F(RecorderChannelsTest, EachWindowOfARecorderShowsItsOwnChannel)
{
    addTestPictureRecorder(kChannels);
    std::array<PictureReceiver, kChannels> receivers;
    // Windows and channels crosswise, so a window showing its own number's channel would fail too.
    const std::array<int, kChannels> channelOf{2, 0, 3, 1};
    for (int window = 0; window < kChannels; ++window) {
        ASSERT_EQ(Tarn_Client_CreatePlayWindow(window, &receivers[window], Tarn_Window_Live), 0);
        ASSERT_EQ(Tarn_Client_StartPreview(device, window, channelOf[window], 0, 0), 1);
    }
    for (int window = 0; window < kChannels; ++window) {
        SCOPED_TRACE(window);
        ASSERT_TRUE(waitFor([&] { return receivers[window].pictureCount() >= 10; }, 15s));
        const std::vector<Bytes> pictures = receivers[window].pictures();
        for (const Bytes& picture : pictures)
            ASSERT_EQ(channelShown(picture), channelOf[window]);
    }
}

} // namespace
} // namespace tarn::test
