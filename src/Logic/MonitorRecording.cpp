/*
 * Carries out the recording requests of the live-view module on sessions that module owns, and
 * watches running files from a thread of its own. A request comes in through handle(), finds its
 * session in the module's map, starts or stops a channel recording, and is answered directly or
 * through the returned code. The first successful start of a recording creates the check thread,
 * which walks the session map about once a second to cut, continue or end files. Ended files from
 * both sides pass through report(), which indexes them and sends the notification. The session-map
 * lock guards the sessions and their recording state, while m_checkMutex guards only the stop flag
 * and the waits.
 */
#include "Logic/MonitorRecording.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/RecordData.h"
#include "Global/RecordFolders.h"
#include "Logic/DiskSpace.h"
#include "Logic/MonitorMdl.h"
#include "api/TarnErrors.h"
#include "connection/RealPlaySession.h"
#include "storage/RecordIndex.h"

#include <QCoreApplication>

#include <array>
#include <cstring>
#include <utility>

using tarn::record::FinishedRecording;
using tarn::record::RecordEnd;

namespace {

// Stands in when the configured file length is zero or negative.
constexpr int kDefaultRecordMinutes = 3;
constexpr int kSecondsPerMinute = 60;
constexpr int kEmptyDiskListPauseSeconds = 1;
constexpr int kAlarmOpenPauseSeconds = 2;
// Added to both ends of an alarm's time span, so its length stays the same: 100 to 130 becomes 101
// to 131.
constexpr long kAlarmOpenShiftSeconds = 1;

// The names alarm recordings get by alarm type; translatable.
constexpr std::array<const char*, 9> kAlarmTypeNames{QT_TRANSLATE_NOOP("QThread", "Video Loss"),
    QT_TRANSLATE_NOOP("QThread", "External"), QT_TRANSLATE_NOOP("QThread", "Motion Detect"),
    QT_TRANSLATE_NOOP("QThread", "VideoAnalyse"), QT_TRANSLATE_NOOP("QThread", "Video Blind"),
    QT_TRANSLATE_NOOP("QThread", "Disk  Full"), QT_TRANSLATE_NOOP("QThread", "Disk Error"),
    QT_TRANSLATE_NOOP("QThread", "Blur Check"), QT_TRANSLATE_NOOP("QThread", "Human Detect")};
constexpr const char* kUnnamedAlarm = QT_TRANSLATE_NOOP("QThread", "Alarm");

QString alarmTypeName(int type)
{
    // The bounds test comes before the lookup because the array's operator[] does no check. Type 2
    // gives "Motion Detect", while -1 or 9 gives the general "Alarm", in the current translation.
    const bool named = type >= 0 && type < static_cast<int>(kAlarmTypeNames.size());
    return QCoreApplication::translate("QThread", named ? kAlarmTypeNames[type] : kUnnamedAlarm);
}

// The index's record type of an alarm recording registered by request 162.
std::uint8_t registeredAlarmType(int alarmType)
{
    // Several alarm types share one index type: 2, 3, 4 and 7 to 9 become 2, type 1 stays 1, and
    // the rest, such as 0, 5 and 6, become 0.
    switch (alarmType) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

QByteArray folderOf(const Logic_Msg& msg)
{
    // strnlen stops at the end of the buffer, so a text that fills szData without a terminator is
    // not read past. The QByteArray copies the bytes and adds its own terminator, which lets
    // callers pass constData() as a C string.
    return QByteArray(msg.szData, static_cast<int>(strnlen(msg.szData, sizeof msg.szData)));
}

void sendHost(Tarn_DeviceMsgCode code, long device, int channel, int window)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_DEVICE, code, device, channel, window, nullptr, nullptr, 0);
}

int recordMinutes()
{
    storage_config_t config;
    CDataCenter::Instance()->GetStorageConfig(config);
    // A length of zero would make a file due in every pass of the check, so a value that is not
    // positive is replaced by three minutes.
    return config.nRecordFileMinutes > 0 ? config.nRecordFileMinutes : kDefaultRecordMinutes;
}

// Whether a file started at `start` has run `minutes` at `now`; a start in
// the future (the clock was set back) counts as due.
bool due(unsigned long now, unsigned long start, int minutes)
{
    // With 3 minutes and a start of 1000, the file is due from 1180 on. The subtraction is
    // unsigned: a start 5 seconds ahead of `now` wraps round to a huge number, which passes the
    // test.
    return now - start >= static_cast<unsigned long>(minutes) * kSecondsPerMinute;
}

} // namespace

