// Device connections.
#include "TarnDeviceLink.h"
#include "TarnErrors.h"

#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Logic/LogicMdl.h"
#include "api/ApiSupport.h"

TARN_API int Tarn_Client_StartCheckDevLink(void)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (CDataCenter::Instance()->getAutoConnectDevice())
        CGlobalAppData::Instance()->GetLogicMdl()->startCheckAllDevLinkStatus();
    return TARN_CLIENT_OK;
}
