#pragma once

// Supervision of local recording. Once the data of a login has been read,
// a disk worker watches the record disks every second: the first disk with
// more than 1,024 MiB available above the reserve gives the recording folder
// "<disk>/Records/Local Records". While no disk has that room and
// overwriting is allowed, a recycling worker deletes the oldest indexed
// recordings of the measured disks that recycling can give the room (whose
// whole size, and whose available space with all the indexed recordings on
// it, are more than 1,024 MiB above the reserve). When no disk has
// room and none is being recycled into room, every recording is stopped and
// the application hears notification 12, every two seconds while it lasts.
// While a folder is available, a plan worker checks every window's weekly
// plan every two seconds. The module receives no messages and runs no
// thread of the module base.
//
// Disks are measured through tarn::record::measureDisk (DiskSpace.h); a
// disk that cannot be measured is passed over and never recycled.

#include "Logic/DiskSpace.h"
#include "Logic/ProcessBase.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

class CLogicMdl;

// The kind of space GetDiskSpace reports.
enum fs_type { FS_TOTAL = 0, FS_AVAILABLE = 1 };

class CRecordMdl : public CProcessBase {
public:
    static constexpr std::int64_t kRoomMiB = 1024; // a chosen disk has more than this above the reserve

    explicit CRecordMdl(CLogicMdl* parent);
    // Stops and joins the three workers.
    ~CRecordMdl() override;

    // Indexes what a killed process left unfinished (indexLeftRecordings),
    // then starts the disk worker unless it runs. Called after each login's
    // data load.
    void startRecordThread();
    // Stops the three workers and waits for them.
    void stopRecordThread();

    // The space of the file system at `path` in MiB: true with `mib` set, or
    // false (and 0) when it cannot be measured. Kind other than the two: 0.
    static bool GetDiskSpace(unsigned long& mib, const char* path, fs_type kind);
    // The MiB available at `path` above `reserveMiB` (negative when below);
    // a disk that cannot be measured gives nothing.
    static std::optional<std::int64_t> CheckDiskFreeSpace(const QString& path, std::int64_t reserveMiB);
    // "<disk>/Records/Local Records", with one "/" between.
    static QString RecordFolderOf(const QString& disk);

private:
    struct Worker {
        std::thread thread;
        bool running = false; // guarded by m_mutex
    };

    void CheckDiskProcess();
    void RecordProcess();
    void RemoveProcess();
    // One disk pass; the pause before the next in seconds.
    int checkDisks();
    static bool canGainRoom(
        const QString& disk, const tarn::record::DiskSpace& space, std::int64_t reserveMiB);
    void checkPlans();
    void start(Worker& worker, void (CRecordMdl::*run)());
    void startRecycling(const QStringList& disks);
    // Waits up to `ms` or until the stop.
    bool pause(std::chrono::milliseconds ms);
    void notifyDiskFull();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_diskExamined = false;
    Worker m_diskWorker;
    Worker m_planWorker;
    Worker m_recycleWorker;
    QStringList m_recycleDisks;
};
