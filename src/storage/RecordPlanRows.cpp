#include "storage/RecordPlanRows.h"

#include "TarnUser.h"
#include "storage/DeviceStore.h"
#include "storage/StoreErrors.h"
#include "storage/StoredPasswords.h"
#include "storage/TextFields.h"

#include <QSqlQuery>

#include <array>

namespace tarn::storage {
namespace {

constexpr const char* kDevicesTable = "Devices";
constexpr const char* kTimeTable = "Time";

// Rows are read by position: the order of these tables is the file's.
constexpr std::array<SqlColumn, 17> kDeviceColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"DeviceID", "INTEGER NOT NULL"},
    {"Name", "VARCHAR(64) NOT NULL"},
    {"Address", "VARCHAR(64)"},
    {"Port", "INTEGER NOT NULL"},
    {"CloudID", "VARCHAR(64)"},
    {"MAC", "VARCHAR(32)"},
    {"UserName", "VARCHAR(64) NOT NULL"},
    {"Password", "VARCHAR(64)"}, // holds the hex stored form, which may be longer
    {"RecordChannel", "INTEGER NOT NULL"},
    {"ChannelName", "VARCHAR(64)"},
    {"StreamType", "INTEGER"},
    {"DeviceType", "INTEGER"},
    {"LoginType", "INTEGER NOT NULL"},
    {"VendorType", "INTEGER"},
    {"RecordLen", "INTEGER"},
    {"AlarmRecordLen", "INTEGER"},
}};

consteval int deviceColumn(std::string_view name) { return columnIndex(kDeviceColumns, name); }

constexpr auto kDeviceValueColumns = std::span(kDeviceColumns).subspan(deviceColumn("DeviceID"));

// ID, DeviceID, Channel, WeekDay, PeriodNum, then three columns per period.
constexpr std::array<SqlColumn, 23> kTimeColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"DeviceID", "INTEGER NOT NULL"},
    {"Channel", "INTEGER NOT NULL"},
    {"WeekDay", "INTEGER NOT NULL"},
    {"PeriodNum", "INTEGER NOT NULL"},
    {"RecordType_0", "INTEGER NOT NULL"},
    {"StartTime_0", "INTEGER NOT NULL"},
    {"EndTime_0", "INTEGER NOT NULL"},
    {"RecordType_1", "INTEGER NOT NULL"},
    {"StartTime_1", "INTEGER NOT NULL"},
    {"EndTime_1", "INTEGER NOT NULL"},
    {"RecordType_2", "INTEGER NOT NULL"},
    {"StartTime_2", "INTEGER NOT NULL"},
    {"EndTime_2", "INTEGER NOT NULL"},
    {"RecordType_3", "INTEGER NOT NULL"},
    {"StartTime_3", "INTEGER NOT NULL"},
    {"EndTime_3", "INTEGER NOT NULL"},
    {"RecordType_4", "INTEGER NOT NULL"},
    {"StartTime_4", "INTEGER NOT NULL"},
    {"EndTime_4", "INTEGER NOT NULL"},
    {"RecordType_5", "INTEGER NOT NULL"},
    {"StartTime_5", "INTEGER NOT NULL"},
    {"EndTime_5", "INTEGER NOT NULL"},
}};

enum TimeColumn { TimeDeviceId = 1, TimeChannel, TimeWeekDay, TimePeriodNum, TimeFirstPeriod };

constexpr auto kTimeInsertColumns = std::span(kTimeColumns).subspan(TimeDeviceId);
constexpr auto kTimeDayColumns = std::span(kTimeColumns).subspan(TimePeriodNum);
constexpr const char* kTimeRowKey = "DeviceID=? AND Channel=? AND WeekDay=?";

bool isLocalAccount() { return CDeviceInfoManager::m_deviceSource.load() == Account_Local; }

template <std::size_t N> QString latin1Field(const char (&field)[N])
{
    return QString::fromLatin1(fieldBytes(field));
}

// DeviceID .. AlarmRecordLen, the order of kDeviceValueColumns.
QVariantList slotValues(const tagTarn_RecordPlanDevice& record, const QString& storedPassword)
{
    return {QVariant::fromValue<qlonglong>(record.DeviceID), fieldText(record.Name),
        latin1Field(record.Address), record.Port, latin1Field(record.CloudID), latin1Field(record.MAC),
        fieldText(record.UserName), storedPassword, record.RecordChannel, fieldText(record.ChannelName),
        record.StreamType, record.DeviceType, record.LoginType, record.VendorType, record.RecordLen,
        record.AlarmRecordLen};
}

