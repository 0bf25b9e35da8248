// The configuration module's requests about a device's log and firmware.

#include "Logic/ConfigureMdl.h"

namespace tarn::configure {

int handleDeviceUpgrade(CConfigureMdl& module, Logic_Msg& msg) { return module.upgrades().start(msg); }

int handleDeviceLogPage(CConfigureMdl& module, Logic_Msg& msg)
{
    return module.logPages().query(module, msg);
}

int handleExportDeviceLog(CConfigureMdl& module, Logic_Msg& msg)
{
    return module.logPages().exportLog(module, msg);
}

} // namespace tarn::configure
