// The live-view handler's tour operations: its tours run in CMonitorTours.
#include "Handler/MonitorHandle.h"
#include "Handler/MonitorTours.h"

bool CMonitorHandle::StartProject(int baseWindow, int group)
{
    return CMonitorTours::Instance()->StartProject(baseWindow, group);
}

bool CMonitorHandle::StopProject() { return CMonitorTours::Instance()->StopProject(); }
int CMonitorHandle::GetSysRunStatus() { return CMonitorTours::Instance()->GetSysRunStatus(); }
