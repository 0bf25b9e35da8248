// Starting and stopping a playback session.

#include "connection/PlaybackSession.h"

#include "Global/Clock.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/RecordFolders.h"
#include "connection/DownloadNames.h"
#include "connection/SocketInterFace.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QDateTime>
#include <QDir>

#include <utility>

namespace {

constexpr unsigned long kPermille = 1000;
constexpr int kLoginByCloud = 2;

// Callers test the result for null and treat that as a failed start.
ISocketInterFace* connectionFor(const Tarn_DeviceInfo& device)
{
    return ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(device.DeviceType), static_cast<tagTarn_DeviceVendor>(device.Vendor));
}

// A device that left the list meanwhile was served by the SDK connection,
// which stops what it started.
ISocketInterFace* stopConnection(long deviceId)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(deviceId);
    return device ? connectionFor(*device)
                  : ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
}

// A device name as part of a file name, made safe as recording names are.
QString fileNamePart(const char* name, std::size_t size)
{
    // The length is bounded because a name that fills its array has no terminating zero.
    const QString folder = tarn::record::cameraFolderName(
        0, QString::fromLocal8Bit(name, static_cast<int>(strnlen(name, size))));
    // Keeps what follows the first underscore, so "a_b_c" gives "b_c". Without an underscore
    // indexOf returns -1 and the whole text is kept.
    return folder.mid(folder.indexOf(QLatin1Char('_')) + 1);
}

// A point `position` permille into [start, end].
long pointInSpan(long start, long end, unsigned long position)
{
    // An empty or reversed span has no inner point, so its start stands for every position.
    if (end <= start || position == 0)
        return start;
    // In a span of 1000 to 5000, position 250 gives 1000 + 4000 * 250 / 1000 = 2000. Position is
    // not clamped here, so a value above 1000 lands past the end.
    return start
        + static_cast<long>(static_cast<float>(end - start) * static_cast<float>(position) / kPermille);
}

// Whether a file comes from a camera with two sensors: a camera's own record
// tells; a recorder asks the camera on the channel.
bool twoSensorCamera(const Tarn_DeviceInfo& device, ISocketInterFace& connection, int channel)
{
    if (!isSdkVendor(device.Vendor))
        return false;
    if (device.DeviceType == Tarn_DeviceCamera)
        return device.SupportGunBallTwoSensorCamera != 0;
    return connection.GetBypassSystemFunctionEn(
               device.LoginID, channel, "OtherFunction", "SupportGunBallTwoSensorCamera")
        != 0;
}

QString recordPath(const TQ_RECORD_INFO& record)
{
    // FilePath may fill its whole array without a terminating zero, hence the bounded length.
    return QString::fromLocal8Bit(
        record.FilePath, static_cast<int>(strnlen(record.FilePath, sizeof record.FilePath)));
}

} // namespace

long CPlaybackSession::Now() { return static_cast<long>(tarn::wallNowSeconds()); }

CPlaybackSession::CPlaybackSession(IPlaybackListener* listener)
    : m_listener(listener)
{
    // The thread uses this object at once, so it starts last, when the members are built. Its
    // passes do nothing until a start stores a play handle.
    StartGetTimerThread();
}

CPlaybackSession::~CPlaybackSession()
{
    // The heartbeat goes first, so that no pass reports while the state is being cleared and the
    // members are destroyed.
    StopGetTimerThread();
    if (m_state.playHandle != 0)
        StopPlayback();
}

QString CPlaybackSession::FileName() const
{
    std::lock_guard lock(m_textMutex);
    return m_fileName;
}

QString CPlaybackSession::DownloadPath() const
{
    std::lock_guard lock(m_textMutex);
    return m_downloadPath;
}

void CPlaybackSession::takeDownloadName(const QString& path)
{
    QString previous;
    {
        std::lock_guard lock(m_textMutex);
        // The swap is done under the lock and the release after it, so releaseName never runs with
        // m_textMutex held.
        previous = std::exchange(m_takenName, path);
    }
    tarn::download::releaseName(previous);
}

