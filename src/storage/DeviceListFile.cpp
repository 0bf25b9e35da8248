#include "storage/DeviceListFormat.h"
#include "storage/DeviceStore.h"

#include <WholeFile.h>

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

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

// The tables whose rows the file carries, with their columns in table order.
std::map<QString, std::vector<TableColumn>> listedTables(SqlSession& db)
{
    std::map<QString, std::vector<TableColumn>> tables;
    for (const QString& table : db.database().tables()) {
        if (!table.startsWith(QLatin1String(kTablePrefix)))
            continue;
        QSqlQuery info = db.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
        std::vector<TableColumn>& columns = tables[table];
        while (info.next())
            columns.push_back({info.value(0).toString(), columnKind(info.value(1).toString())});
    }
    return tables;
}

QList<QByteArray> exportLines(SqlSession& db)
{
    QList<QByteArray> lines;
    for (const auto& [table, columns] : listedTables(db)) {
        QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (rows.next()) {
            QStringList names;
            QList<QByteArray> values;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                names << columns[i].name;
                values << formatValue(rows.value(static_cast<int>(i)), columns[i].kind);
            }
            lines << formatInsertLine(table, names, values);
        }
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
    QList<QByteArray> lines;
    {
        SqlSession db = session();
        if (db.isOpen())
            lines = exportLines(db);
    }
    QByteArray text;
    for (const QByteArray& line : lines)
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
    SqlTransaction transaction(db);
    for (int pos = 0; pos < text.size();) {
        const int start = pos;
        const std::optional<ParsedInsert> row = parseInsertLine(text, pos);
        if (!row) {
            pos = nextLineStart(text, start);
            continue;
        }
        const auto table = tables.find(row->table);
        if (table != tables.end() && namesKnownColumns(*row, table->second) && hasAllowedId(*row))
            insertRow(db, *row);
    }
    transaction.commit();
    return 0;
}