tagTarn_RecordPlanDevice readSlot(const QSqlQuery& row)
{
    tagTarn_RecordPlanDevice record{};
    record.ID = row.value(deviceColumn("ID")).toLongLong();
    record.DeviceID = row.value(deviceColumn("DeviceID")).toLongLong();
    setField(record.Name, row.value(deviceColumn("Name")).toString());
    setField(record.Address, row.value(deviceColumn("Address")).toString());
    record.Port = row.value(deviceColumn("Port")).toInt();
    setField(record.CloudID, row.value(deviceColumn("CloudID")).toString());
    setField(record.MAC, row.value(deviceColumn("MAC")).toString());
    setField(record.UserName, row.value(deviceColumn("UserName")).toString());
    setField(record.Password, row.value(deviceColumn("Password")).toString());
    record.RecordChannel = row.value(deviceColumn("RecordChannel")).toInt();
    setField(record.ChannelName, row.value(deviceColumn("ChannelName")).toString());
    record.StreamType = row.value(deviceColumn("StreamType")).toInt();
    record.DeviceType = row.value(deviceColumn("DeviceType")).toInt();
    record.LoginType = row.value(deviceColumn("LoginType")).toInt();
    record.VendorType = row.value(deviceColumn("VendorType")).toInt();
    record.RecordLen = row.value(deviceColumn("RecordLen")).toInt();
    record.AlarmRecordLen = row.value(deviceColumn("AlarmRecordLen")).toInt();
    return record;
}

// The password column to write: the row's current stored form when the
// record hands exactly that back (a slot read, edited and saved), else the
// record's clear text enciphered. Enciphering twice would lose the password.
std::optional<QString> passwordToStore(SqlSession& db, const tagTarn_RecordPlanDevice& record)
{
    QSqlQuery row = db.exec(QStringLiteral("SELECT Password FROM Devices WHERE ID=?"),
        {QVariant::fromValue<qlonglong>(record.ID)});
    if (!succeeded(row))
        return std::nullopt;
    const QString given = latin1Field(record.Password);
    if (row.next() && row.value(0).toString() == given)
        return given;
    const QString stored = storedDevicePassword(record.Password);
    if (stored.isEmpty())
        return std::nullopt;
    return stored;
}

tagTarn_RecordPlanDevice asStored(tagTarn_RecordPlanDevice record, std::int64_t id, const QString& password)
{
    record.ID = id;
    setField(record.Password, password.toLatin1());
    return record;
}

QVariantList dayValues(const tagTarn_RecordPlanDay& day)
{
    QVariantList values{day.PeriodNum};
    for (const tagTarn_RecordPlanPeriod& period : day.Periods)
        values << period.RecordType << period.StartTime << period.EndTime;
    return values;
}

QVariantList timeKey(const tagTarn_RecordPlanTime& record, int day)
{
    return {QVariant::fromValue<qlonglong>(record.DeviceID), record.Channel, day};
}

TimeRow readTimeRow(const QSqlQuery& row)
{
    TimeRow result;
    result.deviceId = row.value(TimeDeviceId).toLongLong();
    result.channel = row.value(TimeChannel).toInt();
    result.weekDay = row.value(TimeWeekDay).toInt();
    result.day.PeriodNum = row.value(TimePeriodNum).toInt();
    int column = TimeFirstPeriod;
    for (tagTarn_RecordPlanPeriod& period : result.day.Periods) {
        period.RecordType = row.value(column++).toInt();
        period.StartTime = row.value(column++).toInt();
        period.EndTime = row.value(column++).toInt();
    }
    return result;
}

} // namespace

RecordPlanDatabase::RecordPlanDatabase()
    : SqlStore("recordplan", "recordplan.db")
{
}

bool RecordPlanDatabase::createTable(SqlSession& session, RecordPlanTable table)
{
    if (!isLocalAccount()) {
        writeStoreLog(QStringLiteral("Create recordplan table failed, account type is not Account_Local"));
        return true;
    }
    const TableState state = table == RecordPlanTable::Devices
        ? ensureTable(session, kDevicesTable, kDeviceColumns)
        : ensureTable(session, kTimeTable, kTimeColumns);
    return state != TableState::Unusable;
}

bool RecordPlanDatabase::createTables(SqlSession& session)
{
    return createTable(session, RecordPlanTable::Devices) && createTable(session, RecordPlanTable::Time);
}

SlotRow findSlotRow(SqlSession& db, std::int64_t id)
{
    QSqlQuery row
        = db.exec(QStringLiteral("SELECT ID FROM Devices WHERE ID=?"), {QVariant::fromValue<qlonglong>(id)});
    if (!succeeded(row)) {
        writeStoreLog(QLatin1String(kLogSlotStatementFailed));
        return SlotRow::Failed;
    }
    return row.next() ? SlotRow::Present : SlotRow::Missing;
}

std::optional<tagTarn_RecordPlanDevice> updateSlotRow(SqlSession& db, const tagTarn_RecordPlanDevice& record)
{
    const std::optional<QString> password = passwordToStore(db, record);
    if (!password) {
        writeStoreLog(QLatin1String(kLogSlotStatementFailed));
        return std::nullopt;
    }
    const QSqlQuery update = db.exec(updateSql(kDevicesTable, kDeviceValueColumns, "ID=?"),
        slotValues(record, *password) << QVariant::fromValue<qlonglong>(record.ID));
    if (!succeeded(update)) {
        writeStoreLog(QLatin1String(kLogSlotStatementFailed));
        return std::nullopt;
    }
    if (update.numRowsAffected() != 1)
        return std::nullopt;
    return asStored(record, record.ID, *password);
}

