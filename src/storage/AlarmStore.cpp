#include "storage/AlarmStore.h"

#include "Global/Singleton.h"
#include "storage/TextFields.h"

#include <QSqlQuery>

#include <array>
#include <map>

using namespace tarn::storage;

namespace {

tarn::SingletonSlot<CAlarmManager> g_instance;

constexpr std::array<SqlColumn, 20> kAlarmColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"DevID", "INTEGER NOT NULL"},
    {"Channel", "INTEGER NOT NULL"},
    {"Type", "INTEGER NOT NULL"},
    {"Enable", "INTEGER NOT NULL"},
    {"Sound", "INTEGER NOT NULL"},
    {"SoundFile", "VARCHAR(256) NOT NULL"},
    {"MaxWnd", "INTEGER NOT NULL"},
    {"WndAlarmTip", "INTEGER NOT NULL"},
    {"CatchPicEnable", "INTEGER NOT NULL"},
    {"CatchPicNum", "INTEGER NOT NULL"},
    {"IgnoredSecond", "INTEGER NOT NULL"},
    {"_nBeginTime", "INTEGER NOT NULL"},
    {"_nEndTime", "INTEGER NOT NULL"},
    {"RecordEnable", "INTEGER NOT NULL"},
    {"RecordTime", "INTEGER NOT NULL"},
    {"ShowVideo", "INTEGER NOT NULL"},
    {"ShowTime", "INTEGER NOT NULL"},
    {"PTZType", "INTEGER NOT NULL"},
    {"PTZParam", "INTEGER NOT NULL"},
}};

// Columns 1..3 key a row; 4..19 are the entry's values.
constexpr int kFirstValueColumn = 4;
const auto kKeyedColumns = std::span(kAlarmColumns).subspan(1);
const auto kValueColumns = std::span(kAlarmColumns).subspan(kFirstValueColumn);

constexpr std::int32_t kDefaultSeconds = 20;
constexpr std::int32_t kDefaultIgnoredSeconds = 5;

// The entry's values in the order of columns 4..19.
QVariantList entryValues(const AlarmTypeEntry& e)
{
    return {e.Enable, e.Sound, fieldText(e.SoundFile), e.MaxWnd, e.WndAlarmTip, e.CatchPicEnable,
        e.CatchPicNum, e.IgnoredSecond, e._nBeginTime, e._nEndTime, e.RecordEnable, e.RecordTime, e.ShowVideo,
        e.ShowTime, e.PTZType, e.PTZParam};
}

std::uint8_t flag(const QSqlQuery& row, int column) { return row.value(column).toInt() != 0 ? 1 : 0; }

// Type and Spare are not stored: the entry keeps its own.
void readEntry(const QSqlQuery& row, AlarmTypeEntry& e)
{
    int c = kFirstValueColumn;
    e.Enable = flag(row, c++);
    e.Sound = flag(row, c++);
    setField(e.SoundFile, row.value(c++).toString());
    e.MaxWnd = flag(row, c++);
    e.WndAlarmTip = flag(row, c++);
    e.CatchPicEnable = flag(row, c++);
    e.CatchPicNum = row.value(c++).toInt();
    e.IgnoredSecond = row.value(c++).toInt();
    e._nBeginTime = row.value(c++).toInt();
    e._nEndTime = row.value(c++).toInt();
    e.RecordEnable = flag(row, c++);
    e.RecordTime = row.value(c++).toInt();
    e.ShowVideo = flag(row, c++);
    e.ShowTime = row.value(c++).toInt();
    e.PTZType = row.value(c++).toInt();
    e.PTZParam = row.value(c++).toInt();
}

bool validType(int type) { return type >= 0 && type < kTarnAlarmTypeCount; }

// Runs one statement per entry in one transaction.
template <typename Values>
bool writeEntries(SqlSession& db, const QString& sql, const AlarmSettings& settings, Values values)
{
    SqlTransaction transaction(db);
    for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
        if (!db.run(sql, values(type, settings.Entries[type])))
            return false;
    }
    return transaction.commit();
}

} // namespace

