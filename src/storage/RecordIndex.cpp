/*
 * Keeps an index of recorded files in SQL tables, answers searches by channel, window and time,
 * and deletes the oldest files to make room. Recordings in progress go to OpenRecord and finished
 * ones to ManualRecord; both share one column layout, so one insert and one row reader serve them.
 * Channel and window searches check that each file still exists, while recycling deletes the file
 * first and its row after. Disk filters compare path text, so paths must be stored in the same
 * form as the disk names.
 */
#include "storage/RecordIndex.h"

#include "Global/Log.h"
#include "Global/Singleton.h"
#include "storage/RecordPlanColumns.h"
#include "storage/TextFields.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <array>

using namespace tarn::storage;

namespace {

tarn::SingletonSlot<CStorageManager> g_instance;

enum TableKind { ManualRecordKind = 0, TimeRecordKind = 1, PlanKind = 2 };

constexpr std::array<SqlColumn, 12> kRecordColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"Wnd", "INTEGER NOT NULL"},
    {"DevID", "INTEGER NOT NULL"},
    {"Channel", "INTEGER NOT NULL"},
    {"Date", "INTEGER NOT NULL"},
    {"StartTime", "INTEGER NOT NULL"},
    {"EndTime", "INTEGER NOT NULL"},
    {"Type", "INTEGER NOT NULL"},
    {"FileSize", "INTEGER NOT NULL"},
    {"FileDriver", "VARCHAR(256) NOT NULL"},
    {"FilePath", "VARCHAR(256) NOT NULL"},
    {"Provider", "INTEGER NOT NULL"},
}};

// Positions in a SELECT * row, used by readRecord. They must follow the order of kRecordColumns: a
// column added or moved there has to be added or moved here too.
enum RecordColumn {
    RecId,
    RecWnd,
    RecDevId,
    RecChannel,
    RecDate,
    RecStart,
    RecEnd,
    RecType,
    RecSize,
    RecDriver,
    RecPath,
    RecProvider
};

// Ten files per recycling run.
constexpr int kFilesPerRun = 10;
constexpr int kDateYear = 10000;
constexpr int kDateMonth = 100;

// The condition is pasted in as it stands, so it should hold only fixed text with question marks,
// and the values go in through exec.
QString selectRecords(const char* where)
{
    return QStringLiteral("SELECT * FROM ManualRecord WHERE %1").arg(QLatin1String(where));
}

// The path's first component with its leading slash: "/Volumes/Disk/x" gives
// "/Volumes"; a path without a slash after its first character gives "".
QString driverOf(const QString& path)
{
    const int slash = path.indexOf(QLatin1Char('/'), 1);
    return slash < 0 ? QString(QLatin1String("")) : path.left(slash);
}

int localDate(qint64 seconds)
{
    // Packs the local calendar day into one number: year 2024, month 3, day 7 gives 20240000 + 300
    // + 7 = 20240307. The result depends on the machine's time zone.
    const QDate date = QDateTime::fromSecsSinceEpoch(seconds).date();
    return date.year() * kDateYear + date.month() * kDateMonth + date.day();
}

TQ_RECORD_INFO readRecord(const QSqlQuery& row)
{
    TQ_RECORD_INFO record{};
    record.Wnd = static_cast<std::uint8_t>(row.value(RecWnd).toInt());
    record.DevID = row.value(RecDevId).toLongLong();
    record.Channel = static_cast<std::uint8_t>(row.value(RecChannel).toInt());
    record.StartTime = row.value(RecStart).toLongLong();
    record.EndTime = row.value(RecEnd).toLongLong();
    record.Type = static_cast<std::uint8_t>(row.value(RecType).toInt());
    record.FileSize = row.value(RecSize).toLongLong();
    const QByteArray path = row.value(RecPath).toString().toLocal8Bit();
    // A path that does not fit the fixed field leaves it zeroed instead of holding a cut path that
    // would name another file. Callers that need the full path read the column itself.
    if (fitsField(record.FilePath, static_cast<std::size_t>(path.size())))
        setField(record.FilePath, path);
    record.Provider = row.value(RecProvider).toInt();
    return record;
}

// A disk holds the paths below it; the root disk ("/", however many
// slashes) holds every absolute path. An empty disk text holds none.
bool isUnderOneOf(const QString& path, const QStringList& disks)
{
    // No disks at all means no restriction, unlike a list holding only an empty text, which
    // matches nothing.
    if (disks.isEmpty())
        return true;
    return std::any_of(disks.begin(), disks.end(), [&](const QString& disk) {
        if (disk.isEmpty())
            return false;
        QString folder = disk;
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // The slash added back keeps "/Volumes/Disk" from matching "/Volumes/Disk2/x". For the
        // root disk the loop has removed everything, so the prefix is just "/".
        return path.startsWith(folder + QLatin1Char('/'));
    });
}

// Gives 64-bit values one definite QVariant type; a plain long would be ambiguous among QVariant's
// constructors.
QVariant i64(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

} // namespace

CStorageManager* CStorageManager::Instance()
{
    return g_instance.get([] { return new CStorageManager(); });
}