std::optional<tagTarn_RecordPlanDevice> insertSlotRow(SqlSession& db, const tagTarn_RecordPlanDevice& record)
{
    const QString password = storedDevicePassword(record.Password);
    bool ok = false;
    std::int64_t id = 0;
    if (!password.isEmpty()) {
        const QSqlQuery insert
            = db.exec(insertSql(kDevicesTable, kDeviceValueColumns), slotValues(record, password));
        ok = succeeded(insert);
        id = insert.lastInsertId().toLongLong();
    }
    writeStoreLog(QString::fromLatin1(kLogRowInserted).arg(ok ? 1 : 0));
    if (!ok)
        return std::nullopt;
    return asStored(record, id, password);
}

std::optional<tagTarn_RecordPlanDevice> writeSlotRow(SqlSession& db, const tagTarn_RecordPlanDevice& record)
{
    switch (findSlotRow(db, record.ID)) {
    case SlotRow::Present:
        return updateSlotRow(db, record);
    case SlotRow::Missing:
        return insertSlotRow(db, record);
    case SlotRow::Failed:
        break;
    }
    return std::nullopt;
}

std::optional<std::vector<tagTarn_RecordPlanDevice>> selectSlotRows(
    SqlSession& db, const SlotFilter& filter, std::size_t limit)
{
    QString sql = QStringLiteral("SELECT * FROM Devices WHERE 1");
    QVariantList values;
    if (filter.deviceId) {
        sql += QStringLiteral(" AND DeviceID=?");
        values << QVariant::fromValue<qlonglong>(*filter.deviceId);
    }
    if (filter.channel) {
        sql += QStringLiteral(" AND RecordChannel=?");
        values << *filter.channel;
    }
    sql += QStringLiteral(" ORDER BY ID");
    QSqlQuery rows = db.exec(sql, values);
    if (!succeeded(rows)) {
        writeStoreLog(QLatin1String(kLogSlotStatementFailed));
        return std::nullopt;
    }
    std::vector<tagTarn_RecordPlanDevice> result;
    while (result.size() < limit && rows.next())
        result.push_back(readSlot(rows));
    return result;
}

bool deleteSlotRows(SqlSession& db, std::int64_t deviceId, std::int32_t channel)
{
    return db.run(QStringLiteral("DELETE FROM Devices WHERE DeviceID=? AND RecordChannel=?"),
        {QVariant::fromValue<qlonglong>(deviceId), channel});
}

std::optional<bool> timeRowExists(SqlSession& db, const tagTarn_RecordPlanTime& record, int day)
{
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT ID FROM Time WHERE %1").arg(QLatin1String(kTimeRowKey)), timeKey(record, day));
    if (!succeeded(row))
        return std::nullopt;
    return row.next();
}

bool insertTimeRow(SqlSession& db, const tagTarn_RecordPlanTime& record, int day)
{
    const bool ok = db.run(
        insertSql(kTimeTable, kTimeInsertColumns), timeKey(record, day) + dayValues(record.Days[day]));
    writeStoreLog(QString::fromLatin1(kLogRowInserted).arg(ok ? 1 : 0));
    return ok;
}

bool updateTimeRow(SqlSession& db, const tagTarn_RecordPlanTime& record, int day)
{
    const bool ok = db.run(updateSql(kTimeTable, kTimeDayColumns, kTimeRowKey),
        dayValues(record.Days[day]) + timeKey(record, day));
    if (!ok)
        writeStoreLog(QLatin1String(kLogTimeFailed));
    return ok;
}

std::optional<std::vector<TimeRow>> selectTimeRows(
    SqlSession& db, std::optional<std::pair<std::int64_t, std::int32_t>> deviceChannel)
{
    QSqlQuery rows = deviceChannel
        ? db.exec(QStringLiteral("SELECT * FROM Time WHERE DeviceID=? AND Channel=? ORDER BY ID"),
            {QVariant::fromValue<qlonglong>(deviceChannel->first), deviceChannel->second})
        : db.exec(QStringLiteral("SELECT * FROM Time ORDER BY ID"));
    if (!succeeded(rows))
        return std::nullopt;
    std::vector<TimeRow> result;
    while (rows.next())
        result.push_back(readTimeRow(rows));
    return result;
}

bool deleteTimeRows(SqlSession& db, std::int64_t deviceId, std::int32_t channel)
{
    return db.run(QStringLiteral("DELETE FROM Time WHERE DeviceID=? AND Channel=?"),
        {QVariant::fromValue<qlonglong>(deviceId), channel});
}

bool isWeekDay(int day) { return day >= 0 && day < kTarnRecordPlanDays; }

} // namespace tarn::storage
