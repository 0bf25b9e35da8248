#include "Global/GlobalAppData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class PlayWndTest : public ::testing::Test {
protected:
    void SetUp() override { CGlobalAppData::UnInstance(); }
    void TearDown() override { CGlobalAppData::UnInstance(); }
    CGlobalAppData& app() { return *CGlobalAppData::Instance(); }

    std::vector<int> walkLiveWindows()
    {
        std::vector<int> numbers;
        for (CPlayWndInfo* w = app().GetFirstPlayWndInfo(); w; w = app().GetNextPlayWndInfo())
            numbers.push_back(w->GetWndNo());
        return numbers;
    }

    int hostObjects[4] = {};
    void* handle(int i) { return &hostObjects[i]; }
};

} // namespace

TEST_F(PlayWndTest, LiveTableHoldsWindows0To255AndBindingAddsANumber)
{
    std::vector<int> initial = walkLiveWindows();
    ASSERT_EQ(initial.size(), 256u);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(initial[i], i);
    EXPECT_EQ(app().GetNextPlayWndInfo(), nullptr) << "an ended walk stays ended";
    EXPECT_EQ(app().GetPlayWndInfo(256), nullptr);

    app().SetPlayWndHWnd(handle(0), 320);
    app().SetPlayWndHWnd(handle(1), -1);

    EXPECT_EQ(walkLiveWindows().size(), 257u);
    CPlayWndInfo* added = app().GetPlayWndInfo(320);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetWndNo(), 320);
    EXPECT_EQ(added->GetHWND(), handle(0));
    EXPECT_EQ(app().GetPlayWndInfo(handle(0)), added);
    EXPECT_EQ(app().GetPlayWndInfo(handle(1)), nullptr);
}

TEST_F(PlayWndTest, BindingAnExistingWindowLetsOnlyItsCurrentHandleFindIt)
{
    CPlayWndInfo* window = app().GetPlayWndInfo(5);
    app().SetPlayWndHWnd(handle(0), 5);
    EXPECT_EQ(app().GetPlayWndInfo(handle(0)), window);

    app().SetPlayWndHWnd(handle(1), 5);
    EXPECT_EQ(app().GetPlayWndInfo(handle(0)), nullptr);
    EXPECT_EQ(app().GetPlayWndInfo(handle(1)), window);

    window->SetDeviceID(9);
    window->SetPlayType(EnumPlayType::Live);
    app().RefreshWnd(handle(1));
    EXPECT_EQ(window->GetDeviceID(), 0u);
    EXPECT_EQ(window->GetPlayType(), EnumPlayType::Idle);
}

TEST_F(PlayWndTest, PlaybackWindowsAreBoundByTheHost)
{
    EXPECT_EQ(app().GetPlaybackWndInfo(300), nullptr);
    EXPECT_NE(app().GetPlaybackWndInfo(63), nullptr);
    EXPECT_EQ(app().GetPlaybackWndInfo(-1), nullptr);

    app().SetPlaybackWndHwnd(handle(0), 301);
    EXPECT_EQ(app().GetPlaybackWndInfo(301), nullptr) << "this binding creates no record";

    app().SetPlayBackWndHWnd(handle(1), 300);
    CPlayWndInfo* window = app().GetPlaybackWndInfo(300);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWndNo(), 300);
    EXPECT_EQ(window->GetPlaySpeed(), 1024);
    EXPECT_EQ(window->GetPlayType(), EnumPlayType::Idle);
    EXPECT_EQ(app().GetPlayWndInfo(handle(1)), window);
    EXPECT_EQ(app().GetPlayWndInfo(300), nullptr) << "a playback window is not a live one";
}

TEST_F(PlayWndTest, AlarmWindowsAreNumbered0To8)
{
    for (int number : {-1, 9})
        EXPECT_EQ(app().GetPlayAlarmWndInfo(number), nullptr) << number;
    for (int number : {0, 8}) {
        ASSERT_NE(app().GetPlayAlarmWndInfo(number), nullptr) << number;
        EXPECT_EQ(app().GetPlayAlarmWndInfo(number)->GetWndNo(), number);
    }
    app().SetPlayAlarmWndHwnd(handle(0), 8);
    EXPECT_EQ(app().GetPlayAlarmWndInfo(8)->GetHWND(), handle(0));
}

