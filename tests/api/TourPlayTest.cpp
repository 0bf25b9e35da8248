// A tour and a view layout as a host drives them: the exported functions
// against a simulated camera, with the pictures arriving in the host's objects.

#include "LivePreviewFixture.h"
#include "TarnClient.h"

#include <cstring>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

class TourPlayTest : public LivePreviewFixture {
protected:
    int addProject(int stayTime, int windowMode, int slot)
    {
        tagTarn_ProjectInfo project{};
        project.StayTime = stayTime;
        project.WindowMode = windowMode;
        project.Windows[slot] = {1, device, 0, 0};
        EXPECT_EQ(Tarn_Client_AppendTourProject(&project), 1);
        return project.TourIndex;
    }

    // The tour's project changes and the windows that opened, in order.
    std::vector<std::string> tourEvents() const
    {
        std::vector<std::string> events;
        for (const HostMessage& m : host.messages()) {
            if (m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_TOUR_PROJECT)
                events.push_back("mode " + std::to_string(m.p3));
            else if (m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_OPENED)
                events.push_back("opened " + std::to_string(m.p3));
        }
        return events;
    }
};

TEST_F(TourPlayTest, ATourSwitchesItsProjectsByStayTimeAndALayoutSavesWhatPlays)
{
    addCamera();
    PictureReceiver first;
    PictureReceiver second;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(64, &first, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(65, &second, Tarn_Window_Live), 0);
    addProject(1, 1, 0);
    addProject(3, 4, 1);

    ASSERT_EQ(Tarn_Client_StartTour(64, kTarnEveryTourGroup), 1);
    EXPECT_EQ(Tarn_Client_IsTouring(), 1);
    ASSERT_TRUE(waitFor([&] { return second.pictureCount() > 0; }, 20s));
    EXPECT_GT(first.pictureCount(), 0u);

    // While the second project plays, a layout of the block keeps it.
    ASSERT_EQ(Tarn_Client_CreateViewProject("touring", "", 64, 4), 1);
    tagTarn_ViewProjectInfo layout{};
    ASSERT_EQ(Tarn_Client_GetFirstViewProject(&layout), 1);
    EXPECT_EQ(layout.WindowMode, 4);
    EXPECT_EQ(layout.Windows[0].isValid, 0);
    EXPECT_EQ(layout.Windows[1].isValid, 1);
    EXPECT_EQ(layout.Windows[1].DeviceID, device);

    // Then the tour starts over with the first project.
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_TOUR_PROJECT, 3, 20s));
    ASSERT_TRUE(waitFor([&] { return tourEvents().size() >= 6; }, 10s));
    EXPECT_EQ(tourEvents(),
        (std::vector<std::string>{"mode 1", "opened 64", "mode 4", "opened 65", "mode 1", "opened 64"}));

    ASSERT_EQ(Tarn_Client_StopTour(), 1);
    EXPECT_EQ(Tarn_Client_IsTouring(), 0);
    ASSERT_TRUE(waitFor([&] { return stopped(first); }));
    EXPECT_EQ(Tarn_Client_IsWindowPlaying(64), 0);
}

TEST_F(TourPlayTest, ShutdownEndsARunningTour)
{
    addCamera();
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(0, &receiver, Tarn_Window_Live), 0);
    addProject(0, 1, 0);
    ASSERT_EQ(Tarn_Client_StartTour(0, kTarnEveryTourGroup), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() > 0; }, 20s));
    // The next change may be under way: the tour ends before the core it opens windows through.
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
    EXPECT_EQ(Tarn_Client_IsTouring(), 0);
}

TEST_F(TourPlayTest, TourFunctionsNeedTheStartedLibrary)
{
    Tarn_Client_UnInit();
    EXPECT_EQ(Tarn_Client_StartTour(0, kTarnEveryTourGroup), -1);
    EXPECT_EQ(Tarn_Client_StopTour(), -1);
    EXPECT_EQ(Tarn_Client_IsTouring(), 0);
    EXPECT_EQ(Tarn_Client_IsAlarmLinking(), 0);
}

} // namespace
} // namespace tarn::test
