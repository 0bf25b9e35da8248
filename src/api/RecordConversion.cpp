#include "api/RecordConversion.h"

#include <cstring>

namespace tarn::api {
namespace {

constexpr std::int32_t kPictureKindsAbove = 6;

TQ_RECORD_INFO common(const tagTarn_RecordInfo& file)
{
    TQ_RECORD_INFO record{};
    record.DevID = file.DeviceID;
    record.bLocalFile = file.Source == Tarn_RecordSource_Local ? 1 : 0;
    record.Type = static_cast<std::uint8_t>(file.Type);
    record.Channel = static_cast<std::uint8_t>(file.Channel);
    record.StartTime = static_cast<std::int64_t>(file.BeginTime);
    record.EndTime = static_cast<std::int64_t>(file.EndTime);
    // A name that does not fit the record is left empty: cut, it would name another file.
    const std::size_t length = strnlen(file.Name, sizeof file.Name);
    if (length < sizeof record.FilePath)
        std::memcpy(record.FilePath, file.Name, length);
    record.FileSize = file.Size;
    record.Provider = file.Provider;
    return record;
}

} // namespace

TQ_RECORD_INFO playbackRecord(const tagTarn_RecordInfo& file)
{
    TQ_RECORD_INFO record = common(file);
    record.nPlayValue = file.Stream;
    return record;
}

TQ_RECORD_INFO downloadRecord(const tagTarn_RecordInfo& file)
{
    TQ_RECORD_INFO record = common(file);
    record.bExtendType = file.Type > kPictureKindsAbove ? 1 : 0;
    record.nStreamValue = file.Value;
    return record;
}

} // namespace tarn::api
