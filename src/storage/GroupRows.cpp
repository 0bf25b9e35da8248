/*
 * Runs the insert, rename and delete statements for a Groups table, with ids and names passed as
 * bound values.
 */
#include "storage/GroupRows.h"

namespace tarn::storage {

std::optional<std::int64_t> insertGroupRow(SqlSession& db, const QString& name)
{
    const QSqlQuery insert = db.exec(QStringLiteral("INSERT INTO Groups(Name) VALUES(?)"), {name});
    if (!succeeded(insert))
        return std::nullopt;
    return insert.lastInsertId().toLongLong();
}

bool renameGroupRow(SqlSession& db, std::int64_t id, const QString& name)
{
    const QSqlQuery update = db.exec(
        QStringLiteral("UPDATE Groups SET Name=? WHERE ID=?"), {name, QVariant::fromValue<qlonglong>(id)});
    // An id without a row still executes successfully, so the affected-row count is what turns it
    // into false.
    return succeeded(update) && update.numRowsAffected() == 1;
}

bool deleteGroupRow(SqlSession& db, std::int64_t id)
{
    return db.run(QStringLiteral("DELETE FROM Groups WHERE ID=?"), {QVariant::fromValue<qlonglong>(id)});
}

} // namespace tarn::storage
