#pragma once

#include "storage/SqlStore.h"
#include "storage/TextFields.h"

#include <QSqlQuery>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarn::storage {

// A table of named groups, Groups(ID, Name), as device groups and tour
// groups keep them. Group records have an i64 ID and a char[64] Name.
inline constexpr std::array<SqlColumn, 2> kGroupColumns{{
    {"ID", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"Name", "VARCHAR(64) NOT NULL"},
}};

// The new row's id, or nothing when the insert failed.
std::optional<std::int64_t> insertGroupRow(SqlSession& db, const QString& name);
// Whether exactly the row of that id was renamed.
bool renameGroupRow(SqlSession& db, std::int64_t id, const QString& name);
bool deleteGroupRow(SqlSession& db, std::int64_t id);

// Every row in table order, or nothing when the table cannot be read.
template <typename Group> std::optional<std::vector<Group>> readGroupRows(SqlSession& db)
{
    QSqlQuery rows = db.exec(QStringLiteral("SELECT ID, Name FROM Groups"));
    if (!succeeded(rows))
        return std::nullopt;
    std::vector<Group> groups;
    while (rows.next()) {
        Group group{};
        group.ID = rows.value(0).toLongLong();
        setField(group.Name, rows.value(1).toString());
        groups.push_back(group);
    }
    return groups;
}

// Fills the group from the row of that id when there is one.
template <typename Group> void selectGroupRow(SqlSession& db, std::int64_t id, Group& group)
{
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT ID, Name FROM Groups WHERE ID=?"), {QVariant::fromValue<qlonglong>(id)});
    if (row.next()) {
        group.ID = id;
        setField(group.Name, row.value(1).toString());
    }
}

} // namespace tarn::storage
