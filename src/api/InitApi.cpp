// Start-up, shutdown, capabilities, the cloud-error translation and the stubs.
#include "TarnErrors.h"
#include "TarnInit.h"

#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "api/CallGate.h"
#include "api/NetManager.h"
#include "connection/LanActivity.h"

namespace {

constexpr int kVendorCap = 1;
constexpr int kPlatformCap = 3;

struct CloudErrorRow {
    int first; // range of cloud-client results, inclusive
    int last;
    int clientCode;
};

const CloudErrorRow kCloudErrors[] = {
    {-30, -30, TARN_CLIENT_ERROR_NETWORK},
    {-29, -23, TARN_CLIENT_ERROR_PARAM},
    {-22, -22, TARN_CLIENT_ERROR_PASSWORD},
    {-21, -21, TARN_CLIENT_ERROR_NO_USER},
    {-20, -13, TARN_CLIENT_ERROR_PARAM},
    {-12, -12, TARN_CLIENT_ERROR_TIMEOUT},
    {-11, -9, TARN_CLIENT_ERROR_NETWORK},
    {-8, -7, TARN_CLIENT_ERROR_PARAM},
    {-6, -2, TARN_CLIENT_ERROR_NETWORK},
    {-1, -1, 0},
};

} // namespace

TARN_API int Tarn_Client_Init(void*, ClientMsgCallBack callback, void* user, int clientType)
{
    CGlobalAppData::Instance()->SetCallback(callback, user);
    CNetManager::Instance()->SetClientMsgCallBack(callback, user);
    if (!g_mainDlg.load()) {
        qCDebug(lcApi) << "Tarn_Client_Init";
        g_mainDlg = new CAppThread;
    }
    CDataCenter::Instance()->SetClientType(clientType);
    tarn::api::markStarted();
    return 0;
}

TARN_API int Tarn_Client_UnInit(void)
{
    // The thread running the callback may be one that the stop would have
    // to wait for, or free, while it still runs.
    if (CGlobalAppData::InsideHostCallback()) {
        qCWarning(lcApi) << "Tarn_Client_UnInit refused inside the message callback";
        return TARN_CLIENT_ERROR_PARAM;
    }
    // From here every exported call is refused; those already in flight may
    // still use anything the stop frees, so they end first. The searches
    // among them (on the LAN, and recorders' searches of their cameras) are
    // cancelled, the rest runs out within its own wait.
    tarn::api::closeForStop();
    LanActivity::closeAndWait();
    tarn::api::waitForCallsInFlight(&LanActivity::cancelSearches);
    if (CAppThread* pump = g_mainDlg.load()) {
        pump->StopMsgThread();
        delete pump;
        g_mainDlg = nullptr;
    }
    // The pump's destructor released the run-time state; this leaves a fresh
    // one without a callback for the next start.
    CGlobalAppData::Instance()->ReleaseCallback();
    // Nulls leave the record-query facade's copy as it was.
    CNetManager::Instance()->SetClientMsgCallBack(nullptr, nullptr);
    // Stopped: the search and the change without login work again, as they
    // do before a first start.
    LanActivity::reopen();
    tarn::api::markStopped();
    return 0;
}

TARN_API void Tarn_Client_SetVideoDataEndCallback(void* callback)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return;
    CDataCenter::Instance()->SetVideoDataEndCallback(callback);
}

TARN_API int Tarn_Client_GetVendorCap(void) { return kVendorCap; }

TARN_API int Tarn_Client_GetPlatformCap(void) { return kPlatformCap; }

TARN_API int ParseCloudError(int cloudResult)
{
    for (const auto& row : kCloudErrors) {
        if (cloudResult >= row.first && cloudResult <= row.last)
            return row.clientCode;
    }
    return TARN_CLIENT_ERROR_PARAM;
}

#define TARN_STUB(name, result)                                                                              \
    TARN_API int name(...) { return result; }

TARN_STUB(Tarn_Client_StartAlarmLink, TARN_CLIENT_OK)
TARN_STUB(Tarn_Client_StopAlarmLink, TARN_CLIENT_OK)
TARN_STUB(Tarn_Client_UploadAlarm, TARN_CLIENT_OK)
TARN_STUB(Tarn_Client_StopAlarmRecord, TARN_CLIENT_OK)
TARN_STUB(Tarn_Client_RegisterAllCallback, TARN_CLIENT_OK)
TARN_STUB(Tarn_Client_SetLimitCloudFunction, TARN_CLIENT_OK)
TARN_STUB(Tarn_Client_SetBindCloudState, TARN_CLIENT_OK)

TARN_STUB(Tarn_Client_RemoveGroupByName, 0)
TARN_STUB(Tarn_Client_QureyLocalRecordByWnd, 0)
TARN_STUB(Tarn_Client_QureyDeviceRecordByWnd, 0)
TARN_STUB(Tarn_Client_GetAlarmArmConfig, 0)
TARN_STUB(Tarn_Client_SetAlarmArmConfig, 0)
TARN_STUB(Tarn_Client_AddRecordPlanDevice, 0)
TARN_STUB(Tarn_Client_GetAllRecordPlanDevices, 0)
TARN_STUB(Tarn_Client_AddRecordPlanTime, 0)
TARN_STUB(Tarn_Client_RemoveRecordPlanTime, 0)
TARN_STUB(Tarn_Client_GetRecordPlanTimeByIDandChannel, 0)
TARN_STUB(Tarn_Client_TestIP, 0)
TARN_STUB(Tarn_Client_WriteLocalLogInfo, 0)

TARN_STUB(Tarn_Client_SaveCaptureInfo, TARN_CLIENT_ERROR_NOT_SUPPORT)
TARN_STUB(Tarn_Client_QueryCaptureInfo, TARN_CLIENT_ERROR_NOT_SUPPORT)
TARN_STUB(Tarn_Client_AddDeviceToUser, TARN_CLIENT_ERROR_NOT_SUPPORT)
TARN_STUB(Tarn_Client_RemoveDeviceFromUser, TARN_CLIENT_ERROR_NOT_SUPPORT)
TARN_STUB(Tarn_Client_GetCloudDeviceList, TARN_CLIENT_ERROR_NOT_SUPPORT)

TARN_API int Tarn_Client_QureyDeviceRecordByChannel(long, int, long, long, int, void* records, int* count)
{
    return records && count ? 0 : TARN_CLIENT_ERROR_PARAM;
}
