#include "storage/DeviceListFormat.h"
#include "storage/DeviceStore.h"

#include <WholeFile.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstring>
#include <map>
#include <optional>

using namespace tarn::storage;

namespace {

constexpr const char* kFileName = "/devices.backup";
constexpr const char* kTablePrefix = "Devices";
// Row ids an imported row may carry. A larger id would push the table's
// next id past what every later add can use.
constexpr qlonglong kMinImportedId = 1;
constexpr qlonglong kMaxImportedId = 1000000000;
// A device list of the largest allowed size is far below this.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

struct TableColumn {
    QString name;
    ColumnKind kind;
};

// The tables whose rows the file carries, with their columns in table order;
// none when the database cannot be read or holds no such table, so that an
// unreadable store never passes for an empty one.
std::optional<std::map<QString, std::vector<TableColumn>>> listedTables(SqlSession& db)
{
    if (!db.isOpen())
        return std::nullopt;
    QSqlQuery names = db.exec(
        QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND substr(name,1,?)=? ORDER BY name"),
        {static_cast<int>(std::strlen(kTablePrefix)), QLatin1String(kTablePrefix)});
    if (!succeeded(names))
        return std::nullopt;
    std::map<QString, std::vector<TableColumn>> tables;
    while (names.next())
        tables[names.value(0).toString()];
    for (auto& [table, columns] : tables) {
        QSqlQuery info = db.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
        if (!succeeded(info))
            return std::nullopt;
        while (info.next())
            columns.push_back({info.value(0).toString(), columnKind(info.value(1).toString())});
        if (columns.empty())
            return std::nullopt;
    }
    if (tables.empty())
        return std::nullopt;
    return tables;
}

// The file's lines; none when a table cannot be read whole.
std::optional<QList<QByteArray>> exportLines(SqlSession& db)
{
    const auto tables = listedTables(db);
    if (!tables)
        return std::nullopt;
    QList<QByteArray> lines;
    for (const auto& [table, columns] : *tables) {
        QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        if (!succeeded(rows))
            return std::nullopt;
        while (rows.next()) {
            QStringList names;
            QList<QByteArray> values;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                names << columns[i].name;
                values << formatValue(rows.value(static_cast<int>(i)), columns[i].kind);
            }
            lines << formatInsertLine(table, names, values);
        }
        // A step that fails part way ends the walk like the last row does.
        if (rows.lastError().isValid())
            return std::nullopt;
    }
    return lines;
}

bool hasAllowedId(const ParsedInsert& row)
{
    const int idColumn = row.columns.indexOf(QStringLiteral("ID"));
    if (idColumn < 0)
        return true;
    const QVariant& id = row.values[idColumn];
    return id.userType() == QMetaType::LongLong && id.toLongLong() >= kMinImportedId
        && id.toLongLong() <= kMaxImportedId;
}

bool namesKnownColumns(const ParsedInsert& row, const std::vector<TableColumn>& columns)
{
    for (int i = 0; i < row.columns.size(); ++i) {
        const QString& name = row.columns[i];
        const bool known = std::any_of(
            columns.begin(), columns.end(), [&](const TableColumn& c) { return c.name == name; });
        if (!known || row.columns.indexOf(name, i + 1) >= 0)
            return false;
    }
    return true;
}

// The values are bound; the names have been checked against the database.
void insertRow(SqlSession& db, const ParsedInsert& row)
{
    QStringList marks;
    for (int i = 0; i < row.values.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO \"%1\"(%2) VALUES(%3)")
                .arg(row.table, row.columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        row.values);
}

int nextLineStart(const QByteArray& text, int pos)
{
    const int lineFeed = text.indexOf('\n', pos);
    return lineFeed < 0 ? text.size() : lineFeed + 1;
}

} // namespace

int CDeviceInfoManager::ExportDeviceDB(QString folder)
{
    std::optional<QList<QByteArray>> lines;
    {
        SqlSession db = session();
        lines = exportLines(db);
    }
    if (!lines)
        return -1; // the last good file stays
    QByteArray text;
    for (const QByteArray& line : *lines)
        text += line + '\n';
    const QByteArray path = QFile::encodeName(folder + QLatin1String(kFileName));
    return tarn::wholefile::writeWholeFile(path.toStdString(),
               {text.constData(), static_cast<std::size_t>(text.size())}, tarn::wholefile::Access::OwnerOnly)
        ? 0
        : -1;
}

int CDeviceInfoManager::ImportDeviceDB(QString folder)
{
    QFile file(folder + QLatin1String(kFileName));
    if (!file.exists() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return -1;
    const QByteArray text = file.read(kMaxFileBytes + 1);
    if (text.size() > kMaxFileBytes)
        return -1;

    SqlSession db = session();
    const auto tables = listedTables(db);
    if (!tables)
        return -1; // no user's device table to add the rows to
    SqlTransaction transaction(db);
    if (!transaction.active())
        return -1;
    for (int pos = 0; pos < text.size();) {
        const int start = pos;
        const std::optional<ParsedInsert> row = parseInsertLine(text, pos);
        if (!row) {
            pos = nextLineStart(text, start);
            continue;
        }
        const auto table = tables->find(row->table);
        if (table != tables->end() && namesKnownColumns(*row, table->second) && hasAllowedId(*row))
            insertRow(db, *row);
    }
    return transaction.commit() ? 0 : -1;
}
