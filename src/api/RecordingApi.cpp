// Local recording of live windows, its settings and the local record search.
#include "TarnErrors.h"
#include "TarnRecording.h"

#include "Global/AlarmData.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/PlayWndInfo.h"
#include "Global/RecordData.h"
#include "Handler/PlaybackHandle.h"
#include "Handler/RecordRequests.h"
#include "Logic/LogicMdl.h"
#include "api/ApiSupport.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"
#include "storage/RecordIndex.h"

#include <QList>

#include <cstring>

namespace {

constexpr std::size_t kFolderBufferBytes = 256;

bool isPlaybackWindow(int window) { return window >= tarn::wnd::kPlaybackFirst; }

CPlayWndInfo* liveWindow(int window)
{
    return isPlaybackWindow(window) ? nullptr : CGlobalAppData::Instance()->GetPlayWndInfo(window);
}

CPlayWndInfo* playbackWindow(int window) { return CGlobalAppData::Instance()->GetPlaybackWndInfo(window); }

// Every live window in number order; the walk's cursor is the run-time
// state's single one.
template <typename Visit> void forEachLiveWindow(Visit visit)
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (CPlayWndInfo* window = app.GetFirstPlayWndInfo(); window; window = app.GetNextPlayWndInfo()) {
        if (!visit(*window))
            return;
    }
}

int folderSetting(DataPath which, char* buffer, bool set)
{
    if (!buffer)
        return 0;
    if (set) {
        if (*buffer == '\0')
            return 0;
        CDataCenter::Instance()->setPath(which, QString::fromLocal8Bit(buffer));
        return TARN_CLIENT_OK;
    }
    const QByteArray folder = CDataCenter::Instance()->path(which).toLocal8Bit();
    if (static_cast<std::size_t>(folder.size()) >= kFolderBufferBytes)
        return 0; // a cut folder names another place
    std::memcpy(buffer, folder.constData(), static_cast<std::size_t>(folder.size()) + 1);
    return TARN_CLIENT_OK;
}

tagTarn_RecordInfo hostRecord(const TQ_RECORD_INFO& entry, const QString& path)
{
    tagTarn_RecordInfo out{};
    out.DeviceID = entry.DevID;
    out.Channel = entry.Channel;
    out.Wnd = entry.Wnd;
    out.Source = Tarn_RecordSource_Local;
    out.Type = entry.Type;
    out.Size = static_cast<std::int32_t>(entry.FileSize);
    out.Provider = entry.Provider;
    const QByteArray local = path.toLocal8Bit();
    if (static_cast<std::size_t>(local.size()) < sizeof out.Name) // a cut path names another file
        std::memcpy(out.Name, local.constData(), static_cast<std::size_t>(local.size()));
    out.BeginTime = static_cast<std::uint64_t>(entry.StartTime);
    out.EndTime = static_cast<std::uint64_t>(entry.EndTime);
    return out;
}

} // namespace

TARN_API int Tarn_Client_StartManualRecord(int window, int, const char* folder)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (isPlaybackWindow(window)) {
        // Without a record disk the clip would go to the root of the file system.
        if (!playbackWindow(window) || CRecordData::Instance()->recordFolder().isEmpty())
            return TARN_CLIENT_ERROR_PARAM;
        return CPlaybackHandle::Instance()->PlaybackStartRecord(window) ? TARN_CLIENT_OK : 0;
    }
    if (window < 0) {
        forEachLiveWindow([&](CPlayWndInfo& live) {
            if (live.GetStatus() != EnumPlayStatus::Playing)
                return true;
            if (live.IsRecord())
                return false;
            tarn::record::startManualRecord(live, folder);
            return true;
        });
        return TARN_CLIENT_ERROR_PARAM;
    }
    CPlayWndInfo* live = liveWindow(window);
    if (!live || live->IsRecord())
        return TARN_CLIENT_ERROR_PARAM;
    tarn::record::startManualRecord(*live, folder);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StopManualRecord(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (isPlaybackWindow(window)) {
        if (!playbackWindow(window))
            return TARN_CLIENT_ERROR_PARAM;
        return CPlaybackHandle::Instance()->PlaybackStopRecord(window) ? TARN_CLIENT_OK : 0;
    }
    if (window < 0) {
        forEachLiveWindow([](CPlayWndInfo& live) {
            if (live.IsRecord())
                tarn::record::stopManualRecord(live);
            return true;
        });
        return TARN_CLIENT_ERROR_PARAM;
    }
    if (CPlayWndInfo* live = liveWindow(window); live && live->IsRecord())
        tarn::record::stopManualRecord(*live);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_isRecording(int window)
{
    const tarn::api::Call call;
    if (isPlaybackWindow(window)) {
        const CPlayWndInfo* played = call ? playbackWindow(window) : nullptr;
        if (!played || played->GetPlayType() == EnumPlayType::LocalFile)
            return 0;
        const bool byTime = played->GetPlayType() == EnumPlayType::DevicePlayback && played->IsTimePlay();
        return CGlobalAppData::Instance()->GetLogicMdl()->isPlaybackRecroding(
                   static_cast<long>(played->GetDeviceID()), played->GetChannel(), byTime ? 1 : 0)
            ? 1
            : 0;
    }
    const CPlayWndInfo* live = call ? liveWindow(window) : nullptr;
    CDecodeChannel* channel = live ? CDecodeManager::Instance()->GetDecodeChannel(window) : nullptr;
    if (!channel)
        return 0;
    return live->IsRecord() || channel->GetRecordState() ? 1 : 0;
}

TARN_API int Tarn_Client_StartDevAlarmRecord(
    long deviceId, int channel, int alarmType, long start, long end, int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    tarn::record::startDevAlarmRecord(deviceId, channel, alarmType, start, end, window);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StopDevAlarmRecord(long deviceId, int channel, int alarmType, int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    tarn::record::stopDevAlarmRecord(deviceId, channel, alarmType, window);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StartAlarmRecord(long deviceId, int channel, int alarmType, long start, long end)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    tarn::record::registerAlarmRecord(deviceId, channel, alarmType, start, end);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StopAllRecord(void)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    tarn::record::stopAllPlanRecords();
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_SetRecordSettings(const RecordSettings* settings)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!settings)
        return TARN_CLIENT_ERROR_PARAM;
    RecordStorageSettings record;
    record.nLeaveSpace = settings->LeaveSpace;
    record.nPackageTime = settings->PackageTime;
    record.bIsCover = settings->IsCover;
    record.disks.assign(settings->Disks.begin(), settings->Disks.end());
    CRecordData::Instance()->setSettings(record);
    CDataCenter::Instance()->saveRecordSettings(record);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_GetRecordSettings(RecordSettings* settings)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!settings)
        return 0;
    const RecordStorageSettings record = CRecordData::Instance()->settings();
    settings->LeaveSpace = record.nLeaveSpace;
    settings->PackageTime = record.nPackageTime;
    settings->IsCover = record.bIsCover;
    settings->Disks.assign(record.disks.begin(), record.disks.end());
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_SetRecordPlan(const RecordPlanUnit* plan)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return plan && CRecordData::Instance()->setPlan(*plan) ? TARN_CLIENT_OK : TARN_CLIENT_ERROR_PARAM;
}

