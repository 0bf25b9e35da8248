/*
 * Decides from a weekly plan whether a live window should record and passes the decision to the
 * recorder installed in CRecordData. The unit lock guards the plan, and a separate save lock
 * orders the writers, so a slow save does not hold up a check.
 */
#include "Global/RecordUnit.h"

#include "Global/RecordData.h"
#include "storage/RecordIndex.h"

#include <QDateTime>

#include <cstring>

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

// The result points into plan, so it may be used only while that object lives and, for m_plan,
// while the unit lock is held. Day 0, which Qt gives for an invalid date, yields null.
const std::uint8_t* dayFlag(const RecordPlanUnit& plan, int day)
{
    const std::uint8_t* flags[]
        = {&plan.bMon, &plan.bTue, &plan.bWedn, &plan.bThur, &plan.bFri, &plan.bSat, &plan.bSun};
    return day >= 1 && day <= 7 ? flags[day - 1] : nullptr;
}

bool samePlan(const RecordPlanUnit& a, const RecordPlanUnit& b)
{
    return a.Wnd == b.Wnd && a.Enable == b.Enable && a.DaysOfWeek == b.DaysOfWeek && a.Begin == b.Begin
        && a.End == b.End && std::memcmp(&a.bDaysWeek, &b.bDaysWeek, 8) == 0;
}

} // namespace

CRecordUnit::CRecordUnit(const RecordPlanUnit& plan)
    : m_plan(plan)
{
}

RecordPlanUnit CRecordUnit::plan() const
{
    std::lock_guard lock(m_mutex);
    return m_plan;
}

bool CRecordUnit::wantsRecording(const QDateTime& now) const
{
    std::lock_guard lock(m_mutex);
    return wantsRecordingLocked(now);
}

bool CRecordUnit::wantsRecordingLocked(const QDateTime& now) const
{
    if (!m_plan.Enable)
        return false;
    // A nonzero bDaysWeek stands for every day, so the single day flags count only when it is
    // zero.
    if (!m_plan.bDaysWeek) {
        const std::uint8_t* today = dayFlag(m_plan, now.date().dayOfWeek());
        if (!today || !*today)
            return false;
    }
    const QTime time = now.time();
    const long t = time.hour() * kSecondsPerHour + time.minute() * kSecondsPerMinute + time.second();
    const bool wholeDay = m_plan.Begin == 0 && m_plan.End == 0;
    // Both ends belong to the span: with End at 30615, 08:30:15 (28800 + 1800 + 15) still records
    // and 08:30:16 does not.
    return wholeDay || (m_plan.Begin <= t && t <= m_plan.End);
}

void CRecordUnit::checkRecord(const QDateTime& now)
{
    CRecordData* data = CRecordData::Instance();
    // Recorder and folder are fetched before the unit lock is taken, so that lock is not held
    // while waiting for the mutexes of CRecordData.
    const PlanRecorder recorder = data->planRecorder();
    const QByteArray folder = data->recordFolder().toLocal8Bit();
    std::lock_guard lock(m_mutex);
    const bool start = wantsRecordingLocked(now);
    // Runs under the unit lock, so the plan cannot change between decision and call; the recorder
    // must not call back into this unit, whose mutex is not recursive.
    if (recorder)
        recorder(m_plan.Wnd, start, folder);
}

bool CRecordUnit::updateRecord(const RecordPlanUnit& plan)
{
    // Writers take turns on the save lock; the unit lock, which the recording
    // worker takes at every check, is never held while the row is written.
    std::lock_guard save(m_saveMutex);
    // plan() takes and releases the unit lock; the save lock keeps the compared plan current until
    // the new one is stored.
    if (samePlan(plan, this->plan()))
        return true;
    if (!CStorageManager::Instance()->updatePlan(plan))
        return false;
    std::lock_guard lock(m_mutex);
    m_plan = plan;
    return true;
}

bool CRecordUnit::selectRecord(int day) const
{
    std::lock_guard lock(m_mutex);
    const std::uint8_t* flag = dayFlag(m_plan, day);
    return flag && *flag;
}