// No thread runs yet; startCheck() creates it once a recording has begun.
MonitorRecording::MonitorRecording(CMonitorMdl& module)
    : m_module(module)
{
}

MonitorRecording::~MonitorRecording()
{
    {
        // The flag changes under the mutex so that the wake-up cannot fall between a waiter's test
        // of it and its sleep, which would delay the join until the wait timed out.
        std::lock_guard lock(m_checkMutex);
        m_stopping = true;
    }
    m_checkWake.notify_all();
    // After shutdown() the thread is already joined and no longer joinable, so this step is
    // skipped.
    if (m_check.joinable())
        m_check.join();
}

bool MonitorRecording::handles(LogicMsgId id)
{
    // This is a range test, so it depends on the order of the enumerators. An id inside the range
    // that has no case in handle() ends in its default branch as a parameter error.
    return id >= LogicMsgId::StartManualRecord && id <= LogicMsgId::StopAlarmRecord;
}

int MonitorRecording::handle(Logic_Msg& msg)
{
    switch (msg.nMsgID) {
    case LogicMsgId::StartManualRecord:
        return startManual(msg);
    case LogicMsgId::StopManualRecord:
        return stopManual(msg);
    case LogicMsgId::StartPlanRecord:
        return startPlan(msg);
    case LogicMsgId::StopPlanRecord:
        return stopPlan(msg);
    case LogicMsgId::StopAllPlanRecords:
        return stopAllPlans();
    case LogicMsgId::RegisterAlarmRecord:
        return registerAlarm(msg);
    case LogicMsgId::StartAlarmRecord:
        return startAlarm(msg);
    case LogicMsgId::StopAlarmRecord:
        return stopAlarm(msg);
    default:
        return TARN_CLIENT_ERROR_PARAM;
    }
}

CRealPlaySession* MonitorRecording::sessionOf(long deviceId, int channel, int third)
{
    // The lookup takes no lock, so the session-map lock must already be held, and the pointer
    // stays good only until the session is dropped from the map.
    auto found = m_module.m_sessions.find(CMonitorMdl::SessionKey(deviceId, channel, third));
    return found == m_module.m_sessions.end() ? nullptr : found->second.get();
}

// Sends the answer with result 0. Handlers that call this return kAnsweredHere, so that the
// request does not get an automatic answer as well.
void MonitorRecording::acknowledge(const Logic_Msg& request)
{
    Logic_Msg ack;
    CProcessBase::CreateMsgAck(request, ack, 0);
    m_module.SendMsg(ack, nullptr);
}

int MonitorRecording::startManual(const Logic_Msg& msg)
{
    const auto device = static_cast<long>(msg.lDeviceID);
    CRealPlaySession* session = sessionOf(device, msg.nParam1, 0);
    // A second start while a manual recording runs is refused and leaves the running file alone.
    if (!session || session->recordings().manual.on)
        return TARN_CLIENT_ERROR_PARAM;
    const bool started = session->StartLocalRecord(0, folderOf(msg).constData());
    // The camera's manual-record flag follows the outcome, so a failed start writes false. It is
    // set before the answer goes out.
    CDataCenter::Instance()->SetLocalRecord(tarn::record::manualRecordKey(device, msg.nParam1), started);
    if (!started) {
        reportNotStarted(*session, LiveRecordingKind::Manual);
        return TARN_CLIENT_ERROR_PARAM;
    }
    noteBegun(*session, LiveRecordingKind::Manual);
    startCheck();
    acknowledge(msg);
    return CProcessBase::kAnsweredHere;
}

int MonitorRecording::stopManual(const Logic_Msg& msg)
{
    CRealPlaySession* session = sessionOf(static_cast<long>(msg.lDeviceID), msg.nParam1, 0);
    if (!session || !session->recordings().manual.on)
        return TARN_CLIENT_ERROR_PARAM;
    // Finished first: the answer's handler reads whether the camera still
    // records, and the finished notification goes ahead of the answer.
    finish(*session, LiveRecordingKind::Manual, RecordEnd::Stopped);
    acknowledge(msg);
    return CProcessBase::kAnsweredHere;
}

