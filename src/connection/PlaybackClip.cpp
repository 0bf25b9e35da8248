// Clip recording of a played stream: the playback window's decode channel
// writes what the session feeds it into a file of the camera's folder.

#include "connection/PlaybackSession.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/RecordFolders.h"
#include "connection/RecordFormatVendors.h"
#include "decode/ChannelRecorder.h"
#include "decode/DecodeChannel.h"

#include <QDir>
#include <QFileInfo>

namespace {

using tarn::decode::RecordFormat;

// Unlike a plan recording, a clip never starts under the ".h265" name: the
// channel moves it there when the stream turns out to be H.265.
const char* clipSuffix(int vendor)
{
    if (!tarn::record::followsRecordFormat(vendor))
        return ".h264";
    switch (static_cast<RecordFormat>(CDataCenter::Instance()->getRecordFormat())) {
    case RecordFormat::Avi:
        return ".avi";
    case RecordFormat::Mp4:
        return ".mp4";
    default:
        return ".h264";
    }
}

QString deviceName(const Tarn_DeviceInfo& device)
{
    return QString::fromLocal8Bit(device.Name, static_cast<int>(strnlen(device.Name, sizeof device.Name)));
}

} // namespace

bool CPlaybackSession::StartRecord(int, const char* folder)
{
    const QDateTime startTime = tarn::record::recordNow();
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(m_state.deviceId);
    const QString base = QString::fromLocal8Bit(folder ? folder : "");
    // Without a folder the clip would go to the root of the file system.
    if (!device || base.isEmpty())
        return false;
    const QString where = tarn::record::cameraFolder(base, m_state.channel, deviceName(*device));
    QDir().mkpath(where);
    qCDebug(lcDevice) << "CPlaybackSession::StartRecord  Path" << where;
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    QString name;
    bool result = true; // a recording that runs goes on in its own file
    if (!channel->GetRecordState()) {
        name = tarn::record::claimRecordName(
            where, tarn::record::recordTimeText(startTime) + clipSuffix(device->Vendor));
        result = tarn::record::startInClaim(
            where, name, [&](std::string& path) { return channel->StartRecord1(0, path.data()); });
        if (result) {
            std::lock_guard lock(m_textMutex);
            m_clip = {true, static_cast<unsigned long>(startTime.toSecsSinceEpoch()), 0, name, base, where};
        }
    }
    if (result != m_state.clipRecording) {
        CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STATE, m_state.deviceId,
            m_state.channel, m_state.windowNumber, Tarn_IntToTextArg(result ? 1 : 0), nullptr, 0);
        m_state.clipRecording = result;
    }
    qCDebug(lcDevice) << "CPlaybackSession::StartRecord " << name << (result ? "true" : "false");
    return result;
}

bool CPlaybackSession::StopRecord()
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    m_state.clipRecording = false;
    const unsigned long stop = tarn::record::recordNowSeconds();
    int needH265Name = 0;
    const bool result = channel->StopRecord1(0, &needH265Name);
    {
        std::lock_guard lock(m_textMutex);
        m_clip.on = false;
        m_clip.stop = stop;
        // The channel names the file it wrote, ".h265" when the stream was.
        if (result && !m_clip.fileName.isEmpty())
            m_clip.fileName = QFileInfo(QString::fromLocal8Bit(channel->GetRecordFileName())).fileName();
    }
    if (result)
        CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STOPPED,
            m_state.deviceId, m_state.channel, m_state.windowNumber, Tarn_IntToTextArg(1), nullptr, 0);
    return result;
}

bool CPlaybackSession::GetRecordState()
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    m_state.clipRecording = channel->GetRecordState();
    return m_state.clipRecording;
}

LiveRecordingFile CPlaybackSession::Clip() const
{
    std::lock_guard lock(m_textMutex);
    return m_clip;
}
