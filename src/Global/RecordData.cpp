/*
 * Keeps the recording settings and the table of window plans of the process, each behind its own
 * lock. Settings and folder pass as copies, while plan lookups hand out raw pointers to units that
 * m_ownedUnits keeps alive. setPlan takes the write lock first and the plan lock only for short
 * table steps, so lookups do not wait for storage.
 */
#include "Global/RecordData.h"

#include "Global/Singleton.h"
#include "storage/RecordIndex.h"

namespace {
tarn::SingletonSlot<CRecordData> g_recordData;
}

CRecordData* CRecordData::Instance()
{
    return g_recordData.get([] { return new CRecordData; });
}

void CRecordData::UnInstance() { g_recordData.reset(); }

RecordStorageSettings CRecordData::settings() const
{
    std::lock_guard guard(m_mutex);
    return m_settings;
}

void CRecordData::setSettings(RecordStorageSettings settings)
{
    std::lock_guard guard(m_mutex);
    m_settings = std::move(settings);
}

QString CRecordData::recordFolder() const
{
    std::lock_guard guard(m_mutex);
    return m_recordFolder;
}

void CRecordData::setRecordFolder(const QString& folder)
{
    std::lock_guard guard(m_mutex);
    m_recordFolder = folder;
}

CRecordUnit* CRecordData::planOf(int window) const
{
    std::lock_guard guard(m_planMutex);
    const auto it = m_plans.find(window);
    return it == m_plans.end() ? nullptr : it->second;
}

std::vector<CRecordUnit*> CRecordData::plans() const
{
    // The pointers are copied out so that the caller can walk them without the plan lock:
    // CRecordUnit::checkRecord takes that lock itself through planRecorder(), and the mutex is not
    // recursive.
    std::lock_guard guard(m_planMutex);
    std::vector<CRecordUnit*> units;
    for (const auto& entry : m_plans)
        units.push_back(entry.second);
    return units;
}

void CRecordData::loadPlans(const QList<RecordPlanUnit>& plans)
{
    std::lock_guard guard(m_planMutex);
    for (const RecordPlanUnit& plan : plans) {
        m_ownedUnits.push_back(std::make_unique<CRecordUnit>(plan));
        // When a window is already in the table, its entry moves to the new unit; of two plans for
        // one window in the list, the later one wins.
        m_plans.insert_or_assign(plan.Wnd, m_ownedUnits.back().get());
    }
}

void CRecordData::clearPlans()
{
    std::lock_guard guard(m_planMutex);
    // The units stay in m_ownedUnits, so a walk over an earlier copy from plans() still reaches
    // live objects.
    m_plans.clear();
}

bool CRecordData::setPlan(const RecordPlanUnit& plan)
{
    // Held from lookup to insertion, so two first plans for one window cannot both find it
    // missing. planOf takes m_planMutex itself, so that lock must not be held yet.
    std::lock_guard write(m_planWriteMutex);
    if (CRecordUnit* unit = planOf(plan.Wnd))
        return unit->updateRecord(plan);
    // A window's first plan is stored once it is enabled; until then it
    // records nothing and lives in memory only.
    if (plan.Enable && !CStorageManager::Instance()->updatePlan(plan))
        return false;
    std::lock_guard guard(m_planMutex);
    m_ownedUnits.push_back(std::make_unique<CRecordUnit>(plan));
    m_plans.emplace(plan.Wnd, m_ownedUnits.back().get());
    return true;
}

void CRecordData::setPlanRecorder(PlanRecorder recorder)
{
    std::lock_guard guard(m_planMutex);
    m_planRecorder = std::move(recorder);
}

PlanRecorder CRecordData::planRecorder() const
{
    std::lock_guard guard(m_planMutex);
    return m_planRecorder;
}