bool MonitorRecording::hasRecordDiskWithRoom()
{
    auto data = CRecordData::Instance()->lock();
    if (data.settings().disks.empty())
        pause(kEmptyDiskListPauseSeconds);
    // A negative reserve counts as zero. The comparison below is strict: with a reserve of 1024
    // MiB, a disk needs more than 1024 MiB available. A disk that cannot be measured is passed
    // over, and one that fits is enough.
    const auto reserve = static_cast<std::uint64_t>(std::max(0, data.settings().nLeaveSpace));
    for (const std::string& disk : data.settings().disks) {
        const auto space = tarn::record::measureDisk(QString::fromLocal8Bit(disk.c_str()));
        if (space && space->availableMiB > reserve)
            return true;
    }
    return false;
}

int MonitorRecording::startPlan(const Logic_Msg& msg)
{
    if (!hasRecordDiskWithRoom())
        return TARN_CLIENT_ERROR_PARAM;
    const auto device = static_cast<long>(msg.lDeviceID);
    const int window = msg.nParam2;
    CRealPlaySession* session = sessionOf(device, msg.nParam1, CMonitorMdl::GetWndType(window));
    if (!session)
        return TARN_CLIENT_ERROR_PARAM;
    if (session->recordings().plan.on) {
        // A plan recording already running for this same window is refused. For another window of
        // the same class, the session is shared, so the old file is finished and the recording
        // starts anew for the new window.
        if (session->m_windowNumber == window)
            return TARN_CLIENT_ERROR_PARAM;
        qCDebug(lcLogic) << "pSession->StopRecord() 0";
        finish(*session, LiveRecordingKind::Plan, RecordEnd::Stopped);
        // Changed only after finish(), because the report takes its window from the session:
        // moving from window 5 to 7, the ended file is still reported for 5.
        session->m_windowNumber = window;
    }
    qCDebug(lcLogic) << "pSession->StartRecord" << session->m_windowNumber << window;
    // Sent before the start is tried, so the host gets this message for a start that then fails,
    // too.
    sendHost(TARN_DEVICE_PLAN_RECORD_STARTING, device, msg.nParam1, window);
    LiveRecordings& recordings = session->recordings();
    if (!session->StartRecord(0, folderOf(msg).constData())) {
        // The plan tries again every two seconds: the host hears it once.
        if (!recordings.planFailureReported && !recordings.plan.failedPath.isEmpty()) {
            reportNotStarted(*session, LiveRecordingKind::Plan);
            recordings.planFailureReported = true;
        }
        return TARN_CLIENT_ERROR_PARAM;
    }
    // A success clears the mark, so that a later failure is told to the host again.
    recordings.planFailureReported = false;
    noteBegun(*session, LiveRecordingKind::Plan);
    startCheck();
    acknowledge(msg);
    return CProcessBase::kAnsweredHere;
}

int MonitorRecording::stopPlan(const Logic_Msg& msg)
{
    const auto device = static_cast<long>(msg.lDeviceID);
    CRealPlaySession* session = sessionOf(device, msg.nParam1, 0);
    if (!session || !session->recordings().plan.on)
        return TARN_CLIENT_ERROR_PARAM;
    qCDebug(lcLogic) << "pSession->StopRecord() 9";
    finish(*session, LiveRecordingKind::Plan, RecordEnd::Stopped);
    sendHost(TARN_DEVICE_PLAN_RECORD_STOPPED, device, msg.nParam1, -1);
    acknowledge(msg);
    return CProcessBase::kAnsweredHere;
}

int MonitorRecording::stopAllPlans()
{
    // finish() leaves the session in the map, so the loop's iterators stay valid.
    for (auto& [key, session] : m_module.m_sessions) {
        if (session->recordings().plan.on) {
            qCDebug(lcLogic) << "pSession->StopRecord() 2";
            finish(*session, LiveRecordingKind::Plan, RecordEnd::Stopped);
        }
    }
    return TARN_CLIENT_OK;
}