bool CPlaybackSession::OpenDownLoadFile(const char* name, bool nameOnly)
{
    // QFile must not be given a new name while it is open.
    if (m_downloadFile.isOpen())
        m_downloadFile.close();
    m_downloadFile.setFileName(name ? QString::fromLocal8Bit(name) : QString());
    return nameOnly || m_downloadFile.open(QIODevice::ReadWrite);
}

void CPlaybackSession::setPaths(const QString& file, const QString& download)
{
    {
        std::lock_guard lock(m_textMutex);
        m_fileName = file;
        m_downloadPath = download;
        // The flag falls under the same lock that stores the path, so a callback that waited for
        // it finds the path already set.
        m_awaitingName = false;
    }
    m_named.notify_all();
}

void CPlaybackSession::waitForDownloadName()
{
    std::unique_lock lock(m_textMutex);
    // The start returns as soon as the device has answered; the bound only
    // keeps a lost return from holding the SDK's thread for good.
    m_named.wait_for(lock, std::chrono::seconds(10), [this] { return !m_awaitingName; });
}

CDecodeChannel* CPlaybackSession::decodeChannel() const
{
    const int number = m_state.decodeChannel;
    // The channel is looked up anew on each call; after clearState the number is -1 and callers
    // get null.
    return number < 0 ? nullptr : CDecodeManager::Instance()->GetDecodeChannel(number);
}

void CPlaybackSession::sendHost(int code)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_WINDOW, code, m_state.deviceId, m_state.channel, m_state.windowNumber, nullptr, nullptr, 0);
}

bool CPlaybackSession::openChannel(CDecodeChannel& channel, void* hwnd, int vendor)
{
    channel.AddHWnd(hwnd);
    return channel.Open(0, vendor, false) && channel.StartPreview(0);
}

// Undoes openChannel after the device refused the stream. The channel is closed before clearState
// forgets its number, and the caller returns 0.
void CPlaybackSession::failStart(CDecodeChannel& channel)
{
    channel.StopPreview(0, true);
    channel.Close(0);
    clearState();
}

long CPlaybackSession::StartPlaybackByFile(
    bool download, Series_Play_Info* info, bool bySpan, unsigned long position, const char* folder)
{
    // Set before anything is started, because the callbacks and the heartbeat choose their path by
    // this flag.
    m_state.download = download;
    m_state.downloadComplete = false;
    // The play types are 0 for a file played, 1 for a span played, 2 for a file downloaded and 3
    // for a span downloaded; a file download sets its 2 when it begins.
    m_state.playType = 0;
    // A copy: the stored record changes under the store's lock while the
    // device calls below block.
    const std::optional<Tarn_DeviceInfo> device
        = info ? CDataCenter::Instance()->DevcInfoCopy(static_cast<long>(info->lDeviceID)) : std::nullopt;
    if (!device)
        return -1;
    m_state.bySpan = bySpan;
    m_state.deviceId = static_cast<long>(info->lDeviceID);
    m_state.channel = info->nChannel;
    m_state.playId = info->nPlayID;
    // An index outside the list, as with an empty one, is a failure (0), not an unknown device
    // (-1).
    if (info->nCurIndex < 0 || info->nCurIndex >= info->fileList.size())
        return 0;
    const TQ_RECORD_INFO record = info->fileList.at(info->nCurIndex);
    const QString target = folder ? QString::fromLocal8Bit(folder) : QString();
    // For a download this holds just the folder; startFileDownload replaces it with the full path.
    setPaths(recordPath(record), target);
    ISocketInterFace* connection = connectionFor(*device);
    if (connection == nullptr)
        return 0;
    if (download)
        return startFileDownload(*device, *connection, record, target);
    m_state.windowNumber = info->nWnd;
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(info->nWnd);
    if (channel == nullptr || !openChannel(*channel, info->hWnd, device->Vendor))
        return 0;
    if (!bySpan)
        return playFile(*device, *connection, *channel, *info, record);
    const long start
        = pointInSpan(static_cast<long>(record.StartTime), static_cast<long>(record.EndTime), position);
    // The number is set before the stream starts, so that its first key frame reaches the channel.
    m_state.decodeChannel = info->nWnd;
    // The span is the whole file, not the part from `start`, so a playback begun at 250 permille
    // reports positions from about 250 onwards.
    m_state.spanStart = static_cast<unsigned long>(record.StartTime);
    m_state.spanEnd = static_cast<unsigned long>(record.EndTime);
    const long handle = connection->PlaybackByTime(device->LoginID, info->nChannel, start,
        static_cast<long>(record.EndTime), &DownPoseCallback, &DataCallback, this, record.nPlayValue,
        info->hWnd);
    if (handle == 0) {
        failStart(*channel);
        return 0;
    }
    // The heartbeat ignores the session until this handle is stored, so a refused start leads to
    // no position reports.
    m_state.playHandle = handle;
    StartGetTimerThread();
    return handle;
}

