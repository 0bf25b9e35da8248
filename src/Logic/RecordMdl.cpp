/*
 * Supervises local recording with up to three threads of its own. The disk worker is the root:
 * each pass measures the configured disks, publishes the recording folder and availability in
 * CRecordData, and starts the plan worker or the recycling worker when they are needed. The plan
 * worker acts only while a disk is marked available. Stop flag, running flags and recycle list are
 * shared under m_mutex, and one condition variable cuts the pauses of the disk and plan workers
 * short.
 */
#include "Logic/RecordMdl.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Global/RecordData.h"
#include "Global/RecordFolders.h"
#include "Handler/RecordRequests.h"
#include "Logic/DiskSpace.h"
#include "Logic/LogicMdl.h"
#include "Logic/RecordingReport.h"
#include "storage/RecordIndex.h"

#include <QDateTime>

namespace {

using namespace std::chrono_literals;

constexpr auto kDiskPause = 1s;
constexpr auto kNoDiskPause = 5s;
constexpr auto kNoRoomPause = 2s; // between the disk-full passes, each of which tells the host
constexpr auto kPlanTurn = 500ms;
constexpr int kPlanTurns = 4; // plans are checked on the first of every four turns
constexpr int kRecordPlanRight = 9;
const char* const kRecordSubFolder = "Records/Local Records";

} // namespace

CRecordMdl::CRecordMdl(CLogicMdl* parent)
    : CProcessBase(parent, false)
{
    tarn::record::installPlanRecorder();
}

// The workers call into this object, so they are joined while its members still exist; destroying
// a std::thread that is still joinable would also end the program.
CRecordMdl::~CRecordMdl() { stopRecordThread(); }

void CRecordMdl::startRecordThread()
{
    // The user's index is loaded: what a killed process left is indexed
    // before anything can record or recycle.
    tarn::record::indexLeftRecordings();
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
    }
    // Does nothing when the worker already runs, so a second login without a stop in between keeps
    // the same thread.
    start(m_diskWorker, &CRecordMdl::CheckDiskProcess);
}

void CRecordMdl::stopRecordThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The disk worker is joined first because it is the one that starts the other two: once it has
    // ended, neither can be started again behind the joins that follow.
    for (Worker* worker : {&m_diskWorker, &m_planWorker, &m_recycleWorker}) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
}

// Starts a worker unless it runs; one that ended is joined first.
void CRecordMdl::start(Worker& worker, void (CRecordMdl::*run)())
{
    std::unique_lock lock(m_mutex);
    if (worker.running || m_stop)
        return;
    // Claimed under the lock, so of two callers just one goes on to start the thread.
    worker.running = true;
    // Released before the join: a worker takes this mutex as its last step to clear its running
    // flag, and joining it with the mutex held would deadlock.
    lock.unlock();
    if (worker.thread.joinable())
        worker.thread.join();
    worker.thread = std::thread([this, &worker, run] {
        (this->*run)();
        std::lock_guard done(m_mutex);
        worker.running = false;
    });
}

bool CRecordMdl::pause(std::chrono::milliseconds ms)
{
    std::unique_lock lock(m_mutex);
    // True after the full time, false once the stop is raised. The flag is tested before sleeping,
    // so a stop raised between two pauses is not missed.
    return !m_wake.wait_for(lock, ms, [this] { return m_stop; });
}

bool CRecordMdl::GetDiskSpace(unsigned long& mib, const char* path, fs_type kind)
{
    mib = 0;
    const auto space = path ? tarn::record::measureDisk(QString::fromLocal8Bit(path)) : std::nullopt;
    if (!space)
        return false;
    if (kind == FS_TOTAL)
        mib = static_cast<unsigned long>(space->totalMiB);
    else if (kind == FS_AVAILABLE)
        mib = static_cast<unsigned long>(space->availableMiB);
    return true;
}

std::optional<std::int64_t> CRecordMdl::CheckDiskFreeSpace(const QString& path, std::int64_t reserveMiB)
{
    const auto space = tarn::record::measureDisk(path);
    if (!space)
        return std::nullopt;
    return static_cast<std::int64_t>(space->availableMiB) - reserveMiB;
}

QString CRecordMdl::RecordFolderOf(const QString& disk)
{
    return disk.endsWith('/') ? disk + kRecordSubFolder : QStringLiteral("%1/%2").arg(disk, kRecordSubFolder);
}

void CRecordMdl::CheckDiskProcess()
{
    qCDebug(lcLogic) << "CRecordMdl::CheckDiskProcess Start";
    // Each pass chooses its own pause: 5 seconds without configured disks, 1 second when a disk
    // was chosen or room is being made, 2 seconds when the disks are full.
    while (pause(std::chrono::seconds(checkDisks()))) { }
    qCDebug(lcLogic) << "CRecordMdl::CheckDiskProcess End";
}