int MonitorRecording::registerAlarm(const Logic_Msg& msg)
{
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    CRealPlaySession* session = sessionOf(deviceId, msg.nParam1, 0);
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    // An alarm is registered against the file being written at that moment. With no session, no
    // known device or no recording running, there is nothing to point to and the request ends
    // without an index entry.
    if (!session || !device || !session->GetRecordState())
        return CProcessBase::kAnsweredHere;
    TQ_RECORD_INFO record{};
    record.DevID = deviceId;
    record.Type = registeredAlarmType(msg.nParam2);
    record.Channel = static_cast<std::uint8_t>(msg.nParam1);
    record.StartTime = msg.lParam1;
    record.EndTime = msg.lParam2;
    const char* name = session->GetRecordFileName();
    const std::string path = name ? name : "";
    // The path is copied only if a terminator still fits; the zeroed record supplies that
    // terminator. A longer path leaves FilePath empty rather than cut short, while the full path
    // is still handed to WriteRecordFile below.
    if (path.size() < sizeof record.FilePath)
        std::memcpy(record.FilePath, path.c_str(), path.size());
    record.Provider = device->Vendor;
    CStorageManager::Instance()->WriteRecordFile(record, QString::fromLocal8Bit(path.c_str()));
    return CProcessBase::kAnsweredHere;
}

CRealPlaySession* MonitorRecording::liveSessionIn(long deviceId, int channel, int window)
{
    CRealPlaySession* live = sessionOf(deviceId, channel, CMonitorMdl::GetWndType(window));
    // One session serves a whole window class, so finding it is not enough. If the camera plays in
    // window 5 and window 6 is asked for, the key matches but the window does not, and the result
    // is null.
    return live && live->m_streamHandle != 0 && live->m_windowNumber == window ? live : nullptr;
}

int MonitorRecording::startAlarm(const Logic_Msg& msg)
{
    const auto device = static_cast<long>(msg.lDeviceID);
    const int window = msg.nParam3;
    long start = static_cast<long>(msg.lParam1);
    long end = static_cast<long>(msg.lParam2);
    // A camera that plays in the window records from its live stream: a
    // second stream would feed the window's channel twice.
    CRealPlaySession* live = liveSessionIn(device, msg.nParam1, window);
    const std::string ownKey = CMonitorMdl::AlarmSessionKey(device, msg.nParam1, window);
    const bool own = live == nullptr;
    if (own) {
        live = &m_module.sessionFor(ownKey, device, msg.nParam1, window);
        // An own session that already streams is used as it is, without the wait or the time
        // shift.
        if (live->m_streamHandle == 0) {
            live->OpenVideo(nullptr, window);
            // The caller's session-map lock stays held during this wait, so the session cannot be
            // removed meanwhile. The wait ends early when the module stops.
            pause(kAlarmOpenPauseSeconds); // the stream's first key frame
            start += kAlarmOpenShiftSeconds;
            end += kAlarmOpenShiftSeconds;
        }
    }
    CRealPlaySession& session = *live;
    // One alarm recording per session: a further start is refused and the running file keeps its
    // name and times.
    if (session.recordings().alarm.on)
        return TARN_CLIENT_ERROR_PARAM;
    const QString name = QStringLiteral("%1_%2.avi")
                             .arg(alarmTypeName(msg.nParam2),
                                 tarn::record::recordTimeText(QDateTime::fromSecsSinceEpoch(start)));
    const QByteArray folder = CDataCenter::Instance()->path(DataPath::AlarmRecord).toUtf8();
    const bool started
        = session.StartDevAlarmRecord(0, folder.constData(), name.toUtf8().constData(), start, end);
    if (!started) {
        // Told before the session is closed, since the report reads the tried path and the
        // camera's numbers from it. After closeOwnSession() `session` refers to a destroyed object
        // and must not be used.
        reportNotStarted(session, LiveRecordingKind::Alarm);
        // A stream opened for a recording that did not start is not left running.
        if (own)
            closeOwnSession(m_module.m_sessions.find(ownKey));
        return TARN_CLIENT_ERROR_PARAM;
    }
    noteBegun(session, LiveRecordingKind::Alarm);
    // The check follows the camera's codec into the next file, and ends the
    // recording when its file can no longer be written.
    startCheck();
    return TARN_CLIENT_OK;
}

int MonitorRecording::stopAlarm(const Logic_Msg& msg)
{
    const auto device = static_cast<long>(msg.lDeviceID);
    const int window = msg.nParam3;
    // The own session is looked up first: a live view may have begun to play in the window after
    // the alarm opened its stream, and the recording then still belongs to the own session.
    auto own = m_module.m_sessions.find(CMonitorMdl::AlarmSessionKey(device, msg.nParam1, window));
    if (own != m_module.m_sessions.end() && own->second->recordings().alarm.on) {
        endAlarm(own, RecordEnd::Cut);
        return CProcessBase::kAnsweredHere;
    }
    CRealPlaySession* live = liveSessionIn(device, msg.nParam1, window);
    if (!live || !live->recordings().alarm.on)
        return TARN_CLIENT_ERROR_PARAM;
    // The live view and the window's other recordings go on.
    finish(*live, LiveRecordingKind::Alarm, RecordEnd::Cut);
    return CProcessBase::kAnsweredHere;
}

