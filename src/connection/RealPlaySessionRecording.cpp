// The recordings of a live-view session: where each goes, under which name,
// and which recording of the decode channel writes it.
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/RecordFolders.h"
#include "connection/RealPlaySession.h"
#include "connection/RecordFormatVendors.h"
#include "decode/ChannelRecorder.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

using tarn::decode::EncodeMode;
using tarn::decode::RecordFormat;

namespace {

// Each recording of a session has a data recording of its own, so the three
// run at once in their own files.
constexpr int kManualRecord = static_cast<int>(tarn::decode::DataRecord::Manual);
constexpr int kAlarmRecord = static_cast<int>(tarn::decode::DataRecord::Alarm);
constexpr int kPlanRecord = static_cast<int>(tarn::decode::DataRecord::Plan);

// The suffix of a plan recording's file; `h265` when the stream is known to
// be H.265, which the formats that follow the stream name.
const char* planSuffix(int vendor, bool h265 = false)
{
    if (!tarn::record::followsRecordFormat(vendor))
        return ".h264";
    CDataCenter& data = *CDataCenter::Instance();
    switch (static_cast<RecordFormat>(data.getRecordFormat())) {
    case RecordFormat::Avi:
        return h265 ? ".h265" : ".avi";
    case RecordFormat::Mp4:
        return ".mp4";
    case RecordFormat::RawByEncodeMode:
        return data.getEncodeMode() == static_cast<int>(EncodeMode::H265) ? ".h265" : ".h264";
    default:
        return h265 ? ".h265" : ".h264";
    }
}

QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

bool makeFolder(const QString& folder) { return QDir().mkpath(folder); }

void reportPlanState(long device, int channel, int window, Tarn_WindowMsgCode code, bool state)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_WINDOW, code, device, channel, window, Tarn_IntToTextArg(state ? 1 : 0), nullptr, 0);
}

// Starts one recording's file record once the channel took it.
void begin(LiveRecordingFile& file, const QString& folder, const QString& name, unsigned long now)
{
    file.on = true;
    file.folder = folder;
    file.fileName = name;
    file.start = now;
}

// Opens a new file of `file`'s recording in `where` under the one naming
// rule: `wanted` or its first free "-N" form is claimed, and `open` gets its
// local path; a file that does not open gives its claim up and is named in
// `failedPath`. The name taken, empty when the file did not open.
QString openClaimed(LiveRecordingFile& file, const QString& where, const QString& wanted,
    const std::function<bool(char*)>& open)
{
    const QString name = tarn::record::claimRecordName(where, wanted);
    const bool opened
        = tarn::record::startInClaim(where, name, [&](std::string& path) { return open(path.data()); });
    file.failedPath = opened ? QString() : tarn::record::joinPath(where, name.isEmpty() ? wanted : name);
    return opened ? name : QString();
}

} // namespace

void WriteH264(int type, char* data, int length, std::FILE* file)
{
    if (!data || !file || length < 0)
        return;
    const std::int32_t header[3] = {0, type, length};
    // A short write sets the stream's error flag, which is the caller's to read.
    (void)std::fwrite(header, sizeof header, 1, file);
    (void)std::fwrite(data, 1, static_cast<std::size_t>(length), file);
}

bool CRealPlaySession::StartRecord(int, const char* folder)
{
    const unsigned long now = tarn::record::recordNowSeconds();
    const QDateTime startTime = tarn::record::recordNow();
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_deviceId);
    LiveRecordingFile& plan = m_recordings.plan;
    plan.failedPath.clear();
    if (!device)
        return false;
    plan.baseFolder = fromUtf8(folder);
    const QString where
        = tarn::record::cameraFolder(plan.baseFolder, m_channel, QString::fromLocal8Bit(device->Name));
    makeFolder(where);
    qCDebug(lcDevice) << "CRealPlaySession::StartRecord  Path" << where;
    CDecodeChannel* channel = decodeChannel();
    if (!channel)
        return false;
    bool result = false;
    bool started = false;
    QString name;
    if (device->Vendor != Tarn_Vendor_Other && channel->GetRecordState()) {
        result = true; // the channel's recording goes on in its own file
    } else {
        name = openClaimed(plan, where, tarn::record::recordTimeText(startTime) + planSuffix(device->Vendor),
            [&](char* path) {
                return device->Vendor == Tarn_Vendor_Other
                    ? channel->StartRecord(static_cast<int>(m_streamHandle), path, kPlanRecord)
                    : channel->StartRecord1ForNextFiles(0, path);
            });
        started = result = !name.isEmpty();
    }
    if (started)
        begin(plan, where, name, now);
    if (result != m_recordings.planStateReported) {
        reportPlanState(m_deviceId, m_channel, m_windowNumber, TARN_WINDOW_RECORD_STATE, result);
        m_recordings.planStateReported = result;
    }
    qCDebug(lcDevice) << "CRealPlaySession::StartRecord " << name << (result ? "true" : "false");
    return result;
}

