/*
 * Carries a recording's report between the recorder, the application and the storage index. A
 * report is packed into a notification and unpacked again, and a finished file becomes an index
 * row if it is large enough. A recording that begins is noted both in an open row of the index and
 * in a set held in memory; its end removes both. An open row whose path is not in the set was
 * therefore left by an earlier process, and the sweep indexes its file or drops it.
 */
#include "Logic/RecordingReport.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Global/RecordFolders.h"
#include "decode/ChannelRecorder.h"
#include "storage/RecordIndex.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

namespace tarn::record {

namespace {

constexpr qint64 kSmallestUsableFile = 3001;
constexpr qint64 kBytesPerKiB = 1024;

IndexKind indexKind(LiveRecordingKind kind)
{
    // Every kind other than Alarm is indexed as an ordinary recording, so the live kind cannot be
    // recovered from the index kind.
    return kind == LiveRecordingKind::Alarm ? IndexKind::Alarm : IndexKind::Recording;
}

QString textOf(std::string_view bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<int>(bytes.size()));
}

// The paths of the recordings this process has begun and not ended.
std::mutex g_runningMutex;
// Starts empty with the process, which is what lets the sweep tell its own recordings from those
// left behind.
std::set<QString> g_running;

// The file's size when it holds usable video; a smaller one is deleted.
std::optional<qint64> usableSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // Asking for the size has a side effect: a file of 3000 bytes or fewer is deleted here, so
    // this must not be called on a file still being written.
    if (info.size() < kSmallestUsableFile) {
        QFile::remove(path);
        return std::nullopt;
    }
    return info.size();
}

// A begun recording's file, or the ".h265" file an H.265 stream moved it to.
QString leftFile(const QString& noted)
{
    if (QFileInfo::exists(noted))
        return noted;
    // The moved name is returned without testing that it exists; usableSize gives nothing for a
    // missing file.
    const std::string moved = tarn::decode::withH265Suffix(noted.toLocal8Bit().toStdString());
    return QString::fromLocal8Bit(moved.c_str());
}

// The index fields a file's report and its device give.
TQ_RECORD_INFO recordOf(const FinishedRecording& file, const Tarn_DeviceInfo& device)
{
    TQ_RECORD_INFO record{};
    record.DevID = device.ID;
    record.Type = static_cast<std::uint8_t>(indexKind(file.kind));
    record.Channel = static_cast<std::uint8_t>(file.channel);
    record.Wnd = static_cast<std::uint8_t>(file.window);
    record.StartTime = file.start;
    record.EndTime = file.stop;
    record.Provider = device.Vendor;
    return record;
}

// The record's FilePath holds the path only when it fits; a cut path would
// name another file.
void setFilePath(TQ_RECORD_INFO& record, const QString& path)
{
    const QByteArray local = path.toLocal8Bit();
    std::memset(record.FilePath, 0, sizeof record.FilePath);
    // A path as long as the field is left out too, since its closing zero would not fit. The index
    // still gets the full path as a separate argument.
    if (local.size() < static_cast<int>(sizeof record.FilePath))
        std::memcpy(record.FilePath, local.constData(), static_cast<std::size_t>(local.size()));
}

bool isRunning(const QString& path)
{
    std::lock_guard lock(g_runningMutex);
    return g_running.count(path) != 0;
}

} // namespace

Logic_Msg finishedNotification(const FinishedRecording& file)
{
    Logic_Msg msg = makeLogicMsg(LogicMsgId::RecordFinished, LogicMsgKind::Notification,
        LogicModuleId::Monitor, LogicModuleId::Application);
    msg.nParam1 = file.channel;
    msg.nParam2 = static_cast<int>(file.end);
    msg.nParam3 = file.window;
    msg.nParam4 = static_cast<int>(indexKind(file.kind));
    // Both kinds travel: nParam4 holds the index kind, nParam5 the live kind. fromNotification
    // reads nParam5, because the mapping to the index kind loses detail.
    msg.nParam5 = static_cast<int>(file.kind);
    msg.lDeviceID = file.deviceId;
    msg.lParam1 = file.start;
    msg.lParam2 = file.stop;
    // A text that does not fit is left empty rather than cut: a cut path
    // names another file.
    tarn::msg::putRecordFiles(
        msg, file.fileName.toLocal8Bit().constData(), file.folder.toLocal8Bit().constData());
    return msg;
}