void CStorageManager::Uninstance() { g_instance.reset(); }

CStorageManager::CStorageManager()
    : SqlStore("storage", "storage.db")
{
}

CStorageManager::~CStorageManager() = default;

void CStorageManager::CreateTable(int kind)
{
    SqlSession db = session();
    switch (kind) {
    case ManualRecordKind:
        db.run(createTableSql("ManualRecord", kRecordColumns));
        break;
    case TimeRecordKind:
        db.run(createTableSql("TimeRecord", kRecordColumns));
        break;
    case PlanKind:
        db.run(createTableSql("Plan", tarn::storage::kPlanColumns));
        break;
    default:
        break;
    }
}

bool CStorageManager::createTables(SqlSession& session)
{
    // The chain stops at the first unusable table, and the later ones are then not attempted.
    return ensureTable(session, "ManualRecord", kRecordColumns) != TableState::Unusable
        && ensureTable(session, "OpenRecord", kRecordColumns) != TableState::Unusable
        && ensureTable(session, "Plan", tarn::storage::kPlanColumns) != TableState::Unusable;
}

bool CStorageManager::WriteRecordFile(const TQ_RECORD_INFO& record)
{
    return WriteRecordFile(record, fieldText(record.FilePath));
}

// Indexes the file under fullPath and ignores record.FilePath, so a path too long for the record's
// field can still be stored whole.
bool CStorageManager::WriteRecordFile(const TQ_RECORD_INFO& record, const QString& fullPath)
{
    return insertRecord("ManualRecord", record, fullPath);
}

bool CStorageManager::insertRecord(const char* table, const TQ_RECORD_INFO& record, const QString& fullPath)
{
    SqlSession db = session();
    // The span skips ID, which the database assigns, so the values must follow kRecordColumns from
    // Wnd onwards. Date and FileDriver are derived here from the start time and the path rather
    // than taken from the record.
    return db.run(insertSql(table, std::span(kRecordColumns).subspan(1)),
        {record.Wnd, i64(record.DevID), record.Channel, localDate(record.StartTime), i64(record.StartTime),
            i64(record.EndTime), record.Type, i64(record.FileSize), driverOf(fullPath), fullPath,
            record.Provider});
}

bool CStorageManager::noteOpenRecording(const TQ_RECORD_INFO& record, const QString& path)
{
    return insertRecord("OpenRecord", record, path);
}

// Matches on the path text, so it must be the same string that noteOpenRecording was given.
void CStorageManager::forgetOpenRecording(const QString& path)
{
    SqlSession db = session();
    db.run(QStringLiteral("DELETE FROM OpenRecord WHERE FilePath=?"), {path});
}

QList<CStorageManager::OpenRecording> CStorageManager::openRecordings()
{
    QList<OpenRecording> out;
    SqlSession db = session();
    QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM OpenRecord ORDER BY ID"));
    while (rows.next())
        out.append({readRecord(rows), rows.value(RecPath).toString()});
    return out;
}

int CStorageManager::QueryRecordByChannel(long deviceId, int channel, long begin, long end,
    QList<TQ_RECORD_INFO>& out, int type, QStringList* paths)
{
    out.clear();
    if (paths)
        paths->clear();
    // Finds recordings that overlap the range, ends included: for 100 to 200, one running 50 to
    // 100 is found and one starting at 201 is not. The end is bound before the begin, matching the
    // order of the marks.
    QVariantList values{i64(deviceId), channel, i64(end), i64(begin)};
    QString sql = selectRecords("DevID=? AND Channel=? AND StartTime<=? AND EndTime>=?");
    // Type 0 stands for every type and adds no condition.
    if (type != 0) {
        sql += QStringLiteral(" AND Type=?");
        values << type;
    }
    SqlSession db = session();
    QSqlQuery rows = db.exec(sql, values);
    while (rows.next()) {
        const QString path = rows.value(RecPath).toString();
        qCDebug(lcStore) << "Record Search " << path;
        // A row whose file is gone is skipped but stays in the table. Skipping before both appends
        // keeps out and paths the same length, with equal positions for the same recording.
        if (!QFile::exists(path))
            continue;
        out.append(readRecord(rows));
        if (paths)
            paths->append(path);
    }
    return static_cast<int>(out.size());
}

int CStorageManager::QueryRecordByWnd(int window, long begin, long end, QList<TQ_RECORD_INFO>& out)
{
    out.clear();
    SqlSession db = session();
    QSqlQuery rows
        = db.exec(selectRecords("Wnd=? AND StartTime<=? AND EndTime>=?"), {window, i64(end), i64(begin)});
    while (rows.next()) {
        const QString path = rows.value(RecPath).toString();
        qCDebug(lcStore) << "Record Search  2" << path;
        if (QFile::exists(path))
            out.append(readRecord(rows));
    }
    return static_cast<int>(out.size());
}

