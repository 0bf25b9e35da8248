#pragma once

// Start-up, shutdown, capabilities, the cloud-error translation and the
// functions that are kept for compatibility but do nothing.

#include "TarnExport.h"
#include "TarnMessages.h"

// The client type given to Tarn_Client_Init.
typedef enum TarnClientType {
    TarnClientType_Arden = 0,      // the management client
    TarnClientType_RecordPlan = 1, // the record-plan client of the same installation
} TarnClientType;

// Starts the library, or on a later call only replaces the callback, its
// user pointer and the client type.
//   reserved    ignored
//   callback    receives every host message from now on (null: none are delivered)
//   user        handed back with every call of the callback
//   clientType  a TarnClientType
// The first call starts the library's threads before it returns; the
// callback may run on any of them from then on, and may run before this call
// returns; functions that need the started library are refused until the
// threads are up. A QCoreApplication must exist. Returns 0.
TARN_API int Tarn_Client_Init(void* reserved, ClientMsgCallBack callback, void* user, int clientType);

// Stops the library: refuses every new call from other threads (each gives
// its not-started result), cancels the running searches (LAN searches of
// every type, address changes without login, recorders' searches of their
// cameras), waits until the calls already running have returned,
// then waits for every thread of the library to end, releases what it holds
// and clears the callback. Messages still queued are dropped. Blocks until
// then: an idle library, or one in a LAN search, stops within moments; a
// configuration by command number or a cloud login still running holds it up
// to its own time limit. The library can be started again with
// Tarn_Client_Init; the LAN search and the address change without login work
// again as soon as this returns. Returns 0, also without an earlier
// Tarn_Client_Init; -1 and nothing stopped when called from inside the
// callback. Must not run at the same time as Tarn_Client_Init.
TARN_API int Tarn_Client_UnInit(void);

// Stores a video-data-end callback. The library never calls it.
TARN_API void Tarn_Client_SetVideoDataEndCallback(void* callback);

// The device families the library serves. Returns 1.
TARN_API int Tarn_Client_GetVendorCap(void);
// The platform the library was built for. Returns 3.
TARN_API int Tarn_Client_GetPlatformCap(void);

// Translates a result of the cloud-device client into a client error code:
// -30 gives -5, -22 -7, -21 -8, -12 -4, -11 to -9 and -6 to -2 give -5,
// -1 gives 0, every other value (in or outside -30 to -1) gives -1.
TARN_API int ParseCloudError(int cloudResult);

// These functions do nothing with whatever arguments they are given and
// return 1.
TARN_API int Tarn_Client_StartAlarmLink(...);
TARN_API int Tarn_Client_StopAlarmLink(...);
TARN_API int Tarn_Client_UploadAlarm(...);
TARN_API int Tarn_Client_StopAlarmRecord(...);
TARN_API int Tarn_Client_RegisterAllCallback(...);
TARN_API int Tarn_Client_SetLimitCloudFunction(...);
TARN_API int Tarn_Client_SetBindCloudState(...);

// These functions do nothing with whatever arguments they are given and
// return 0.
TARN_API int Tarn_Client_RemoveGroupByName(...);
TARN_API int Tarn_Client_QureyLocalRecordByWnd(...);
TARN_API int Tarn_Client_QureyDeviceRecordByWnd(...);
TARN_API int Tarn_Client_GetAlarmArmConfig(...);
TARN_API int Tarn_Client_SetAlarmArmConfig(...);
TARN_API int Tarn_Client_AddRecordPlanDevice(...);
TARN_API int Tarn_Client_GetAllRecordPlanDevices(...);
TARN_API int Tarn_Client_AddRecordPlanTime(...);
TARN_API int Tarn_Client_RemoveRecordPlanTime(...);
TARN_API int Tarn_Client_GetRecordPlanTimeByIDandChannel(...);
TARN_API int Tarn_Client_TestIP(...);
TARN_API int Tarn_Client_WriteLocalLogInfo(...);

// These functions do nothing with whatever arguments they are given and
// return -25 (TARN_CLIENT_ERROR_NOT_SUPPORT).
TARN_API int Tarn_Client_SaveCaptureInfo(...);
TARN_API int Tarn_Client_QueryCaptureInfo(...);
TARN_API int Tarn_Client_AddDeviceToUser(...);
TARN_API int Tarn_Client_RemoveDeviceFromUser(...);
TARN_API int Tarn_Client_GetCloudDeviceList(...);

// Does nothing. Returns 0 when both `records` and `count` are given, else -1.
// The device record search is Tarn_Client_QueryDeviceRecord.
TARN_API int Tarn_Client_QureyDeviceRecordByChannel(
    long deviceId, int channel, long begin, long end, int recordType, void* records, int* count);
