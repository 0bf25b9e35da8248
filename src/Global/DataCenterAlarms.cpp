// The alarm settings of device channels: defaults, the sound file of each
// alarm type in the current language, and saving through the alarm store.
#include "Global/DataCenter.h"

#include "Global/AlarmData.h"
#include "Global/AppPaths.h"
#include "Global/Log.h"
#include "storage/AlarmStore.h"
#include "storage/TextFields.h"

#include <array>
#include <cstring>

using tarn::storage::fieldBytes;

namespace {

// The default sound of each alarm type is "<name>.MP3" in the language's folder.
constexpr std::array<const char*, kTarnAlarmTypeCount> kSoundNames{"lost", "outAlarm", "motion",
    "videoAnalyse", "cover", "diskfull", "diskerror", "blurCheck", "humanDetect", "facedetect", "", ""};

// What a channel that was never set hands out.
constexpr std::int32_t kDefaultShowTime = 20;
constexpr std::int32_t kDefaultRecordTime = 20;

AlarmTypeEntry defaultEntry(int type)
{
    AlarmTypeEntry entry{};
    entry.Type = type;
    entry.Enable = 1;
    entry.Sound = 1;
    entry.WndAlarmTip = 1;
    entry.ShowTime = kDefaultShowTime;
    entry.RecordTime = kDefaultRecordTime;
    entry._nEndTime = kTarnLastSecondOfDay;
    entry.PTZParam = 1;
    return entry;
}

} // namespace

QString CDataCenter::getCurrentLanguageSoundPath(int type) const
{
    if (type < 0 || type >= kTarnAlarmTypeCount)
        return {};
    return tarn::applicationDir() + QStringLiteral("/sound/") + language() + QLatin1Char('/')
        + QLatin1String(kSoundNames[static_cast<std::size_t>(type)]) + QStringLiteral(".MP3");
}

int CDataCenter::getDeviceAlarmSettingConfig(long deviceId, int channel, AlarmSettings* out)
{
    if (!out)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    const std::optional<AlarmSettings> cached = CAlarmData::Instance()->find(deviceId, channel);
    if (cached) {
        *out = *cached;
    } else {
        out->DevID = static_cast<std::int32_t>(deviceId);
        out->Channel = channel;
        // The caller's Spare of each entry is its own: the defaults leave it.
        for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
            AlarmTypeEntry& entry = out->Entries[type];
            const auto spare = entry.Spare;
            entry = defaultEntry(type);
            entry.Spare = spare;
        }
    }
    for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
        AlarmTypeEntry& entry = out->Entries[type];
        if (entry.SoundFile[0] == '\0')
            tarn::storage::setField(entry.SoundFile, getCurrentLanguageSoundPath(type));
    }
    return 1;
}

int CDataCenter::setDeviceAlarmSettingConfig(long deviceId, int channel, const AlarmSettings* in)
{
    if (!in)
        return TARN_CLIENT_ERROR_PARAM;
    AlarmSettings record = *in;
    record.DevID = static_cast<std::int32_t>(deviceId);
    record.Channel = channel;
    // A default sound is kept empty, so that it follows the language.
    for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
        AlarmTypeEntry& entry = record.Entries[type];
        if (fieldBytes(entry.SoundFile) == getCurrentLanguageSoundPath(type).toLocal8Bit())
            std::memset(entry.SoundFile, 0, sizeof entry.SoundFile);
    }
    CAlarmData* cache = CAlarmData::Instance();
    std::lock_guard write(cache->writeMutex());
    CAlarmManager* alarms = CAlarmManager::Instance();
    if (cache->find(deviceId, channel)) {
        if (!alarms->updateAlarm(&record))
            return 0;
    } else if (!alarms->insertAlarm(&record)) {
        qCDebug(lcData) << "CAlarmManager::Instance()->insertAlarm failed" << false;
        return 0;
    }
    cache->put(record);
    return 1;
}

bool CDataCenter::removeDeviceAlarmSettingConfigByID(long deviceId)
{
    const bool removed = CAlarmManager::Instance()->removeAlarmByID(static_cast<int>(deviceId));
    CAlarmData::Instance()->removeDevice(deviceId);
    return removed;
}
