// The module root's questions about local recording.
#include "Logic/LogicMdl.h"
#include "Logic/MonitorMdl.h"

bool CLogicMdl::isRecording(long deviceId, int channel)
{
    auto* monitor = dynamic_cast<CMonitorMdl*>(moduleAt(LogicModuleId::Monitor));
    return monitor && monitor->GetRecordState(deviceId, channel);
}