long CPlaybackSession::playFile(const Tarn_DeviceInfo& device, ISocketInterFace& connection,
    CDecodeChannel& channel, const Series_Play_Info& info, const TQ_RECORD_INFO& record)
{
    // A stream still running is stopped by its old handle before the new one replaces it.
    if (m_state.playHandle != 0)
        connection.StopPlayback(m_state.playHandle, 0, 0);
    m_state.decodeChannel = info.nWnd;
    m_state.spanStart = static_cast<unsigned long>(record.StartTime);
    m_state.spanEnd = static_cast<unsigned long>(record.EndTime);
    // The connection takes a pointer it may write through, so it gets a copy of the const record.
    TQ_RECORD_INFO file = record;
    const long handle = connection.PlaybackByRecordFile(
        device.LoginID, info.nChannel, &file, &DownPoseCallback, &DataCallback, this, info.hWnd);
    if (handle == 0) {
        failStart(channel);
        return 0;
    }
    // The connect type is asked for by play handle, so this can only follow a successful start.
    channel.SetP2PConnectType(device.LoginType == kLoginByCloud
            ? static_cast<int>(connection.GetConnectType(device.ID, handle, 1))
            : 0);
    channel.SetOrgRate(twoSensorCamera(device, connection, info.nChannel));
    const long begin = static_cast<long>(record.StartTime);
    // Only the first file of the list can begin before the wanted time. For a file of 1000 to 5000
    // and a wanted start of 1600, the seek below goes 600 seconds in; a wanted start of 1000 needs
    // no seek.
    const bool inside = info.nCurIndex == 0 && info.lStartTime > begin && info.lStartTime < record.EndTime;
    channel.SetPlayEndCallBack(info.nWnd, &PlayEndCallBack, this);
    // Stored before the seek, because StopPlayback needs it to end the stream when the seek fails.
    m_state.playHandle = handle;
    if (inside && connection.SeekPlayBack(handle, static_cast<long>(info.lStartTime) - begin, 0, 0, 0) == 0) {
        StopPlayback();
        return 0;
    }
    sendHost(TARN_WINDOW_PLAYBACK_STARTED);
    StartGetTimerThread();
    return handle;
}

