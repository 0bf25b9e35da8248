// Record search on devices.

#include "TarnPlayback.h"

#include "api/ApiSupport.h"
#include "api/NetManager.h"
#include "storage/RecordIndex.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kExtendedTypesAbove = 6;

} // namespace

TARN_API int Tarn_Client_QueryDeviceRecord(
    long deviceId, int channel, long begin, long end, int type, int queryId, int stream)
{
    if (!tarn::api::started())
        return -1;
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

TARN_API int Tarn_Client_QureyLocalRecordByChannel(
    long deviceId, int channel, long begin, long end, int type, tagTarn_RecordInfo* out, int* count)
{
    if (out == nullptr || count == nullptr)
        return -1;
    QList<TQ_RECORD_INFO> found;
    const int n
        = CStorageManager::Instance()->QueryRecordByChannel(deviceId, channel, begin, end, found, type);
    if (n == 0)
        return 0;
    if (n < 0) {
        *count = 0;
        return n;
    }
    const int copied = std::min(*count, static_cast<int>(found.size()));
    for (int i = 0; i < copied; ++i) {
        const TQ_RECORD_INFO& record = found.at(i);
        tagTarn_RecordInfo info{};
        info.DeviceID = record.DevID;
        info.Channel = record.Channel;
        info.Wnd = record.Wnd;
        info.Source = Tarn_RecordSource_Local;
        info.Type = record.Type;
        info.Size = static_cast<std::int32_t>(record.FileSize);
        info.Provider = record.Provider;
        std::memcpy(info.Name, record.FilePath, strnlen(record.FilePath, sizeof record.FilePath));
        info.BeginTime = static_cast<std::uint64_t>(record.StartTime);
        info.EndTime = static_cast<std::uint64_t>(record.EndTime);
        out[i] = info;
    }
    *count = copied;
    return n;
}