FinishedRecording fromNotification(const Inner_Msg& msg)
{
    FinishedRecording file;
    file.deviceId = static_cast<long>(msg.lDeviceID);
    file.channel = msg.nParam1;
    file.end = static_cast<RecordEnd>(msg.nParam2);
    file.window = msg.nParam3;
    file.kind = static_cast<LiveRecordingKind>(msg.nParam5);
    file.start = static_cast<long>(msg.lParam1);
    file.stop = static_cast<long>(msg.lParam2);
    file.fileName = textOf(tarn::msg::recordFileOf(msg));
    file.folder = textOf(tarn::msg::recordFolderOf(msg));
    return file;
}

bool indexRecording(const FinishedRecording& file)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(file.deviceId);
    // Without its device or a file name nothing is indexed, and the file stays on the disk
    // untouched.
    if (!device || file.fileName.isEmpty())
        return false;
    const QString path = joinPath(file.folder, file.fileName);
    qCDebug(lcLogic) << "CMonitorHandle::OnNotifyLocalRecordStop " << path;
    const std::optional<qint64> size = usableSize(path);
    if (!size)
        return false;
    TQ_RECORD_INFO record = recordOf(file, *device);
    setFilePath(record, path);
    // Whole KiB, rounded down: a file of 3001 bytes is stored as 2.
    record.FileSize = *size / kBytesPerKiB;
    std::memcpy(record.Address, device->Address, sizeof record.Address);
    // Ends the text inside the field even when the copied bytes fill it.
    record.Address[sizeof record.Address - 1] = '\0';
    return CStorageManager::Instance()->WriteRecordFile(record, path);
}

QString noteBegun(const FinishedRecording& file)
{
    QString path = joinPath(file.folder, file.fileName);
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(file.deviceId);
    // The empty path tells the caller that nothing was noted; noteEnded ignores it, so it can be
    // passed back unchecked.
    if (file.fileName.isEmpty() || !device)
        return {};
    {
        std::lock_guard lock(g_runningMutex); // before the row: a concurrent sweep must skip it
        g_running.insert(path);
    }
    TQ_RECORD_INFO record = recordOf(file, *device);
    // The end is not known yet, so the open row carries the start in its place; the sweep replaces
    // it if this process never reports the end.
    record.EndTime = file.start;
    CStorageManager::Instance()->noteOpenRecording(record, path);
    return path;
}

void noteEnded(const QString& path)
{
    if (path.isEmpty())
        return;
    // The row goes before the path leaves the set, the reverse of noteBegun. The other way round,
    // a sweep in between would take the row for one left behind.
    CStorageManager::Instance()->forgetOpenRecording(path);
    std::lock_guard lock(g_runningMutex);
    g_running.erase(path);
}

int indexLeftRecordings()
{
    CStorageManager& index = *CStorageManager::Instance();
    int indexed = 0;
    for (const CStorageManager::OpenRecording& left : index.openRecordings()) {
        // The sweep runs again at each start of the record workers, when this process may already
        // be recording; those files are still growing and must keep their rows.
        if (isRunning(left.path))
            continue;
        const QString path = leftFile(left.path);
        if (const std::optional<qint64> size = usableSize(path)) {
            TQ_RECORD_INFO record = left.record;
            const qint64 changed = QFileInfo(path).lastModified().toSecsSinceEpoch();
            // The last change of the file stands in for the unknown end, but never before the
            // start: with a start of 1000, a change at 1600 gives 1600 and one at 940 gives 1000.
            record.EndTime = std::max<qint64>(record.StartTime, changed);
            record.FileSize = *size / kBytesPerKiB;
            setFilePath(record, path);
            indexed += index.WriteRecordFile(record, path) ? 1 : 0;
            qCDebug(lcLogic) << "indexed a recording left unfinished:" << path;
        }
        // Forgotten under the noted path, not the moved one, because that is the name the row was
        // made with. It goes whether or not the file was indexed, so a missing or tiny file is not
        // looked up again.
        index.forgetOpenRecording(left.path);
    }
    return indexed;
}

} // namespace tarn::record