CMonitorMdl::SessionMap::iterator MonitorRecording::endAlarm(
    CMonitorMdl::SessionMap::iterator at, RecordEnd end)
{
    finish(*at->second, LiveRecordingKind::Alarm, end);
    return leaveAlarmSession(at);
}

CMonitorMdl::SessionMap::iterator MonitorRecording::leaveAlarmSession(CMonitorMdl::SessionMap::iterator at)
{
    // The key alone decides. A live session stays in the map and keeps streaming, whereas an
    // alarm's own session is erased, so callers must go on from the returned iterator and not from
    // `at`.
    return CMonitorMdl::isAlarmSessionKey(at->first) ? closeOwnSession(at) : std::next(at);
}

CMonitorMdl::SessionMap::iterator MonitorRecording::closeOwnSession(CMonitorMdl::SessionMap::iterator at)
{
    CRealPlaySession& session = *at->second;
    // The stream the recording opened for itself ends with it, as a
    // window's close ends a stream: the host hears the window closed.
    Logic_Msg closed = makeLogicMsg(LogicMsgId::AlarmStreamClosed, LogicMsgKind::Notification,
        LogicModuleId::Monitor, LogicModuleId::Application);
    // The message is filled and the stream state read while the session still exists, because
    // dropSession() below destroys it.
    closed.lDeviceID = session.m_deviceId;
    closed.nParam1 = session.m_channel;
    closed.nParam3 = session.m_windowNumber;
    const bool streamed = session.m_streamHandle != 0; // a refused open was told already
    m_module.closeSession(session, nullptr, nullptr);
    // Taken before the entry is erased, which invalidates `at` but no other iterator of the map.
    const auto next = std::next(at);
    m_module.dropSession(at);
    if (streamed)
        m_module.SendMsg(closed, nullptr);
    return next;
}

void MonitorRecording::finishAll(CRealPlaySession& session, RecordEnd end)
{
    const LiveRecordings& recordings = session.recordings();
    if (recordings.manual.on)
        finish(session, LiveRecordingKind::Manual, end);
    if (recordings.plan.on)
        finish(session, LiveRecordingKind::Plan, end);
    // An alarm recording is reported as Cut whatever `end` says, the same as when stopAlarm() ends
    // it.
    if (recordings.alarm.on)
        finish(session, LiveRecordingKind::Alarm, RecordEnd::Cut);
}

// The report of the session's recording of `kind` as it stands.
FinishedRecording MonitorRecording::fileOf(CRealPlaySession& session, LiveRecordingKind kind)
{
    const LiveRecordingFile& recording = session.recordings().of(kind);
    FinishedRecording file;
    file.deviceId = session.m_deviceId;
    file.channel = session.m_channel;
    file.window = session.m_windowNumber;
    file.kind = kind;
    file.fileName = recording.fileName;
    file.folder = recording.folder;
    file.start = static_cast<long>(recording.start);
    file.stop = static_cast<long>(recording.stop);
    return file;
}

void MonitorRecording::noteBegun(CRealPlaySession& session, LiveRecordingKind kind)
{
    // A file is noted once: a path that is already there blocks a second note until ended() takes
    // it out. The recording must be on, so this is called after a successful start.
    LiveRecordingFile& recording = session.recordings().of(kind);
    if (recording.on && recording.notedPath.isEmpty())
        recording.notedPath = tarn::record::noteBegun(fileOf(session, kind));
}

// Stops the writing and nothing more. Callers clear `on` and report the file themselves.
void MonitorRecording::stopChannelRecording(CRealPlaySession& session, LiveRecordingKind kind)
{
    switch (kind) {
    case LiveRecordingKind::Manual:
        session.StopLocalRecord();
        break;
    case LiveRecordingKind::Plan:
        session.StopRecord();
        break;
    case LiveRecordingKind::Alarm:
        session.StopDevAlarmRecord();
        break;
    }
}

