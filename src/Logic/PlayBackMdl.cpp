#include "Logic/PlayBackMdl.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/MessageFields.h"
#include "Global/PlaybackDataCenter.h"
#include "api/TarnErrors.h"
#include "connection/PlaybackSession.h"

#include <QString>

#include <cstring>

namespace {

constexpr int kStartedAck = 0;
constexpr int kBusy = 2;
constexpr int kUnknownDevice = 5;
constexpr int kStoppedByHost = -2;
constexpr int kDownloading = 4;
constexpr int kDownloaded = 5;
constexpr int kComplete = 1000;

void sendDownloadEnded(int code, long device, int channel, int outcome, const QString& name)
{
    const QByteArray text = name.toLocal8Bit();
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_WINDOW, code, device, channel, outcome, text.constData(), nullptr, 0);
}

// A download the device would not start still ends for the host, as one
// stopped: the device may have told its progress before its link went.
void sendStartFailed(int code, long device, int channel, const QString& name)
{
    sendDownloadEnded(code, device, channel, kStoppedByHost, name);
}

QString currentPath(const Series_Play_Info& info)
{
    if (info.nCurIndex < 0 || info.nCurIndex >= info.fileList.size())
        return {};
    const TQ_RECORD_INFO& record = info.fileList.at(info.nCurIndex);
    return QString::fromLocal8Bit(
        record.FilePath, static_cast<int>(strnlen(record.FilePath, sizeof record.FilePath)));
}

bool isFileMode(int mode) { return mode == PlaybackByFile || mode == DownloadByFile; }

} // namespace

CPlayBackMdl::CPlayBackMdl(CProcessBase* parent)
    : CProcessBase(parent, false)
    , m_queryLink(std::make_shared<RecordQueryLink>())
{
    m_queryLink->receiver = this;
}

CPlayBackMdl::~CPlayBackMdl()
{
    ClearPlaybackSession();
    std::lock_guard lock(m_queryLink->mutex);
    m_queryLink->receiver = nullptr;
}

std::string CPlayBackMdl::SessionKey(long deviceId, int channel, int mode)
{
    return QStringLiteral("%1:%2:%3").arg(deviceId).arg(channel).arg(mode).toStdString();
}

CPlayBackMdl::SessionPtr CPlayBackMdl::FindPlaybackSession(const std::string& key)
{
    std::lock_guard lock(m_sessionsMutex);
    const auto it = m_sessions.find(key);
    return it == m_sessions.end() ? nullptr : it->second;
}

void CPlayBackMdl::AddPlaybackSession(const std::string& key, SessionPtr session)
{
    std::lock_guard lock(m_sessionsMutex);
    m_sessions[key] = std::move(session);
}

void CPlayBackMdl::DeletePlaybackSession(const std::string& key)
{
    SessionPtr gone;
    {
        std::lock_guard lock(m_sessionsMutex);
        const auto it = m_sessions.find(key);
        if (it == m_sessions.end())
            return;
        gone = std::move(it->second);
        m_sessions.erase(it);
    }
    // Destroyed outside the lock: its heartbeat may be reporting to this module.
    gone.reset();
}

void CPlayBackMdl::ClearPlaybackSession()
{
    std::map<std::string, SessionPtr> sessions;
    {
        std::lock_guard lock(m_sessionsMutex);
        sessions.swap(m_sessions);
    }
    for (auto& [key, session] : sessions) {
        finishClip(*session);
        session->StopPlayback();
        session->StopDownload();
    }
}

CPlayBackMdl::SessionPtr CPlayBackMdl::sessionFor(const std::string& key)
{
    if (SessionPtr session = FindPlaybackSession(key))
        return session;
    auto session = std::make_shared<CPlaybackSession>(this);
    AddPlaybackSession(key, session);
    return session;
}

bool CPlayBackMdl::GetRecordState(long deviceId, int channel, int mode)
{
    std::lock_guard lock(m_sessionsMutex);
    const auto it = m_sessions.find(SessionKey(deviceId, channel, mode));
    return it != m_sessions.end() && it->second->GetRecordState();
}