bool CRealPlaySession::StopRecord()
{
    qCDebug(lcDevice) << "CRealPlaySession::StopRecord";
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_deviceId);
    CDecodeChannel* channel = decodeChannel();
    if (!channel)
        return false;
    LiveRecordingFile& plan = m_recordings.plan;
    plan.stop = tarn::record::recordNowSeconds();
    bool result = false;
    if (device && device->Vendor == Tarn_Vendor_Other) {
        result = channel->StopRecord(static_cast<int>(m_streamHandle), kPlanRecord);
    } else {
        int needH265Name = 0;
        result = channel->StopRecord1(0, &needH265Name);
        // The channel names the file it wrote, ".h265" when the stream was.
        if (result && !plan.fileName.isEmpty())
            plan.fileName = QFileInfo(QString::fromLocal8Bit(channel->GetRecordFileName())).fileName();
    }
    plan.on = false;
    if (result) {
        m_recordings.planStateReported = false;
        reportPlanState(m_deviceId, m_channel, m_windowNumber, TARN_WINDOW_RECORD_STOPPED, true);
    }
    return result;
}

bool CRealPlaySession::CutPlanRecord()
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_deviceId);
    CDecodeChannel* channel = decodeChannel();
    return device && device->Vendor != Tarn_Vendor_Other && channel && channel->CutRecord1(0);
}

bool CRealPlaySession::PlanRecordWaitsForFile()
{
    CDecodeChannel* channel = decodeChannel();
    return channel && channel->Record1WaitsForFile();
}

bool CRealPlaySession::ContinuePlanRecord()
{
    const unsigned long now = tarn::record::recordNowSeconds();
    const QDateTime startTime = tarn::record::recordNow();
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_deviceId);
    CDecodeChannel* channel = decodeChannel();
    if (!device || !channel)
        return false;
    LiveRecordingFile& plan = m_recordings.plan;
    const QString where
        = tarn::record::cameraFolder(plan.baseFolder, m_channel, QString::fromLocal8Bit(device->Name));
    makeFolder(where);
    const QString name = openClaimed(plan, where,
        tarn::record::recordTimeText(startTime) + planSuffix(device->Vendor, channel->Record1IsH265()),
        [&](char* path) { return channel->ContinueRecord1(0, path); });
    if (name.isEmpty())
        return false;
    begin(plan, where, name, now);
    return true;
}

bool CRealPlaySession::GetRecordState()
{
    CDecodeChannel* channel = decodeChannel();
    const bool recording = channel && channel->GetRecordState();
    m_recordings.planStateReported = recording;
    return recording;
}

char* CRealPlaySession::GetRecordFileName()
{
    CDecodeChannel* channel = decodeChannel();
    return channel ? channel->GetRecordFileName() : nullptr;
}

bool CRealPlaySession::StartLocalRecord(int, const char* folder)
{
    m_recordings.manual.baseFolder = fromUtf8(folder);
    return openLocalRecord([this](CDecodeChannel& channel, char* path) {
        return channel.StartRecord(static_cast<int>(m_streamHandle), path, kManualRecord);
    });
}

bool CRealPlaySession::ContinueLocalRecord()
{
    return openLocalRecord(
        [](CDecodeChannel& channel, char* path) { return channel.ContinueDataRecord(path, kManualRecord); });
}

