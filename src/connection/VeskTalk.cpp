// Two-way talk with a device, and its log.

#include "Global/Log.h"
#include "api/TarnErrors.h"
#include "connection/DeviceLogRecords.h"
#include "connection/ErrorParser.h"
#include "connection/VeskConnect.h"

#include "kostra.h"

#include <cstring>

namespace {

constexpr int kLogWaitMs = 4000;

static_assert(sizeof(tagTarn_LogQuery) == sizeof(KOSTRA_LOG_QUERY));
static_assert(sizeof(tagTarn_DeviceLogItem) == sizeof(KOSTRA_LOG_ITEM));
static_assert(sizeof(tagTarn_DeviceLogPage) == sizeof(KOSTRA_LOG_PAGE));
static_assert(offsetof(tagTarn_LogQuery, stEnd) == offsetof(KOSTRA_LOG_QUERY, end));
static_assert(offsetof(tagTarn_DeviceLogItem, nPosition) == offsetof(KOSTRA_LOG_ITEM, nPosition));

// The SDK's talk callback takes a 64-bit handle; the library's a long.
static_assert(sizeof(long) == sizeof(int64_t));

KOSTRA_TalkDataCallback sdkCallback(TalkDataCallback callback)
{
    return reinterpret_cast<KOSTRA_TalkDataCallback>(callback);
}

} // namespace

long CVeskConnect::QueryDeviceLogInfo(
    long login, const tagTarn_LogQuery* condition, char* out, unsigned long size, unsigned long* returned)
{
    if (condition == nullptr || out == nullptr || size < sizeof(tagTarn_DeviceLogPage))
        return TARN_CLIENT_ERROR_PARAM;
    KOSTRA_LOG_QUERY query{};
    std::memcpy(&query, condition, sizeof query);
    if (KOSTRA_FindDVRLog(login, &query, out, sizeof(tagTarn_DeviceLogPage), kLogWaitMs, returned))
        return TARN_CLIENT_OK;
    return static_cast<long>(CErrorParser::ParseFailure(KOSTRA_GetLastError()));
}

long CVeskConnect::StartTalk(long login, char*, TalkDataCallback callback, void* user)
{
    return static_cast<long>(KOSTRA_StartVoiceCom_MR(login, sdkCallback(callback), user));
}

long CVeskConnect::StartTalkIpc(long login, int channel, char*, TalkDataCallback callback, void* user)
{
    return static_cast<long>(KOSTRA_StartVoiceCom_NVR_IPC(login, channel, sdkCallback(callback), user));
}

long CVeskConnect::StopTalk(long talkHandle, long) { return KOSTRA_StopVoiceCom(talkHandle); }

long CVeskConnect::SendTalkData(long talkHandle, char* data, unsigned long length)
{
    return KOSTRA_VoiceComSendData(talkHandle, data, static_cast<long>(length)) ? 1 : 0;
}
