// Record search on devices.

#include "TarnPlayback.h"

#include "api/ApiSupport.h"
#include "api/NetManager.h"

namespace {

constexpr int kExtendedTypesAbove = 6;

} // namespace

TARN_API int Tarn_Client_QueryDeviceRecord(
    long deviceId, int channel, long begin, long end, int type, int queryId, int stream)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    TQ_RECORD_INFO condition{};
    condition.DevID = deviceId;
    condition.Channel = static_cast<std::uint8_t>(channel);
    condition.Type = static_cast<std::uint8_t>(type);
    condition.StartTime = begin;
    condition.EndTime = end;
    condition.nStreamValue = stream;
    condition.bExtendType = type > kExtendedTypesAbove ? 1 : 0;
    return CNetManager::Instance()->QueryRecord(&condition, queryId);
}