TARN_API int Tarn_Client_GetRecordPlan(int window, RecordPlanUnit* plan)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    const CRecordUnit* unit = plan ? CRecordData::Instance()->planOf(window) : nullptr;
    if (!unit)
        return TARN_CLIENT_ERROR_PARAM;
    *plan = unit->plan();
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_RecordPath(char* buffer, bool set)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return folderSetting(DataPath::Record, buffer, set);
}

TARN_API int Tarn_Client_AlarmRecordPath(char* buffer, bool set)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    return folderSetting(DataPath::AlarmRecord, buffer, set);
}

TARN_API int Tarn_Client_QureyLocalRecordByChannel(
    long deviceId, int channel, long begin, long end, int type, tagTarn_RecordInfo* records, int* count)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (!records || !count)
        return TARN_CLIENT_ERROR_PARAM;
    QList<TQ_RECORD_INFO> found;
    QStringList paths;
    const int n = CStorageManager::Instance()->QueryRecordByChannel(
        deviceId, channel, begin, end, found, type, &paths);
    if (n == 0)
        return 0;
    if (n < 0) {
        *count = 0;
        return n;
    }
    const int copied = std::min(n, std::max(*count, 0));
    for (int i = 0; i < copied; ++i)
        records[i] = hostRecord(found[i], paths[i]);
    *count = copied;
    return n;
}

int Tarn_Client_SetAlarmSettings(int window, AlarmSettings* settings)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    const CPlayWndInfo* info = liveWindow(window);
    if (info == nullptr || settings == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    settings->DevID = static_cast<std::int32_t>(info->GetDeviceID());
    settings->Channel = info->GetChannel();
    CDataCenter::Instance()->setDeviceAlarmSettingConfig(settings->DevID, settings->Channel, settings);
    return TARN_CLIENT_OK;
}

int Tarn_Client_GetAlarmSettings(int window, AlarmSettings* out)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    const CPlayWndInfo* info = liveWindow(window);
    if (info == nullptr || out == nullptr)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST; // no record, or no such live window
    out->DevID = static_cast<std::int32_t>(info->GetDeviceID());
    out->Channel = info->GetChannel();
    const std::optional<AlarmSettings> stored = CAlarmData::Instance()->find(out->DevID, out->Channel);
    if (!stored)
        return TARN_CLIENT_ERROR_PARAM;
    for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
        const AlarmTypeEntry& from = stored->Entries[type];
        AlarmTypeEntry& to = out->Entries[type];
        to.Type = from.Type;
        to.Enable = from.Enable;
        to.Sound = from.Sound;
        to.MaxWnd = from.MaxWnd;
        std::memcpy(to.SoundFile, from.SoundFile, sizeof to.SoundFile);
    }
    out->Channel = stored->Channel;
    return TARN_CLIENT_OK;
}

int Tarn_Client_GetDeviceAlarmSettingConfig(long device, int channel, AlarmSettings* out)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CDataCenter::Instance()->getDeviceAlarmSettingConfig(device, channel, out);
}

int Tarn_Client_SetDeviceAlarmSettingConfig(long device, int channel, AlarmSettings* settings)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CDataCenter::Instance()->setDeviceAlarmSettingConfig(device, channel, settings);
}