AlarmSettings defaultAlarmSettings(int deviceId, int channel)
{
    AlarmSettings settings{};
    settings.DevID = deviceId;
    settings.Channel = channel;
    for (int type = 0; type < kTarnAlarmTypeCount; ++type) {
        AlarmTypeEntry& e = settings.Entries[type];
        e.Type = type;
        e.Sound = 1;
        e.ShowTime = kDefaultSeconds;
        e.RecordTime = kDefaultSeconds;
        e.IgnoredSecond = kDefaultIgnoredSeconds;
        e._nEndTime = kTarnLastSecondOfDay;
    }
    return settings;
}

CAlarmManager* CAlarmManager::Instance()
{
    return g_instance.get([] { return new CAlarmManager(); });
}

void CAlarmManager::Uninstance() { g_instance.reset(); }

CAlarmManager::CAlarmManager()
    : SqlStore("alarmSetting", "alarmSetting.db")
{
}

CAlarmManager::~CAlarmManager() = default;

bool CAlarmManager::createTables(SqlSession& session)
{
    return ensureTable(session, "Alarm", kAlarmColumns) != TableState::Unusable;
}

bool CAlarmManager::insertAlarm(const AlarmSettings* settings)
{
    if (!settings)
        return false;
    SqlSession db = session();
    return writeEntries(
        db, insertSql("Alarm", kKeyedColumns), *settings, [&](int type, const AlarmTypeEntry& e) {
            return QVariantList{settings->DevID, settings->Channel, type} + entryValues(e);
        });
}

bool CAlarmManager::updateAlarm(const AlarmSettings* settings)
{
    if (!settings)
        return false;
    SqlSession db = session();
    return writeEntries(db, updateSql("Alarm", kValueColumns, "DevID=? AND Channel=? AND Type=?"), *settings,
        [&](int type, const AlarmTypeEntry& e) {
            return entryValues(e) + QVariantList{settings->DevID, settings->Channel, type};
        });
}

bool CAlarmManager::removeAlarm(int deviceId, int channel)
{
    SqlSession db = session();
    return db.run(QStringLiteral("DELETE FROM Alarm WHERE DevID=? AND Channel=?"), {deviceId, channel});
}

bool CAlarmManager::removeAlarmByID(int deviceId)
{
    SqlSession db = session();
    db.run(QStringLiteral("DELETE FROM Alarm WHERE DevID=?"), {deviceId});
    return true;
}

bool CAlarmManager::selectAlarm(int deviceId, int channel, AlarmSettings* settings)
{
    if (!settings)
        return true;
    SqlSession db = session();
    QSqlQuery rows = db.exec(
        QStringLiteral("SELECT * FROM Alarm WHERE DevID=? AND Channel=? ORDER BY ID"), {deviceId, channel});
    while (rows.next()) {
        const int type = rows.value(3).toInt();
        if (!validType(type))
            continue;
        settings->DevID = deviceId;
        settings->Channel = channel;
        settings->Entries[type].Type = type;
        readEntry(rows, settings->Entries[type]);
    }
    return true;
}

bool CAlarmManager::readAllAlarm(QList<AlarmSettings>& settings)
{
    std::map<std::pair<int, int>, AlarmSettings> channels;
    {
        SqlSession db = session();
        QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM Alarm ORDER BY ID"));
        if (!succeeded(rows))
            return false;
        while (rows.next()) {
            const int deviceId = rows.value(1).toInt();
            const int channel = rows.value(2).toInt();
            auto [it, added]
                = channels.try_emplace({deviceId, channel}, defaultAlarmSettings(deviceId, channel));
            const int type = rows.value(3).toInt();
            if (validType(type))
                readEntry(rows, it->second.Entries[type]);
        }
    }
    for (const auto& [key, channel] : channels)
        settings.append(channel);
    return true;
}