TEST_F(PlayWndTest, WindowClassFollowsTheNumbersBlock)
{
    const std::pair<int, int> cases[]
        = {{0, 0}, {255, 0}, {256, 0}, {319, 0}, {320, 1}, {383, 1}, {384, 2}, {447, 2}};
    for (const auto& [number, windowClass] : cases)
        EXPECT_EQ(tarn::wnd::windowClass(number), windowClass) << number;
}

TEST_F(PlayWndTest, ResetKeepsHandleNumberAndStreamTypeAndCopyKeepsIdentityAndLocalFlags)
{
    CPlayWndInfo live(7);
    live.SetHWnd(handle(0));
    live.SetDeviceID(5);
    live.SetChannel(2);
    live.SetPlaySpeed(4096);
    live.SetRealType(1);
    live.SetStatus(EnumPlayStatus::Playing);
    live.SetPlayType(EnumPlayType::Live);
    live.SetRecord(true);

    CPlayWndInfo copy(8);
    copy.SetHWnd(handle(1));
    copy.SetAudioSwitch(true);
    copy.Copy(&live);
    EXPECT_EQ(copy.GetDeviceID(), 5u);
    EXPECT_EQ(copy.GetPlaySpeed(), 4096);
    EXPECT_EQ(copy.GetRealType(), 1);
    EXPECT_EQ(copy.GetWndNo(), 8);
    EXPECT_EQ(copy.GetHWND(), handle(1));
    EXPECT_FALSE(copy.IsRecord());
    EXPECT_TRUE(copy.IsAudioSwitch());

    live.Reset();
    EXPECT_EQ(live.GetDeviceID(), 0u);
    EXPECT_EQ(live.GetChannel(), 0);
    EXPECT_EQ(live.GetPlaySpeed(), 1024);
    EXPECT_EQ(live.GetStatus(), EnumPlayStatus::Idle);
    EXPECT_EQ(live.GetPlayType(), EnumPlayType::Idle);
    EXPECT_FALSE(live.IsRecord());
    EXPECT_EQ(live.GetHWND(), handle(0));
    EXPECT_EQ(live.GetWndNo(), 7);
    EXPECT_EQ(live.GetRealType(), 1);
}

TEST_F(PlayWndTest, LookupByDeviceFindsOnlyWhatShowsThatDevice)
{
    auto show = [](CPlayWndInfo* w, EnumPlayType type) {
        w->SetDeviceID(5);
        w->SetChannel(2);
        w->SetPlayType(type);
    };
    show(app().GetPlayWndInfo(3), EnumPlayType::DevicePlayback);
    show(app().GetPlayWndInfo(7), EnumPlayType::Live);
    EXPECT_EQ(app().GetPlayWndInfo(5L, 2), app().GetPlayWndInfo(7));
    EXPECT_EQ(app().GetPlayWndInfo(5L, 3), nullptr);

    app().SetPlayBackWndHWnd(handle(0), 300);
    show(app().GetPlaybackWndInfo(300), EnumPlayType::DevicePlayback);
    show(app().GetPlaybackWndInfo(4), EnumPlayType::Live);
    EXPECT_EQ(app().GetPlaybackWndInfo(5L, 2), nullptr)
        << "only records 0 to 63 playing from a device or a file";
    show(app().GetPlaybackWndInfo(10), EnumPlayType::LocalFile);
    EXPECT_EQ(app().GetPlaybackWndInfo(5L, 2), app().GetPlaybackWndInfo(10));
}

TEST_F(PlayWndTest, BindingWhileOtherThreadsLookUpIsSafe)
{
    CGlobalAppData& state = app();
    std::atomic<bool> done{false};
    std::thread binder([&] {
        for (int number = 320; number < 448; ++number) {
            state.SetPlayWndHWnd(handle(number % 4), number);
            state.SetPlayBackWndHWnd(handle(number % 4), number - 64);
        }
        done = true;
    });
    std::thread reader([&] {
        while (!done) {
            for (int number = 300; number < 448; number += 7) {
                if (CPlayWndInfo* w = state.GetPlayWndInfo(number))
                    w->SetActiveTime();
                state.GetPlaybackWndInfo(number);
            }
            state.GetPlayWndInfo(1L, 1);
            state.GetPlayWndInfo(handle(1));
        }
    });
    binder.join();
    reader.join();
    EXPECT_EQ(walkLiveWindows().size(), 256u + 128u);
}