// Looks for a recording that starts exactly at the given second and ends later; one merely running
// at that time is not found. On false the two outputs are left untouched.
bool CStorageManager::GetTimes(long deviceId, int channel, int start, long& startOut, long& endOut)
{
    SqlSession db = session();
    QSqlQuery row = db.exec(QStringLiteral("SELECT StartTime, EndTime FROM ManualRecord WHERE DevID=? AND "
                                           "Channel=? AND StartTime=? AND EndTime>?"),
        {i64(deviceId), channel, start, start});
    if (!row.next())
        return false;
    startOut = static_cast<long>(row.value(0).toLongLong());
    endOut = static_cast<long>(row.value(1).toLongLong());
    return true;
}

QList<CStorageManager::IndexedFile> CStorageManager::oldestUnder(
    const QStringList& disks, qlonglong afterId, int limit)
{
    QList<IndexedFile> files;
    SqlSession db = session();
    QSqlQuery rows
        = db.exec(QStringLiteral("SELECT ID, FilePath FROM ManualRecord WHERE ID>? ORDER BY ID"), {afterId});
    // Age is judged by ID, the order of insertion, not by StartTime. The disk test runs here
    // rather than in the SQL, so the limit counts matching files, not rows read.
    while (files.size() < limit && rows.next()) {
        const QString path = rows.value(1).toString();
        if (isUnderOneOf(path, disks))
            files.append({rows.value(0).toLongLong(), path});
    }
    return files;
}

int CStorageManager::QueryRecordTop10(QList<TQ_RECORD_INFO>& out, const QStringList& disks)
{
    for (const IndexedFile& file : oldestUnder(disks, 0, kFilesPerRun)) {
        SqlSession db = session();
        QSqlQuery row = db.exec(selectRecords("ID=?"), {file.id});
        // The ids come from an earlier query, so a row deleted in between is simply left out.
        if (row.next())
            out.append(readRecord(row));
    }
    return static_cast<int>(out.size());
}

qint64 CStorageManager::indexedKiBUnder(const QString& disk)
{
    qint64 kib = 0;
    SqlSession db = session();
    QSqlQuery rows = db.exec(QStringLiteral("SELECT FilePath, FileSize FROM ManualRecord"));
    while (rows.next()) {
        // A negative size counts as 0: rows of 500, -1 and 300 add up to 800.
        if (isUnderOneOf(rows.value(0).toString(), {disk}))
            kib += std::max<qint64>(0, rows.value(1).toLongLong());
    }
    return kib;
}

bool CStorageManager::RemoveRecordFile(const QString& path)
{
    SqlSession db = session();
    db.run(QStringLiteral("DELETE FROM ManualRecord WHERE FilePath=?"), {path});
    return true;
}

// Frees up to ten files per call, oldest first, and ends early when no indexed file is left under
// the disks. The file work happens between sessions, since oldestUnder returns a finished list.
void CStorageManager::RemoveFile(const QStringList& disks)
{
    int removed = 0;
    qlonglong afterId = 0;
    while (removed < kFilesPerRun) {
        const QList<IndexedFile> files = oldestUnder(disks, afterId, kFilesPerRun);
        if (files.isEmpty())
            return;
        for (const IndexedFile& file : files) {
            // Moves on even when the deletion fails; otherwise the next batch would return the
            // same stuck files forever. If 3 of the first 10 cannot be deleted, 7 are removed and
            // the next batch starts after the tenth id to supply the other 3.
            afterId = file.id;
            // A file that is already missing still loses its row and counts towards the ten.
            if (!QFile::exists(file.path)) {
                qCDebug(lcStore) << "RemoveFile()"
                                 << "Files is not Exists." << file.path;
            } else if (QFile::remove(file.path)) {
                qCDebug(lcStore) << "RemoveFile()"
                                 << "Files is Exists." << file.path;
            } else {
                continue; // its row stays; the next oldest is taken instead
            }
            RemoveRecordFile(file.path);
            if (++removed == kFilesPerRun)
                return;
        }
    }
}

// Changes the folder at the start of indexed paths; the files themselves are not moved. Folders
// are given without a trailing slash, since one is added for the comparison.
bool CStorageManager::rewritePathPrefix(const QString& oldFolder, const QString& newFolder)
{
    const QString oldPrefix = oldFolder + QLatin1Char('/');
    SqlSession db = session();
    QList<IndexedFile> moved;
    {
        // The block ends the read before the updates begin, so the table is not changed under an
        // open query.
        QSqlQuery rows = db.exec(QStringLiteral("SELECT ID, FilePath FROM ManualRecord"));
        if (!succeeded(rows))
            return false;
        while (rows.next()) {
            const QString path = rows.value(1).toString();
            // Cutting at the folder's length keeps the slash: moving "/a/old" to "/b/new" turns
            // "/a/old/x" into "/b/new/x".
            if (path.startsWith(oldPrefix))
                moved.append({rows.value(0).toLongLong(), newFolder + path.mid(oldFolder.size())});
        }
    }
    SqlTransaction transaction(db);
    for (const IndexedFile& file : moved) {
        // FileDriver is derived from the path, so it is rewritten in the same statement. A failed
        // update returns before the commit.
        if (!db.run(QStringLiteral("UPDATE ManualRecord SET FilePath=?, FileDriver=? WHERE ID=?"),
                {file.path, driverOf(file.path), file.id}))
            return false;
    }
    return transaction.commit();
}
