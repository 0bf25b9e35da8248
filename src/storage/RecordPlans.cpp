#include "Global/Log.h"
#include "storage/RecordIndex.h"
#include "storage/RecordPlanColumns.h"

#include <QElapsedTimer>
#include <QSqlQuery>

using namespace tarn::storage;

namespace {

enum PlanColumn { PlanWnd, PlanEnable, PlanDays, PlanBegin, PlanEnd, PlanFlags };

// A stored plan is read back with this value; the column is not read.
constexpr std::int16_t kLoadedDaysOfWeek = 1;

std::array<std::uint8_t*, 8> flags(RecordPlanUnit& plan)
{
    return {&plan.bDaysWeek, &plan.bMon, &plan.bTue, &plan.bWedn, &plan.bThur, &plan.bFri, &plan.bSat,
        &plan.bSun};
}

// Enable .. bSun, then Wnd: the order of the update statement.
QVariantList planValues(RecordPlanUnit plan)
{
    QVariantList values{plan.Enable ? 1 : 0, plan.DaysOfWeek, QVariant::fromValue<qlonglong>(plan.Begin),
        QVariant::fromValue<qlonglong>(plan.End)};
    for (const std::uint8_t* flag : flags(plan))
        values << (*flag != 0 ? 1 : 0);
    values << plan.Wnd;
    return values;
}

void readPlanRow(const QSqlQuery& row, RecordPlanUnit& plan)
{
    plan.Enable = row.value(PlanEnable).toInt() != 0;
    plan.DaysOfWeek = kLoadedDaysOfWeek;
    plan.Begin = row.value(PlanBegin).toLongLong();
    plan.End = row.value(PlanEnd).toLongLong();
    int column = PlanFlags;
    for (std::uint8_t* flag : flags(plan))
        *flag = row.value(column++).toInt() != 0 ? 1 : 0;
}

const auto kPlanValueColumns = std::span(kPlanColumns).subspan(1);

QString insertPlanSql()
{
    // The window comes last in planValues, so name it last here too.
    QString sql = insertSql("Plan", kPlanValueColumns);
    return sql.replace(QStringLiteral("Plan("), QStringLiteral("Plan(Wnd,"))
        .replace(QStringLiteral("VALUES("), QStringLiteral("VALUES(?,"));
}

QVariantList insertValues(const RecordPlanUnit& plan)
{
    QVariantList values = planValues(plan);
    values.prepend(values.takeLast());
    return values;
}

} // namespace

bool CStorageManager::insertPlan(const RecordPlanUnit& plan)
{
    SqlSession db = session();
    return db.run(insertPlanSql(), insertValues(plan));
}

bool CStorageManager::updatePlan(const RecordPlanUnit& plan)
{
    QElapsedTimer timer;
    timer.start();
    SqlSession db = session();
    const QSqlQuery update = db.exec(updateSql("Plan", kPlanValueColumns, "Wnd=?"), planValues(plan));
    bool ok = succeeded(update);
    if (ok && update.numRowsAffected() == 0)
        ok = db.run(insertPlanSql(), insertValues(plan));
    qCDebug(lcStore) << "updatePlan after   ==" << timer.elapsed();
    return ok;
}

bool CStorageManager::selectPlan(int window, RecordPlanUnit* plan)
{
    if (!plan)
        return false;
    SqlSession db = session();
    QSqlQuery row = db.exec(QStringLiteral("SELECT * FROM Plan WHERE Wnd=?"), {window});
    if (!succeeded(row))
        return false;
    if (row.next())
        readPlanRow(row, *plan);
    return true;
}

bool CStorageManager::readAllPlan(QList<RecordPlanUnit>& plans)
{
    SqlSession db = session();
    QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM Plan"));
    if (!succeeded(rows))
        return false;
    while (rows.next()) {
        RecordPlanUnit plan{};
        plan.Wnd = rows.value(PlanWnd).toInt();
        readPlanRow(rows, plan);
        plans.append(plan);
    }
    return true;
}
