/*
 * Stores and reloads the windows of one project as ProjectVideo rows. A write clears the project's
 * rows before inserting the new set, and a read places each row by its window number. Neither
 * opens a transaction, so a failed insert leaves the undoing to the caller.
 */
#include "storage/LayoutSlots.h"

#include <QSqlQuery>

namespace tarn::storage {

bool writeLayoutSlots(SqlSession& db, const LayoutSlotTable& table, int key,
    const tagTarn_WindowSlot (&slots)[kTarnLayoutWindowCount], std::optional<int> group)
{
    if (!deleteLayoutSlots(db, table.keyColumn, key))
        return false;
    QString columns
        = QStringLiteral("%1,WndNo,DeviceID,Channel,Stream,isValid").arg(QLatin1String(table.keyColumn));
    QString marks = QStringLiteral("?,?,?,?,?,?");
    // The optional group becomes a seventh column; name, mark and value must all be added last so
    // that they line up. A caller passing a group needs a table with a non-null groupColumn.
    if (group) {
        columns += QLatin1Char(',') + QLatin1String(table.groupColumn);
        marks += QStringLiteral(",?");
    }
    const QString sql = QStringLiteral("INSERT INTO ProjectVideo(%1) VALUES(%2)").arg(columns, marks);
    for (int window = 0; window < kTarnLayoutWindowCount; ++window) {
        const tagTarn_WindowSlot& slot = slots[window];
        QVariantList values{key, window, QVariant::fromValue<qlonglong>(slot.DeviceID), slot.Channel,
            slot.Stream, slot.isValid ? 1 : 0};
        if (group)
            values << *group;
        if (!db.run(sql, values))
            return false;
    }
    return true;
}

bool readLayoutSlots(SqlSession& db, const LayoutSlotTable& table, int key,
    tagTarn_WindowSlot (&slots)[kTarnLayoutWindowCount])
{
    // With two rows for one window, ordering by ID makes the later row win.
    QSqlQuery rows
        = db.exec(QStringLiteral(
                      "SELECT WndNo,DeviceID,Channel,Stream,isValid FROM ProjectVideo WHERE %1=? ORDER BY ID")
                      .arg(QLatin1String(table.keyColumn)),
            {key});
    if (!succeeded(rows))
        return false;
    while (rows.next()) {
        const int window = rows.value(0).toInt();
        if (window < 0 || window >= kTarnLayoutWindowCount)
            continue;
        tagTarn_WindowSlot& slot = slots[window];
        slot.DeviceID = rows.value(1).toLongLong();
        slot.Channel = rows.value(2).toInt();
        slot.Stream = rows.value(3).toInt();
        slot.isValid = rows.value(4).toInt() != 0 ? 1 : 0;
    }
    return true;
}

bool deleteLayoutSlots(SqlSession& db, const char* column, int value)
{
    // The column name is pasted into the SQL, so it must be a fixed name; only the value is bound.
    return db.run(QStringLiteral("DELETE FROM ProjectVideo WHERE %1=?").arg(QLatin1String(column)), {value});
}

} // namespace tarn::storage