int CPlayBackMdl::DealWithOneRequest(Logic_Msg& msg)
{
    switch (msg.nMsgID) {
    case LogicMsgId::QueryRecord:
        return HandleQueryRecord(msg);
    case LogicMsgId::StartPlayback:
        return HandleStartPlayback(msg);
    case LogicMsgId::StopPlayback:
        return HandleStopPlayback(msg);
    case LogicMsgId::LocalFileEnd:
        return HandleLocalFileEnd(msg);
    case LogicMsgId::PausePlayback:
    case LogicMsgId::SeekPlayback:
        return HandlePauseOrSeek(msg);
    case LogicMsgId::PlaybackFaster:
    case LogicMsgId::PlaybackSlower:
    case LogicMsgId::PlaybackNextFrame:
    case LogicMsgId::PlaybackPrevFrame:
        return HandleStep(msg);
    case LogicMsgId::StartClip:
        return HandleStartClip(msg);
    case LogicMsgId::StopClip:
        return HandleStopClip(msg);
    case LogicMsgId::Reserved415:
        acknowledge(msg, 0);
        return 0;
    default:
        return -1;
    }
}

int CPlayBackMdl::DealWithOneNotify(Logic_Msg& msg)
{
    HandleWindowNotify(msg);
    return 0;
}

int CPlayBackMdl::DealWithOneResponse(Logic_Msg&, Logic_Msg&) { return -1; }

void CPlayBackMdl::acknowledge(Logic_Msg& msg, int result)
{
    Logic_Msg ack;
    CreateMsgAck(msg, ack, result);
    SendMsg(ack, nullptr);
}

void CPlayBackMdl::recordPlayHandle(int window, long handle)
{
    if (CPlayWndInfo* record = CGlobalAppData::Instance()->GetPlaybackWndInfo(window))
        record->SetPlayHandle(static_cast<unsigned long>(handle));
}

int CPlayBackMdl::HandleStartPlayback(Logic_Msg& msg)
{
    const auto mode = static_cast<PlaybackMode>(msg.nParam2);
    if (isFileMode(mode))
        return startByFile(msg, mode);
    if (mode == PlaybackByTime || mode == DownloadByTime)
        return startByTime(msg, mode);
    return TARN_CLIENT_ERROR_PARAM;
}

int CPlayBackMdl::startByFile(Logic_Msg& msg, PlaybackMode mode)
{
    const auto info = CPlaybackDataCenter::Instance()->GetSerielPlayInfo(static_cast<unsigned>(msg.nParam1));
    if (!info)
        return TARN_CLIENT_ERROR_PARAM;
    const long device = static_cast<long>(info->lDeviceID);
    if (CDataCenter::Instance()->GetDevcInfo(device) == nullptr)
        return kUnknownDevice;
    const bool download = mode == DownloadByFile;
    if (download) {
        const SessionPtr byTime = FindPlaybackSession(SessionKey(device, info->nChannel, DownloadByTime));
        const SessionPtr same = FindPlaybackSession(SessionKey(device, info->nChannel, DownloadByFile));
        // One download of a camera at a time: a second one would restart the
        // running session without stopping it.
        if ((byTime && byTime->IsRunning()) || (same && same->IsRunning())) {
            sendDownloadEnded(TARN_WINDOW_DOWNLOAD_FILE_ENDED, device, info->nChannel,
                TARN_CLIENT_ERROR_PARAM, currentPath(*info));
            return kBusy;
        }
    }
    const SessionPtr session = sessionFor(SessionKey(device, info->nChannel, mode));
    if (session->IsRunning())
        return kBusy;
    const long handle = session->StartPlaybackByFile(
        download, info.get(), msg.lDeviceID != 0, 0, download ? tarn::msg::downloadPathOf(msg) : nullptr);
    if (handle <= 0) {
        if (download)
            sendStartFailed(TARN_WINDOW_DOWNLOAD_FILE_ENDED, device, info->nChannel, currentPath(*info));
        return TARN_CLIENT_ERROR_PARAM;
    }
    recordPlayHandle(info->nWnd, handle);
    // The next file of a series plays at the speed the host chose for the window.
    if (!download)
        if (const CPlayWndInfo* record = CGlobalAppData::Instance()->GetPlaybackWndInfo(info->nWnd))
            session->PlayAtSpeed(record->GetPlaySpeed());
    acknowledge(msg, kStartedAck);
    return 0;
}

