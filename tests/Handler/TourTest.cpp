// The tour thread over a real tour store, on a clock the test moves.
#include "Global/GlobalAppData.h"
#include "Handler/MonitorTours.h"
#include "Handler/TourWindows.h"
#include "TestEnvironment.h"
#include "storage/TourStore.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kStart = 1'800'000'000;

// What the live windows and the host saw, in one order.
class Screen : public TourWindows {
public:
    void closeWindow(int window) override { add("close " + std::to_string(window)); }
    void openWindow(std::int64_t device, int channel, int window, int stream) override
    {
        std::ostringstream line;
        line << "open " << window << ": device " << device << " channel " << channel << " stream " << stream;
        add(line.str());
    }
    void closeAllWindows() override { add("close all"); }
    void hostMessage(int code, int p3)
    {
        add("host " + std::to_string(code) + " mode " + std::to_string(p3));
    }

    std::vector<std::string> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::size_t size() const
    {
        std::lock_guard lock(m_mutex);
        return m_events.size();
    }
    // The events from `from` on that are no window closes.
    std::vector<std::string> changesSince(std::size_t from) const
    {
        std::vector<std::string> result;
        const std::vector<std::string> all = events();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].rfind("close ", 0) != 0 || all[i] == "close all")
                result.push_back(all[i]);
        }
        return result;
    }
    std::size_t projectsShown() const
    {
        std::size_t n = 0;
        for (const std::string& event : events())
            n += event.rfind("host ", 0) == 0;
        return n;
    }

    std::function<void()> onHostMessage;

private:
    void add(std::string event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

Screen* g_screen = nullptr;

void hostCallback(tagTarn_MsgType type, int code, long, int, int p3, char*, char*, unsigned long, void*)
{
    if (type != TARN_MSG_WINDOW || !g_screen)
        return;
    g_screen->hostMessage(code, p3);
    if (g_screen->onHostMessage)
        g_screen->onHostMessage();
}

class TourTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_TRUE(store.reopen(appDir()));
        g_screen = &screen;
        CGlobalAppData::Instance()->SetCallback(&hostCallback, nullptr);
        CGlobalAppData::Instance()->m_tourRunning = 0;
    }
    void TearDown() override
    {
        tours.reset();
        CGlobalAppData::Instance()->ReleaseCallback();
        g_screen = nullptr;
        AppDirTest::TearDown();
    }

    CMonitorTours& makeTours(std::chrono::milliseconds poll = 5ms)
    {
        TourPace pace;
        pace.nowSeconds = [this] {
            ++clockReads;
            return seconds.load();
        };
        pace.windowStep = 0ms;
        pace.poll = poll;
        tours = std::make_unique<CMonitorTours>(
            screen, pace, [this](int after, int group) { return store.projectAfter(after, group); });
        return *tours;
    }

    int addProject(int group, int stayTime, int windowMode, std::vector<tagTarn_WindowSlot> slots)
    {
        tagTarn_ProjectInfo project{};
        project.GroupID = group;
        project.StayTime = stayTime;
        project.WindowMode = windowMode;
        for (std::size_t i = 0; i < slots.size(); ++i)
            project.Windows[i] = slots[i];
        EXPECT_TRUE(store.appendProject(&project));
        return project.TourIndex;
    }

    // Starts a tour and waits until it has taken its start time.
    void startTour(int baseWindow, int group)
    {
        ASSERT_TRUE(tours->StartProject(baseWindow, group));
        advanceTo(kStart);
    }

    // Moves the clock and waits until the tour has read it twice, so that
    // whatever the new second makes due has happened.
    void advanceTo(std::int64_t second)
    {
        seconds = second;
        const int reads = clockReads;
        ASSERT_TRUE(waitFor([&] { return clockReads >= reads + 2; }));
    }
    bool waitForProjects(std::size_t n)
    {
        return waitFor([&] { return screen.projectsShown() >= n && lastIsSettled(); });
    }
    // The tour has opened its slots and waits for the next project.
    bool lastIsSettled()
    {
        const int reads = clockReads;
        return waitFor([&] { return clockReads > reads; }, 2s);
    }

    CTourInfoManager store;
    Screen screen;
    std::atomic<std::int64_t> seconds{kStart};
    std::atomic<int> clockReads{0};
    std::unique_ptr<CMonitorTours> tours;
};

std::vector<std::string> closesOf(int first)
{
    std::vector<std::string> result;
    for (int i = 0; i < kTarnLayoutWindowCount; ++i)
        result.push_back("close " + std::to_string(first + i));
    return result;
}

