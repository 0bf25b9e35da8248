#include "Handler/MonitorProcess.h"

#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Handler/TourWindows.h"
#include "storage/TourStore.h"

#include <QDateTime>

#include <limits>

namespace {

constexpr int kBeforeFirstProject = std::numeric_limits<int>::min();

std::optional<tagTarn_ProjectInfo> storedProjectAfter(int afterIndex, int group)
{
    return CTourInfoManager::Instance()->projectAfter(afterIndex, group);
}

} // namespace

// The state of one tour from its start to its stop. A thread keeps its own
// run, so a stop that does not wait leaves the next tour untouched.
struct CMonitorProcess::Run {
    int baseWindow = 0;
    int group = kTarnEveryTourGroup;
    bool running = true;         // guarded by the object's mutex
    std::int64_t changeTime = 0; // after this second the next project is due; the thread's own
};

CMonitorProcess::CMonitorProcess(TourWindows& windows, TourPace pace, TourProjectSource projects)
    : m_windows(windows)
    , m_pace(std::move(pace))
    , m_projects(projects ? std::move(projects) : TourProjectSource(storedProjectAfter))
{
}

CMonitorProcess::~CMonitorProcess()
{
    stop();
    // The library is stopped outside the callback, so every thread can end
    // now; none may outlive the object it runs on.
    joinRetired(JoinAlways);
}

void CMonitorProcess::start(int baseWindow, int group)
{
    stop();
    auto run = std::make_shared<Run>();
    run->baseWindow = baseWindow;
    run->group = group;
    std::lock_guard lock(m_mutex);
    m_run = run;
    m_thread = std::thread([this, run] { body(*run); });
}

bool CMonitorProcess::stop()
{
    bool wasRunning = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_run) {
            wasRunning = m_run->running;
            m_run->running = false;
            m_run.reset();
        }
        if (m_thread.joinable())
            m_retired.push_back(std::move(m_thread));
    }
    m_wake.notify_all();
    joinRetired(OutsideCallback);
    return wasRunning;
}

bool CMonitorProcess::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_run && m_run->running;
}

void CMonitorProcess::joinRetired(JoinWhen when)
{
    // Inside the host's callback the caller holds the callback lock that a
    // tour thread may be waiting for, and a tour thread cannot join itself:
    // those threads are left for a later call.
    if (when == OutsideCallback && CGlobalAppData::InsideHostCallback())
        return;
    std::vector<std::thread> ended;
    {
        std::lock_guard lock(m_mutex);
        ended.swap(m_retired);
    }
    for (std::thread& thread : ended) {
        if (thread.get_id() == std::this_thread::get_id()) {
            std::lock_guard lock(m_mutex);
            m_retired.push_back(std::move(thread));
        } else {
            thread.join();
        }
    }
}

std::int64_t CMonitorProcess::now() const
{
    return m_pace.nowSeconds ? m_pace.nowSeconds() : QDateTime::currentSecsSinceEpoch();
}

bool CMonitorProcess::pause(Run& run, std::chrono::milliseconds length)
{
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, length, [&] { return !run.running; });
}

void CMonitorProcess::body(Run& run)
{
    run.changeTime = now();
    do {
        pass(run);
    } while (pause(run, m_pace.poll));
}

void CMonitorProcess::pass(Run& run)
{
    qCDebug(lcMedia) << "$$$$$$$$$changeTime" << run.changeTime << "currentDateTime" << now();
    int shown = kBeforeFirstProject;
    for (;;) {
        // A project is due only in a later second than the change time, so a
        // stay time of 0 still shows each project for about a second.
        std::int64_t current = now();
        while (current <= run.changeTime) {
            if (!pause(run, m_pace.poll))
                return;
            current = now();
        }
        const std::optional<tagTarn_ProjectInfo> project = m_projects(shown, run.group);
        if (!project)
            break;
        qCDebug(lcMedia) << "$$$$$$$$$changeTime" << run.changeTime << "currentDateTime" << current;
        if (!show(run, *project))
            return;
        run.changeTime = current + project->StayTime;
        qCDebug(lcMedia) << "$$$$$$$$$changeTime" << run.changeTime << "currentDateTime" << current;
        shown = project->TourIndex;
        if (!pause(run, m_pace.poll))
            return;
    }
    qCDebug(lcMedia) << "$$$$$$$$$$$$$$$$$$$$$$$$$$CMonitorProcess Thread Exit$$$$$$$$$$$$$$$$$$$$$$$$";
}

bool CMonitorProcess::show(Run& run, const tagTarn_ProjectInfo& project)
{
    for (int i = 0; i < kTarnLayoutWindowCount; ++i) {
        m_windows.closeWindow(run.baseWindow + i);
        if (!pause(run, m_pace.windowStep))
            return false;
    }
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_WINDOW, TARN_WINDOW_TOUR_PROJECT, 0, 0, project.WindowMode, nullptr, nullptr, 0);
    if (!pause(run, std::chrono::milliseconds::zero())) // the host may have stopped the tour meanwhile
        return false;
    qCDebug(lcMedia) << "$$$$$$CMonitorProcess Project ID = " << project.GroupID
                     << "$$$$$$$$$$$$$$$$$$$$$$$$";
    for (int i = 0; i < kTarnLayoutWindowCount; ++i) {
        const tagTarn_WindowSlot& slot = project.Windows[i];
        if (slot.isValid) {
            qCDebug(lcMedia) << "$$$$$$CMonitorProcess OpenVideo DevID" << slot.DeviceID << "channel"
                             << slot.Channel << "$$$$$$$$$$$$$$$$$$$$$$$$";
            m_windows.openWindow(slot.DeviceID, slot.Channel, run.baseWindow + i, slot.Stream);
        }
        if (!pause(run, m_pace.windowStep))
            return false;
    }
    return true;
}