MonitorRecording::StoppedFile MonitorRecording::ended(CRealPlaySession& session, LiveRecordingKind kind)
{
    // Copies the file's data now, because the next file of the same kind reuses the same entry and
    // would replace its name and times.
    FinishedRecording file = fileOf(session, kind);
    // An alarm file is reported with the alarm's own time span instead of the times at which the
    // file was written.
    if (kind == LiveRecordingKind::Alarm) {
        file.start = session.recordings().alarmStart;
        file.stop = session.recordings().alarmEnd;
    }
    // Handing the noted path over also empties it, which lets noteBegun() note the next file.
    return {file, std::exchange(session.recordings().of(kind).notedPath, {})};
}

MonitorRecording::StoppedFile MonitorRecording::stop(CRealPlaySession& session, LiveRecordingKind kind)
{
    stopChannelRecording(session, kind);
    // A stop that failed ends the file all the same: it is reported.
    session.recordings().of(kind).on = false;
    return ended(session, kind);
}

void MonitorRecording::report(const StoppedFile& stopped, RecordEnd end)
{
    FinishedRecording file = stopped.file;
    file.end = end;
    // Cut means that the manual recording goes on in another file, so the camera's flag stays set.
    // With the other ends, such as Stopped, Failed or NotContinued, it is cleared.
    if (file.kind == LiveRecordingKind::Manual && end != RecordEnd::Cut)
        CDataCenter::Instance()->SetLocalRecord(
            tarn::record::manualRecordKey(file.deviceId, file.channel), false);
    // The file is indexed before its begun note is ended, and the notification goes last, once
    // both are done.
    tarn::record::indexRecording(file);
    tarn::record::noteEnded(stopped.notedPath);
    Logic_Msg notification = tarn::record::finishedNotification(file);
    m_module.SendMsg(notification, nullptr);
}

void MonitorRecording::finish(CRealPlaySession& session, LiveRecordingKind kind, RecordEnd end)
{
    report(stop(session, kind), end);
}

void MonitorRecording::reportNotStarted(CRealPlaySession& session, LiveRecordingKind kind)
{
    // An empty path means that the start failed before a file was tried, so there is no file to
    // tell about.
    const QString tried = session.recordings().of(kind).failedPath;
    if (tried.isEmpty())
        return;
    FinishedRecording file = fileOf(session, kind);
    // "/a/b/c.avi" splits into the folder "/a/b" and the name "c.avi". Without a slash the index
    // is -1: the folder becomes empty and the whole text is the name.
    const int slash = tried.lastIndexOf('/');
    file.folder = tried.left(std::max(slash, 0));
    file.fileName = tried.mid(slash + 1);
    file.end = RecordEnd::NotStarted;
    Logic_Msg notification = tarn::record::finishedNotification(file);
    m_module.SendMsg(notification, nullptr);
}

void MonitorRecording::cutManual(CRealPlaySession& session)
{
    // Copied out before the stop and the restart, both of which work on the entry it comes from.
    // The next file goes under the same base folder.
    const QByteArray folder = session.recordings().manual.baseFolder.toUtf8();
    const StoppedFile cut = stop(session, LiveRecordingKind::Manual);
    // The next file begins before the last one is told, so that the host
    // hears at once whether the recording goes on.
    const bool goesOn = session.StartLocalRecord(0, folder.constData());
    // NotContinued makes report() clear the camera's manual-record flag; stop() has already turned
    // the recording off.
    report(cut, goesOn ? RecordEnd::Cut : RecordEnd::NotContinued);
    if (goesOn)
        noteBegun(session, LiveRecordingKind::Manual);
}

bool MonitorRecording::continueInNextFile(CRealPlaySession& session, LiveRecordingKind kind)
{
    // The file has ended but the recording was not stopped, so its end time is set here, before
    // ended() copies the data for the report.
    session.recordings().of(kind).stop = tarn::record::recordNowSeconds();
    const StoppedFile last = ended(session, kind);
    const bool next = kind == LiveRecordingKind::Manual ? session.ContinueLocalRecord()
        : kind == LiveRecordingKind::Plan               ? session.ContinuePlanRecord()
                                                        : session.ContinueDevAlarmRecord();
    if (next) {
        report(last, RecordEnd::Cut);
        noteBegun(session, kind);
        return true;
    }
    // The recording cannot go on: it ends with its last file, and the host
    // hears why.
    stopChannelRecording(session, kind);
    session.recordings().of(kind).on = false;
    // `last` is the copy made before the attempt, so the report describes the file that really
    // ended and not the one that could not be made.
    report(last, RecordEnd::NotContinued);
    return false;
}