// Recycling frees at most the indexed recordings on the disk, and never more
// than the disk holds: a disk that would still lack the room without all of
// them is left as it is.
bool CRecordMdl::canGainRoom(
    const QString& disk, const tarn::record::DiskSpace& space, std::int64_t reserveMiB)
{
    constexpr int kKiBToMiB = 10;
    if (static_cast<std::int64_t>(space.totalMiB) - reserveMiB <= kRoomMiB)
        return false;
    // The index counts in KiB; the shift divides by 1024. With 1500 MiB available, 1,048,576 KiB
    // indexed and a reserve of 2000, the gain is 1500 + 1024 - 2000 = 524 MiB, too little, so the
    // disk is not recycled.
    const std::int64_t recycledMiB = CStorageManager::Instance()->indexedKiBUnder(disk) >> kKiBToMiB;
    return static_cast<std::int64_t>(space.availableMiB) + recycledMiB - reserveMiB > kRoomMiB;
}

int CRecordMdl::checkDisks()
{
    CRecordData& data = *CRecordData::Instance();
    const RecordStorageSettings settings = data.settings();
    if (settings.disks.empty()) {
        // Only the first pass after the list became empty stops the recordings; later passes find
        // the flag cleared and just wait. The flag needs no lock because only the disk worker
        // touches it.
        if (std::exchange(m_diskExamined, false)) {
            data.setDiskAvailable(false);
            tarn::record::stopAllPlanRecords();
        }
        return std::chrono::seconds(kNoDiskPause).count();
    }
    QString chosen;
    std::optional<std::int64_t> best;
    QStringList recyclable;
    for (const std::string& entry : settings.disks) {
        const QString disk = QString::fromLocal8Bit(entry.c_str());
        const auto space = tarn::record::measureDisk(disk);
        m_diskExamined = true;
        if (!space)
            continue; // unplugged or mistyped: neither chosen nor recycled
        const std::int64_t room = static_cast<std::int64_t>(space->availableMiB) - settings.nLeaveSpace;
        // The first disk in the configured order wins, not the roomiest. With a reserve of 3000
        // MiB, 5000 available leaves 2000 and is chosen; 4024 leaves exactly 1024 and is not.
        if (room > kRoomMiB) {
            chosen = disk;
            break;
        }
        if (settings.bIsCover && canGainRoom(disk, *space, settings.nLeaveSpace))
            recyclable << disk;
        // Only the sign of this value is used below: it is positive when some measured disk is
        // still above its reserve. Rooms of -200, 300 and -50 leave 300, since a negative room
        // never replaces a positive one.
        if (!best || room > 0 || *best <= 0)
            best = room;
    }
    if (!chosen.isEmpty()) {
        const QString folder = RecordFolderOf(chosen);
        if (folder != data.recordFolder())
            data.setRecordFolder(folder);
        data.setDiskAvailable(true);
        start(m_planWorker, &CRecordMdl::RecordProcess);
        return std::chrono::seconds(kDiskPause).count();
    }
    data.setRecordFolder({});
    const bool recycling = settings.bIsCover && !recyclable.isEmpty();
    if (recycling)
        startRecycling(recyclable);
    // Recordings under way are not stopped and availability stays as it was, because a disk still
    // has space above the reserve while old files are deleted. At or below the reserve the pass
    // falls through and stops them, even though recycling has started.
    if (recycling && best && *best > 0)
        return std::chrono::seconds(kDiskPause).count(); // room is being made
    data.setDiskAvailable(false);
    tarn::record::stopAllPlanRecords();
    notifyDiskFull();
    return std::chrono::seconds(kNoRoomPause).count();
}

void CRecordMdl::notifyDiskFull()
{
    Logic_Msg full = makeLogicMsg(LogicMsgId::RecordDiskFull, LogicMsgKind::Notification,
        LogicModuleId::Monitor, LogicModuleId::Application);
    SendMsg(full, nullptr);
}

void CRecordMdl::startRecycling(const QStringList& disks)
{
    {
        std::lock_guard lock(m_mutex);
        // A recycling pass keeps the list it was started with; a new list is accepted only after
        // it has ended. The block closes before start(), which locks the same mutex.
        if (m_recycleWorker.running)
            return;
        m_recycleDisks = disks;
    }
    start(m_recycleWorker, &CRecordMdl::RemoveProcess);
}

void CRecordMdl::RemoveProcess()
{
    QStringList disks;
    {
        std::lock_guard lock(m_mutex);
        disks = m_recycleDisks;
    }
    // An empty list would let the index delete anywhere.
    if (!disks.isEmpty())
        CStorageManager::Instance()->RemoveFile(disks);
}

void CRecordMdl::RecordProcess()
{
    qCDebug(lcLogic) << "CRecordMdl::RecordProcess Start";
    int turn = 0;
    do {
        // The first check comes at once, the next after four turns of 500 ms, so every 2 seconds.
        // A check that finds no disk available is skipped, not postponed to the next turn.
        if (turn == 0 && CRecordData::Instance()->isDiskAvailable())
            checkPlans();
        turn = (turn + 1) % kPlanTurns;
    } while (pause(kPlanTurn));
    qCDebug(lcLogic) << "CRecordMdl::RecordProcess End";
}

void CRecordMdl::checkPlans()
{
    if (!CDataCenter::Instance()->GetUserRightPower(kRecordPlanRight))
        return;
    // Read once, so that all windows in this pass are judged against the same moment.
    const QDateTime now = tarn::record::recordNow();
    for (CRecordUnit* unit : CRecordData::Instance()->plans())
        unit->checkRecord(now);
}
