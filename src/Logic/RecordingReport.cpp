#include "Logic/RecordingReport.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Global/RecordFolders.h"
#include "storage/RecordIndex.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace tarn::record {

namespace {

constexpr qint64 kSmallestUsableFile = 3001;
constexpr qint64 kBytesPerKiB = 1024;

IndexKind indexKind(LiveRecordingKind kind)
{
    return kind == LiveRecordingKind::Alarm ? IndexKind::Alarm : IndexKind::Recording;
}

QString textOf(std::string_view bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<int>(bytes.size()));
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
    if (!device || file.fileName.isEmpty())
        return false;
    const QString path = joinPath(file.folder, file.fileName);
    qCDebug(lcLogic) << "CMonitorHandle::OnNotifyLocalRecordStop " << path;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (info.size() < kSmallestUsableFile) {
        QFile::remove(path);
        return false;
    }
    TQ_RECORD_INFO record{};
    record.DevID = device->ID;
    record.Type = static_cast<std::uint8_t>(indexKind(file.kind));
    record.Channel = static_cast<std::uint8_t>(file.channel);
    record.Wnd = static_cast<std::uint8_t>(file.window);
    record.StartTime = file.start;
    record.EndTime = file.stop;
    const QByteArray local = path.toLocal8Bit();
    if (local.size() < static_cast<int>(sizeof record.FilePath))
        std::memcpy(record.FilePath, local.constData(), static_cast<std::size_t>(local.size()));
    record.FileSize = info.size() / kBytesPerKiB;
    std::memcpy(record.Address, device->Address, sizeof record.Address);
    record.Address[sizeof record.Address - 1] = '\0';
    record.Provider = device->Vendor;
    return CStorageManager::Instance()->WriteRecordFile(record, path);
}

} // namespace tarn::record
