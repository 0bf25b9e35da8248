// A series of local recordings played in one playback window.

#include "../Logic/PlaybackHostFixture.h"

#include "../decode/PictureReceiver.h"
#include "Global/GlobalAppData.h"

#include <cstring>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 301;
constexpr int kSeconds = 2;

struct Ends {
    std::mutex mutex;
    int fileEnds = 0;
    static void receive(long, long permille, long, void* user)
    {
        auto* self = static_cast<Ends*>(user);
        std::lock_guard lock(self->mutex);
        self->fileEnds += permille == -1;
    }
    int count()
    {
        std::lock_guard lock(mutex);
        return fileEnds;
    }
};

class LocalPlaybackTest : public PlaybackHostTest {
protected:
    void SetUp() override
    {
        PlaybackHostTest::SetUp();
        CGlobalAppData::Instance()->SetPlayBackWndHWnd(&m_receiver, kWindow);
    }

    PictureReceiver m_receiver;
    Ends m_ends;
};

TEST_F(LocalPlaybackTest, ASeriesPlaysEveryFileAtTheWindowsSpeedAndThenCloses)
{
    const auto series = writeLocalSeries(3, kSeconds);
    ASSERT_EQ(series.size(), 3u);
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, series.data(), 3, 0, &Ends::receive, &m_ends), 1);
    int type = 0;
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 1);
    EXPECT_EQ(type, 3);
    ASSERT_EQ(Tarn_Client_FastPlayback(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return m_ends.count() >= 1; }, 10s));
    const std::size_t afterFirst = m_receiver.pictureCount();
    EXPECT_GT(afterFirst, 0u);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_GetPlaybackStatus(kWindow, &type) == 1; }));
    EXPECT_EQ(Tarn_Client_GetPlaySpeed(kWindow), 2048) << "the next file goes on at the window's speed";
    ASSERT_TRUE(waitFor([&] { return m_ends.count() == 3; }, 15s));
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_GetPlaybackStatus(kWindow, &type) == 0; }));
    // The later files showed pictures too. How many depends on how fast the
    // machine decodes: a player behind its clock drops pictures to keep time.
    EXPECT_GT(m_receiver.pictureCount(), afterFirst);
    const auto states = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().p3, 1);
    EXPECT_EQ(states.back().s2, TextArg::number(kWindow));
}

TEST_F(LocalPlaybackTest, AFileThatDoesNotOpenIsRefused)
{
    auto series = writeLocalSeries(1, kSeconds);
    std::strcpy(series[0].Name, (appDir() + "/missing.h264").toLocal8Bit().constData());
    EXPECT_EQ(Tarn_Client_PlaybackByFile(kWindow, series.data(), 1, 0, nullptr, nullptr), -1);
    int type = 0;
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 0);
}

} // namespace
} // namespace tarn::test