long CPlaybackSession::startFileDownload(const Tarn_DeviceInfo& device, ISocketInterFace& connection,
    const TQ_RECORD_INFO& record, const QString& folder)
{
    // mkdir makes one level only, so the parent folder must exist. Its result is not used, as it
    // is false for a folder already there too.
    QDir().mkdir(folder);
    // While a download runs no second one is started: the call restarts the stall clock and
    // returns the running handle.
    if (m_state.playHandle == 0) {
        m_state.playType = 2;
        const bool picture = record.bExtendType != 0;
        QString path;
        // The one picture a host looks at in passing is written over each time.
        if (picture && record.nPlayValue != 0) {
            path = folder + QStringLiteral("/Temp.jpg");
        } else {
            const QString stamp
                = QDateTime::fromSecsSinceEpoch(Now()).toString(QStringLiteral("yyyyMMddhhmmss"));
            // Channels count from 0 but are shown from 1: a name part "Gate" on channel 2 gives
            // "Gate_3_" and the 14 digits of the local time.
            const QString stem = QStringLiteral("%1_%2_%3")
                                     .arg(fileNamePart(device.Name, sizeof device.Name))
                                     .arg(record.Channel + 1)
                                     .arg(stamp);
            path = tarn::download::takeName(
                folder, stem, picture ? QStringLiteral(".jpg") : QStringLiteral(".h264"));
            // The session holds the name until another replaces it or the state is cleared.
            // Temp.jpg is not taken this way, since it is meant to be reused.
            takeDownloadName(path);
        }
        // The path is set before the device is asked, so a progress report that arrives early
        // already finds it.
        setPaths(recordPath(record), path);
        TQ_RECORD_INFO file = record;
        // A named variable keeps the bytes alive while the connection reads them through
        // constData.
        const QByteArray local = path.toLocal8Bit();
        const long handle = connection.DownLoadByRecordFile(
            device.LoginID, record.Channel, &file, local.constData(), &DownPoseCallback, this);
        if (handle != 0) {
            m_state.playHandle = handle;
            StartGetTimerThread();
        } else {
            // A refused download gives its name back for later use.
            takeDownloadName(QString());
        }
    }
    // Harmless after a refused start, since the heartbeat does nothing while the handle is 0.
    m_state.progressTime = Now();
    return m_state.playHandle;
}

long CPlaybackSession::StartPlaybackByTime(
    bool download, Time_Play_Info* info, unsigned long position, const char* folder, const char* name)
{
    m_state.download = download;
    // A copy: the stored record changes under the store's lock while the
    // device calls below block.
    const std::optional<Tarn_DeviceInfo> device
        = info ? CDataCenter::Instance()->DevcInfoCopy(static_cast<long>(info->lDeviceID)) : std::nullopt;
    if (!device)
        return -1;
    m_state.playType = 1;
    m_state.deviceId = static_cast<long>(info->lDeviceID);
    m_state.channel = info->nChannel;
    m_state.playId = info->nPlayID;
    setPaths(name ? QString::fromLocal8Bit(name) : QString(), QString());
    ISocketInterFace* connection = connectionFor(*device);
    if (connection == nullptr)
        return 0;
    if (download) {
        m_state.playType = 3;
        QString target = folder ? QString::fromLocal8Bit(folder) : QString();
        target += QLatin1Char('/');
        // Zeroed, so a connection that writes no name leaves an empty one and the path is then
        // just the folder with its slash.
        char written[kDownloadNameBytes] = {};
        const QByteArray local = target.toLocal8Bit();
        {
            std::lock_guard lock(m_textMutex);
            // Raised before the call, because the first report can come from the SDK's thread
            // while DownloadByTime is still running.
            m_awaitingName = true; // until setPaths below
        }
        // The stall clock runs from the start, so a download that never
        // hears from the device is reported too.
        m_state.progressTime = Now();
        const long handle = connection->DownloadByTime(device->LoginID, info->nChannel,
            static_cast<long>(info->lStartTime), static_cast<long>(info->lEndTime), written,
            local.constData(), &DownPoseCallback, nullptr, this);
        const QString path = target
            + QString::fromLocal8Bit(written, static_cast<int>(strnlen(written, sizeof written - 1)));
        // This comes before the handle is tested, so a refused start also lowers the waiting flag;
        // otherwise a callback would wait out its full ten seconds. FileName() has taken and left
        // m_textMutex before setPaths locks it.
        setPaths(FileName(), path);
        qCDebug(lcDevice) << "pInterFace->DownloadByTime path " << path << target << " Result " << handle;
        if (handle == 0)
            return 0;
        // From here the heartbeat watches the stall clock, which has been running since before the
        // device was asked.
        m_state.playHandle = handle;
        StartGetTimerThread();
        return handle;
    }
    m_state.windowNumber = info->nWnd;
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(info->nWnd);
    if (channel == nullptr || !openChannel(*channel, info->hWnd, device->Vendor))
        return 0;
    const long start
        = pointInSpan(static_cast<long>(info->lStartTime), static_cast<long>(info->lEndTime), position);
    qCDebug(lcDevice) << "PlaybackByTime  start "
                      << QDateTime::fromSecsSinceEpoch(start).toString("yyyyMMdd-hhmmss") << " end "
                      << QDateTime::fromSecsSinceEpoch(info->lEndTime).toString("yyyyMMdd-hhmmss");
    // The number is set before the stream starts, so that its first key frame reaches the channel.
    m_state.decodeChannel = info->nWnd;
    // As with a file played by span, positions relate to the whole span asked for, not to the
    // point where playing begins.
    m_state.spanStart = static_cast<unsigned long>(info->lStartTime);
    m_state.spanEnd = static_cast<unsigned long>(info->lEndTime);
    const long handle = connection->PlaybackByTime(device->LoginID, info->nChannel, start,
        static_cast<long>(info->lEndTime), &DownPoseCallback, &DataCallback, this, info->nStreamValue,
        info->hWnd);
    if (handle == 0) {
        failStart(*channel);
        return 0;
    }
    channel->SetP2PConnectType(0);
    // The stored device record alone decides here; unlike playFile, no question goes to the camera
    // on the channel.
    channel->SetOrgRate(device->SupportGunBallTwoSensorCamera != 0);
    // Registered only once the stream runs, so the refused start above has no callback to take
    // back.
    channel->SetPlayEndCallBack(info->nWnd, &PlayEndCallBack, this);
    m_state.playHandle = handle;
    sendHost(TARN_WINDOW_PLAYBACK_STARTED);
    StartGetTimerThread();
    return handle;
}