int CPlayBackMdl::startByTime(Logic_Msg& msg, PlaybackMode mode)
{
    const auto info = CPlaybackDataCenter::Instance()->GetTimePlayInfo(static_cast<unsigned>(msg.nParam1));
    if (!info)
        return TARN_CLIENT_ERROR_PARAM;
    const long device = static_cast<long>(info->lDeviceID);
    if (CDataCenter::Instance()->GetDevcInfo(device) == nullptr)
        return kUnknownDevice;
    const std::string_view nameText = tarn::msg::downloadNameOf(msg);
    const QString second = QString::fromLocal8Bit(nameText.data(), static_cast<int>(nameText.size()));
    const bool download = mode == DownloadByTime;
    const SessionPtr byFile
        = download ? FindPlaybackSession(SessionKey(device, info->nChannel, DownloadByFile)) : nullptr;
    const SessionPtr session = sessionFor(SessionKey(device, info->nChannel, mode));
    if ((byFile && byFile->IsRunning()) || session->IsRunning()) {
        sendDownloadEnded(
            TARN_WINDOW_DOWNLOAD_TIME_ENDED, device, info->nChannel, TARN_CLIENT_ERROR_PARAM, second);
        return kBusy;
    }
    const QByteArray name = second.toLocal8Bit();
    const long handle = session->StartPlaybackByTime(
        download, info.get(), 0, tarn::msg::downloadPathOf(msg), name.constData());
    if (handle <= 0) {
        if (download)
            sendStartFailed(TARN_WINDOW_DOWNLOAD_TIME_ENDED, device, info->nChannel, second);
        return TARN_CLIENT_ERROR_PARAM;
    }
    recordPlayHandle(info->nWnd, handle);
    acknowledge(msg, kStartedAck);
    return 0;
}

int CPlayBackMdl::HandleStopPlayback(Logic_Msg& msg)
{
    const auto mode = static_cast<PlaybackMode>(msg.nParam2);
    return isFileMode(mode) ? stopByFile(msg, mode) : stopByTime(msg);
}

int CPlayBackMdl::stopByFile(Logic_Msg& msg, PlaybackMode mode)
{
    const auto info = CPlaybackDataCenter::Instance()->GetSerielPlayInfo(static_cast<unsigned>(msg.nParam1));
    if (!info)
        return TARN_CLIENT_ERROR_PARAM;
    const bool download = mode == DownloadByFile;
    const long device = download ? static_cast<long>(info->lDeviceID) : static_cast<long>(msg.lParam3);
    const int channel = download ? info->nChannel : msg.nParam4;
    // A device removed meanwhile still has its session to stop.
    const std::string key = SessionKey(device, channel, mode);
    const SessionPtr session = FindPlaybackSession(key);
    if (!session)
        return TARN_CLIENT_ERROR_PARAM;
    finishClip(*session);
    if (session->StopPlayback() && download)
        sendDownloadEnded(
            TARN_WINDOW_DOWNLOAD_FILE_ENDED, device, channel, kStoppedByHost, currentPath(*info));
    DeletePlaybackSession(key);
    acknowledge(msg, 0);
    return 0;
}

int CPlayBackMdl::stopByTime(Logic_Msg& msg)
{
    const auto info = CPlaybackDataCenter::Instance()->GetTimePlayInfo(static_cast<unsigned>(msg.nParam1));
    if (!info)
        return TARN_CLIENT_ERROR_PARAM;
    const long device = static_cast<long>(info->lDeviceID);
    const bool playback = info->nWnd > 0;
    const std::string key = SessionKey(device, info->nChannel, playback ? PlaybackByTime : DownloadByTime);
    const SessionPtr session = FindPlaybackSession(key);
    if (!session)
        return TARN_CLIENT_ERROR_PARAM;
    if (playback) {
        finishClip(*session);
        session->StopPlayback();
    } else {
        const QString name = session->FileName();
        session->StopDownload();
        session->StopPlayback();
        sendDownloadEnded(TARN_WINDOW_DOWNLOAD_TIME_ENDED, device, info->nChannel, kStoppedByHost, name);
    }
    DeletePlaybackSession(key);
    acknowledge(msg, 0);
    return 0;
}

int CPlayBackMdl::OnRuntimeNotify(EnumPBNotifyType event, CPlaybackSession* session, int value)
{
    if (session == nullptr)
        return 0;
    Logic_Msg msg = makeLogicMsg(LogicMsgId::PlaybackStatus, LogicMsgKind::Notification,
        LogicModuleId::Playback, LogicModuleId::Application);
    msg.nParam1 = event;
    msg.nParam2 = session->PlayType();
    tarn::msg::putPlayId(msg, static_cast<unsigned>(session->PlayId()));
    if (event != PB_NOTIFY_STALLED)
        msg.lParam1 = value;
    if (event == PB_NOTIFY_DOWNLOAD) {
        msg.nParam3 = session->Channel();
        msg.lParam2 = session->DeviceId();
        tarn::msg::putDownloadFiles(msg, session->FileName().toLocal8Bit().constData(),
            session->DownloadPath().toLocal8Bit().constData());
        if (value == kComplete)
            session->SetDownloadStatus(kDownloaded);
        else if (value >= 0 && value < kComplete)
            session->SetDownloadStatus(kDownloading);
    }
    SendMsg(msg, nullptr);
    return 0;
}
