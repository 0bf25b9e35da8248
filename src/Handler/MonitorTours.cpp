#include "Handler/MonitorTours.h"

#include "Global/GlobalAppData.h"
#include "Handler/TourWindows.h"

namespace {

void setRunStatus(CMonitorTours::RunStatus status) { CGlobalAppData::Instance()->m_tourRunning = status; }

} // namespace

CMonitorTours::CMonitorTours(TourWindows& windows, TourPace pace, TourProjectSource projects)
    : m_windows(windows)
    , m_tour(windows, std::move(pace), std::move(projects))
{
}

bool CMonitorTours::StartProject(int baseWindow, int group)
{
    StopProject();
    m_tour.start(baseWindow, group);
    setRunStatus(Touring);
    return true;
}

bool CMonitorTours::StopProject()
{
    m_tour.stop();
    m_windows.closeAllWindows();
    setRunStatus(Idle);
    return true;
}

int CMonitorTours::GetSysRunStatus() const { return CGlobalAppData::Instance()->m_tourRunning; }