TEST_F(TourTest, ShowsTheGroupsProjectsInTurnEachForItsStayTime)
{
    addProject(5, 2, 4, {{1, 11, 0, 1}, {}, {1, 12, 3, 0}});
    addProject(7, 0, 16, {{1, 99, 0, 0}});
    addProject(5, 0, 9, {});

    CMonitorTours& tour = makeTours();
    startTour(192, 5);
    EXPECT_EQ(tour.GetSysRunStatus(), 1);
    EXPECT_EQ(screen.events(), std::vector<std::string>{"close all"})
        << "nothing is due in the start's second";

    advanceTo(kStart + 1);
    ASSERT_TRUE(waitForProjects(1));
    std::vector<std::string> expected = closesOf(192);
    expected.insert(expected.begin(), "close all");
    expected.insert(expected.end(),
        {"host 17 mode 4", "open 192: device 11 channel 0 stream 1",
            "open 194: device 12 channel 3 stream 0"});
    EXPECT_EQ(screen.events(), expected);

    // Stay time 2 from second 1: the next project is due in second 4.
    const std::size_t afterFirst = screen.size();
    advanceTo(kStart + 3);
    EXPECT_EQ(screen.size(), afterFirst);
    advanceTo(kStart + 4);
    ASSERT_TRUE(waitForProjects(2));
    EXPECT_EQ(screen.changesSince(afterFirst), std::vector<std::string>{"host 17 mode 9"})
        << "a project without valid slots closes the block and opens nothing";

    // Stay time 0: the tour starts over with the first project a second later.
    const std::size_t afterSecond = screen.size();
    advanceTo(kStart + 5);
    ASSERT_TRUE(waitForProjects(3));
    EXPECT_EQ(screen.changesSince(afterSecond),
        (std::vector<std::string>{"host 17 mode 4", "open 192: device 11 channel 0 stream 1",
            "open 194: device 12 channel 3 stream 0"}));

    ASSERT_TRUE(tour.StopProject());
    EXPECT_EQ(tour.GetSysRunStatus(), 0);
    EXPECT_EQ(screen.events().back(), "close all");
}

TEST_F(TourTest, EveryGroupShowsAllProjectsInIndexOrderAndSeesTheHostsEdits)
{
    const int first = addProject(3, 0, 1, {});
    const int second = addProject(1, 0, 2, {});
    addProject(2, 0, 3, {});

    makeTours();
    startTour(0, kTarnEveryTourGroup);
    advanceTo(kStart + 1);
    ASSERT_TRUE(waitForProjects(1));

    // The host walks the projects on the store's shared cursor to its end and
    // edits the next project while the tour waits: the tour's walk is its own,
    // and it shows the project as it is when it is due.
    ASSERT_NE(store.GetFirstProjectInfo(), nullptr);
    while (store.GetNextProjectInfo()) { }
    tagTarn_ProjectInfo edited = *store.getProjectInfo(second);
    edited.WindowMode = 25;
    ASSERT_TRUE(store.updateProject(second, &edited));
    ASSERT_TRUE(store.removeProject(first));

    for (std::int64_t s = 2; s <= 4; ++s) {
        advanceTo(kStart + s);
        ASSERT_TRUE(waitForProjects(static_cast<std::size_t>(s)));
    }
    EXPECT_EQ(screen.changesSince(0),
        (std::vector<std::string>{
            "close all", "host 17 mode 1", "host 17 mode 25", "host 17 mode 3", "host 17 mode 25"}));
}

TEST_F(TourTest, TheHostStopsTheTourFromInsideItsCallback)
{
    addProject(1, 0, 4, {{1, 11, 0, 1}, {1, 12, 0, 1}});
    CMonitorTours& tour = makeTours();
    screen.onHostMessage = [&] { tour.StopProject(); };
    startTour(0, 1);
    seconds = kStart + 1;
    ASSERT_TRUE(waitFor([&] { return tour.GetSysRunStatus() == 0; }));
    screen.onHostMessage = nullptr;

    // A new tour starts once the stopped one has ended, which opened nothing
    // after the host stopped it.
    seconds = kStart;
    startTour(64, 1);
    EXPECT_EQ(screen.changesSince(0),
        (std::vector<std::string>{"close all", "host 17 mode 4", "close all", "close all"}));
    advanceTo(kStart + 1);
    ASSERT_TRUE(waitForProjects(2));
    EXPECT_EQ(screen.events().back(), "open 65: device 12 channel 0 stream 1");
}

TEST_F(TourTest, StopEndsAWaitAtOnce)
{
    addProject(1, 3600, 4, {});
    CMonitorTours& tour = makeTours(1h);
    tour.StartProject(0, 1);
    // Whether the thread waits for a due project or between passes, a stop
    // must not sit out the hour.
    ASSERT_TRUE(waitFor([&] { return clockReads > 0; }));
    const auto before = std::chrono::steady_clock::now();
    tour.StopProject();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
}

} // namespace
} // namespace tarn::test
