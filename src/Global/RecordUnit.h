#pragma once

#include "TarnRecord.h"

#include <QByteArray>

#include <functional>
#include <mutex>

class QDateTime;

// What a plan check asks of the live view: start (with the folder) or stop
// the window's recording by plan. The live-view handler installs it
// (CRecordData::setPlanRecorder); without one a check decides and does nothing.
using PlanRecorder = std::function<void(int window, bool start, const QByteArray& folder)>;

// The weekly record plan of one live window. Owned by CRecordData's plan
// table and never freed while it lives, so the recording worker may walk a
// copy of the table's pointers.
class CRecordUnit {
public:
    explicit CRecordUnit(const RecordPlanUnit& plan);
    CRecordUnit(const CRecordUnit&) = delete;
    CRecordUnit& operator=(const CRecordUnit&) = delete;

    RecordPlanUnit plan() const;

    // Whether the window must record at `now`: the plan is enabled, today is
    // one of its days (or every day), and the time of day lies in
    // [Begin, End], where Begin and End both 0 mean the whole day.
    bool wantsRecording(const QDateTime& now) const;

    // Starts or stops the window's recording by the plan, at every check,
    // whether or not it records already. Holds the unit lock meanwhile.
    void checkRecord(const QDateTime& now);

    // Takes over a changed plan and saves it (a row is added when the window
    // has none). A plan equal in every field to the unit's changes nothing.
    // False, with the unit as it was, when the save failed.
    bool updateRecord(const RecordPlanUnit& plan);

    // The flag of weekday `day`, 1 Monday to 7 Sunday; false for other values.
    bool selectRecord(int day) const;

private:
    bool wantsRecordingLocked(const QDateTime& now) const;

    std::mutex m_saveMutex;
    mutable std::mutex m_mutex; // the unit lock
    RecordPlanUnit m_plan;
};