// Names the manual recording's file by the time and opens it through `open`.
bool CRealPlaySession::openLocalRecord(const std::function<bool(CDecodeChannel&, char*)>& open)
{
    const unsigned long now = tarn::record::recordNowSeconds();
    const QDateTime startTime = tarn::record::recordNow();
    LiveRecordingFile& manual = m_recordings.manual;
    manual.failedPath.clear();
    const QString where = QStringLiteral("%1/%2").arg(manual.baseFolder, QString::number(m_windowNumber + 1));
    makeFolder(where);
    CDecodeChannel* channel = decodeChannel();
    if (!channel)
        return false;
    const QString name
        = openClaimed(manual, where, tarn::record::recordTimeText(startTime) + QStringLiteral(".avi"),
            [&](char* path) { return open(*channel, path); });
    manual.on = !name.isEmpty();
    if (manual.on)
        begin(manual, where, name, now);
    return manual.on;
}

bool CRealPlaySession::CutLocalRecord()
{
    CDecodeChannel* channel = decodeChannel();
    return channel && channel->CutDataRecord(kManualRecord);
}

bool CRealPlaySession::LocalRecordWaitsForFile()
{
    CDecodeChannel* channel = decodeChannel();
    return m_recordings.manual.on && channel && channel->DataRecordWaits(kManualRecord);
}

void CRealPlaySession::StopLocalRecord()
{
    CDecodeChannel* channel = decodeChannel();
    if (!channel)
        return;
    m_recordings.manual.on = false;
    m_recordings.manual.stop = tarn::record::recordNowSeconds();
    channel->StopRecord(static_cast<int>(m_streamHandle), kManualRecord);
}

bool CRealPlaySession::StartDevAlarmRecord(
    int, const char* folder, const char* fileName, long start, long end)
{
    LiveRecordingFile& alarm = m_recordings.alarm;
    alarm.baseFolder = fromUtf8(folder);
    alarm.failedPath.clear();
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_deviceId);
    if (!device)
        return false;
    const QString where
        = tarn::record::cameraFolder(alarm.baseFolder, m_channel, QString::fromLocal8Bit(device->Name));
    makeFolder(where);
    const QString asked = tarn::record::lastPathComponent(fromUtf8(fileName));
    CDecodeChannel* channel = decodeChannel();
    if (!channel || asked.isEmpty())
        return false;
    const QString name = openClaimed(alarm, where, asked, [&](char* path) {
        return channel->StartRecord(static_cast<int>(m_streamHandle), path, kAlarmRecord);
    });
    alarm.on = !name.isEmpty();
    if (alarm.on) {
        begin(alarm, where, name, static_cast<unsigned long>(start));
        m_recordings.alarmStart = start;
        m_recordings.alarmEnd = end;
    }
    return alarm.on;
}

void CRealPlaySession::StopDevAlarmRecord()
{
    CDecodeChannel* channel = decodeChannel();
    if (!channel)
        return;
    m_recordings.alarm.on = false;
    m_recordings.alarm.stop = tarn::record::recordNowSeconds();
    channel->StopRecord(static_cast<int>(m_streamHandle), kAlarmRecord);
}

bool CRealPlaySession::AlarmRecordWaitsForFile()
{
    CDecodeChannel* channel = decodeChannel();
    return m_recordings.alarm.on && channel && channel->DataRecordWaits(kAlarmRecord);
}

bool CRealPlaySession::ContinueDevAlarmRecord()
{
    CDecodeChannel* channel = decodeChannel();
    if (!channel)
        return false;
    LiveRecordingFile& alarm = m_recordings.alarm;
    const unsigned long now = tarn::record::recordNowSeconds();
    const QString stem = QFileInfo(alarm.fileName).completeBaseName();
    const int timeAt = stem.lastIndexOf('_');
    const QString wanted = QStringLiteral("%1_%2.avi")
                               .arg(timeAt < 0 ? stem : stem.left(timeAt),
                                   tarn::record::recordTimeText(tarn::record::recordNow()));
    const QString name = openClaimed(alarm, alarm.folder, wanted,
        [&](char* path) { return channel->ContinueDataRecord(path, kAlarmRecord); });
    if (name.isEmpty())
        return false;
    begin(alarm, alarm.folder, name, now);
    return true;
}

bool CRealPlaySession::RecordFailed(LiveRecordingKind kind)
{
    if (kind == LiveRecordingKind::Plan || !m_recordings.of(kind).on)
        return false;
    CDecodeChannel* channel = decodeChannel();
    return channel
        && channel->DataRecordFailed(kind == LiveRecordingKind::Manual ? kManualRecord : kAlarmRecord);
}