bool MonitorRecording::isRecording(long deviceId, int channel)
{
    // Takes the session-map lock itself, unlike the request handlers. The mutex is not recursive,
    // so a caller that already holds it must not come here.
    std::lock_guard lock(m_module.m_sessionsMutex);
    CRealPlaySession* session = sessionOf(deviceId, channel, 0);
    return session && session->GetRecordState();
}

void MonitorRecording::pause(int seconds)
{
    std::unique_lock lock(m_checkMutex);
    // Shares its condition with the check loop, so a stop ends both waits. Once m_stopping is set
    // it returns at once, and the predicate also covers spurious wake-ups.
    m_checkWake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stopping; });
}

void MonitorRecording::startCheck()
{
    // The thread stays joinable until it is joined, so repeated starts keep one thread. If it is
    // created again after shutdown(), the loop sees m_stopping and ends without a pass.
    if (m_check.joinable())
        return;
    m_check = std::thread([this] { checkLoop(); });
}

void MonitorRecording::checkLoop()
{
    std::unique_lock lock(m_checkMutex);
    while (!m_stopping) {
        // The mutex must be free during the pass. The pass takes the session-map lock, and a
        // request handler holding that lock may take m_checkMutex in pause(); holding both in
        // opposite orders could deadlock.
        lock.unlock();
        checkPass();
        lock.lock();
        m_checkWake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; });
    }
}

void MonitorRecording::checkPass()
{
    // Applies to manual files; the length of plan files comes from nPackageTime in the record
    // settings.
    const int manualMinutes = recordMinutes();
    std::lock_guard lock(m_module.m_sessionsMutex);
    // Read under the lock that starts run under: a clock read before it
    // could precede a start made while this pass waited, and a start after
    // `now` counts as due, which would cut a file the moment it began.
    const unsigned long now = tarn::record::recordNowSeconds();
    for (auto it = m_module.m_sessions.begin(); it != m_module.m_sessions.end();) {
        CRealPlaySession& session = *it->second;
        LiveRecordings& recordings = session.recordings();
        // Failure is looked at first, then a file that has ended and waits for its successor, and
        // the age last. If CutLocalRecord() accepts, the cut is left to the channel and a later
        // pass finds the recording waiting for its file; if it refuses, cutManual() stops and
        // restarts at once.
        if (session.RecordFailed(LiveRecordingKind::Manual)) {
            finish(session, LiveRecordingKind::Manual, RecordEnd::Failed);
        } else if (session.LocalRecordWaitsForFile()) {
            continueInNextFile(session, LiveRecordingKind::Manual);
        } else if (recordings.manual.on && due(now, recordings.manual.start, manualMinutes)
            && !session.CutLocalRecord()) {
            cutManual(session);
        }
        if (recordings.plan.on && session.PlanRecordWaitsForFile()) {
            continueInNextFile(session, LiveRecordingKind::Plan);
        } else if (recordings.plan.on
            && due(now, recordings.plan.start, CRecordData::Instance()->settings().nPackageTime)
            && !session.CutPlanRecord()) {
            qCDebug(lcLogic) << "pSession->StopRecord() 1";
            // Unlike a manual recording, a plan is not restarted here: its next file needs a new
            // StartPlanRecord request.
            finish(session, LiveRecordingKind::Plan, RecordEnd::Cut);
        }
        // The alarm comes last because its branches may destroy the session; `session` and
        // `recordings` are not to be used after them. When continueInNextFile() fails it has
        // already reported the file, so what remains is to leave the session, not to end the alarm
        // again.
        if (session.RecordFailed(LiveRecordingKind::Alarm))
            it = endAlarm(it, RecordEnd::Failed);
        else if (session.AlarmRecordWaitsForFile() && !continueInNextFile(session, LiveRecordingKind::Alarm))
            it = leaveAlarmSession(it);
        else
            it = std::next(it);
    }
}

void MonitorRecording::shutdown()
{
    {
        std::lock_guard lock(m_checkMutex);
        m_stopping = true;
    }
    m_checkWake.notify_all();
    // Joined before the session-map lock is taken: a pass under way needs that lock to finish, so
    // joining while holding it could wait for ever.
    if (m_check.joinable())
        m_check.join();
    std::lock_guard lock(m_module.m_sessionsMutex);
    // The sessions stay in the map with their streams; just their recordings end here.
    for (auto& [key, session] : m_module.m_sessions)
        finishAll(*session, RecordEnd::Stopped);
}
