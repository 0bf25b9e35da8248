#pragma once

#include "Global/RecordUnit.h"

#include <QList>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarn {
template <typename T> class SingletonSlot;
}

// The settings of local recording, as the user's config.ini and the exported
// record-settings functions give them.
struct RecordStorageSettings {
    static constexpr int kInitialLeaveSpaceMiB = 5000;

    int nLeaveSpace = kInitialLeaveSpaceMiB; // free space to leave on a record disk, MiB
    int nPackageTime = 0;                    // length of one recording file, minutes
    bool bIsCover = false;                   // overwrite the oldest recordings when space runs short
    std::vector<std::string> disks;          // record disks in order, local 8-bit paths
};

// The record settings of the process, with the state that the recording
// supervision derives from them: whether a disk has space and the folder that
// recordings go to. Everything is guarded by one mutex, which the supervision
// may hold for a whole pass through lock().
class CRecordData {
public:
    // The object, created on first call (safe from any thread).
    static CRecordData* Instance();
    static void UnInstance();

    // The fields, reachable while the lock is held.
    class Locked {
    public:
        RecordStorageSettings& settings() { return m_data.m_settings; }
        QString& recordFolder() { return m_data.m_recordFolder; }
        std::unique_lock<std::mutex>& lock() { return m_lock; }

    private:
        friend class CRecordData;
        explicit Locked(CRecordData& data)
            : m_data(data)
            , m_lock(data.m_mutex)
        {
        }
        CRecordData& m_data;
        std::unique_lock<std::mutex> m_lock;
    };

    // Holds the mutex until the returned object goes.
    Locked lock() { return Locked(*this); }

    // Copies and replacements, each under the mutex.
    RecordStorageSettings settings() const;
    void setSettings(RecordStorageSettings settings);

    // The folder recordings go to; empty until the supervision finds a disk.
    QString recordFolder() const;
    void setRecordFolder(const QString& folder);

    // Whether a record disk has space. Written under the mutex by the
    // supervision and read without it, so it is atomic.
    bool isDiskAvailable() const { return m_diskAvailable.load(std::memory_order_acquire); }
    void setDiskAvailable(bool available) { m_diskAvailable.store(available, std::memory_order_release); }

    // ----- Window record plans, under the plan lock -----
    // Units leave the table only at a change of user and are never freed
    // while this object lives, so a pointer handed out stays valid.

    // The plan of a window, or null.
    CRecordUnit* planOf(int window) const;
    // The units in window order: what the recording worker walks.
    std::vector<CRecordUnit*> plans() const;
    // Takes the loaded plans: each loaded window gets a fresh unit.
    void loadPlans(const QList<RecordPlanUnit>& plans);
    // Empties the table (a change of user).
    void clearPlans();
    // Sets a window's plan: an existing unit takes it over and saves it (a
    // change of the day flags alone is neither taken nor saved). A new
    // window gets a unit, and a row only when the plan is enabled: a
    // disabled first plan lives in memory until the next load, and is
    // stored once a later change enables it. False, with the table as it
    // was, when the row could not be written.
    bool setPlan(const RecordPlanUnit& plan);

    // Who starts and stops plan recordings (the live-view handler).
    void setPlanRecorder(PlanRecorder recorder);
    PlanRecorder planRecorder() const;

private:
    friend class tarn::SingletonSlot<CRecordData>;
    CRecordData() = default;
    ~CRecordData() = default;

    mutable std::mutex m_mutex;
    RecordStorageSettings m_settings;
    QString m_recordFolder;
    std::atomic<bool> m_diskAvailable{false};

    mutable std::mutex m_planMutex; // the plan lock
    std::map<int, CRecordUnit*> m_plans;
    std::vector<std::unique_ptr<CRecordUnit>> m_ownedUnits;
    std::mutex m_planWriteMutex; // serialises setPlan; held around SQL
    PlanRecorder m_planRecorder; // guarded by m_planMutex
};