bool CPlaybackSession::StopPlayback()
{
    bool result = true;
    // The handle and the device number are read first, because clearState below resets both.
    const long handle = m_state.playHandle;
    ISocketInterFace* connection = stopConnection(m_state.deviceId);
    if (handle != 0 && connection != nullptr) {
        if (m_state.download) {
            result = connection->StopDownLoad(handle, 0, 0) != 0;
            m_downloadFile.close();
        } else {
            // The stream is stopped before its decode channel is closed, so the device is not left
            // feeding a closed channel.
            result = connection->StopPlayback(handle, 0, 0) != 0;
            closeChannel(handle);
            // The host hears of the stop only when the device confirmed it.
            if (result)
                sendHost(TARN_WINDOW_PLAYBACK_STOPPED);
        }
    }
    // The state goes even when the device refused, so the handle is lost and the stop cannot be
    // repeated. With nothing running the result is true.
    clearState();
    return result;
}

void CPlaybackSession::closeChannel(long handle)
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return;
    // The end callback is removed first, so that stopping the preview does not report a played-out
    // recording to the listener.
    channel->SetPlayEndCallBack(0, nullptr, nullptr);
    channel->RegionEnlarge(nullptr, {}, {}, 0, 0, false, handle);
    channel->StopPreview(0, true);
    channel->Close(0);
}

void CPlaybackSession::clearState()
{
    takeDownloadName(QString());
    // Each field is atomic by itself but the record is not: another thread can see some fields
    // cleared and others not yet. The handle becomes 0 and the decode channel -1, which turns away
    // the heartbeat and incoming data.
    m_state = {};
}

// Forgets the handle without stopping anything at the device or closing the decode channel; what
// runs has to be stopped beforehand.
void CPlaybackSession::Reset() { clearState(); }

bool CPlaybackSession::StopDownload()
{
    const long handle = m_state.playHandle;
    if (handle == 0)
        return true;
    ISocketInterFace* connection = stopConnection(m_state.deviceId);
    // Without a connection there is nothing to ask, and the download counts as stopped.
    const bool stopped
        = connection == nullptr || connection->StopDownLoad(handle, m_state.deviceId, m_state.channel) != 0;
    // A refused stop keeps the handle and the taken name, so the call can be made again;
    // StopPlayback clears them in either case.
    if (stopped) {
        // Only the handle is reset, which quiets the heartbeat. The rest of the play state, such
        // as the sizes and the play type, can still be read.
        m_state.playHandle = 0;
        m_downloadFile.close();
        takeDownloadName(QString());
    }
    qCDebug(lcDevice) << "_____________StopDownload-- " << handle;
    return stopped;
}
