// The playback module's clip recording: a played device stream recorded into
// a local file, finished, indexed and reported whichever way it ends.

#include "Logic/PlayBackMdl.h"

#include "Global/GlobalAppData.h"
#include "Global/MessageFields.h"
#include "Global/PlaybackDataCenter.h"
#include "Global/RecordData.h"
#include "Logic/RecordMdl.h"
#include "Logic/RecordingReport.h"
#include "api/TarnErrors.h"
#include "connection/PlaybackSession.h"

#include <cstring>
#include <optional>
#include <thread>

namespace {

constexpr auto kDiskListWait = std::chrono::seconds(1);
constexpr int kStoppedOnRequest = -1; // p3 of the host's stop message

struct ClipTarget {
    long device = 0;
    int channel = 0;
    int window = 0;
};

// The camera and window of a clip request: its play record by mode, found by play id.
std::optional<ClipTarget> clipTarget(unsigned playId, int mode)
{
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    if (mode == PlaybackByFile) {
        if (const auto info = store->GetSerielPlayInfo(playId))
            return ClipTarget{static_cast<long>(info->lDeviceID), info->nChannel, info->nWnd};
    } else if (mode == PlaybackByTime) {
        if (const auto info = store->GetTimePlayInfo(playId))
            return ClipTarget{static_cast<long>(info->lDeviceID), info->nChannel, info->nWnd};
    }
    return std::nullopt;
}

// Whether some record disk has more room than the reserve. The clip goes into
// the request's folder all the same; this only keeps clips off full disks.
bool recordDiskHasRoom()
{
    CRecordData& data = *CRecordData::Instance();
    // The record settings may not have been read yet.
    if (data.settings().disks.empty())
        std::this_thread::sleep_for(kDiskListWait);
    const RecordStorageSettings settings = data.settings();
    for (const std::string& disk : settings.disks) {
        unsigned long availableMiB = 0;
        if (CRecordMdl::GetDiskSpace(availableMiB, disk.c_str(), FS_AVAILABLE)
            && static_cast<long long>(availableMiB) > settings.nLeaveSpace)
            return true;
    }
    return false;
}

void sendHost(Tarn_DeviceMsgCode code, const ClipTarget& target, int p3)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_DEVICE, code, target.device, target.channel, p3, nullptr, nullptr, 0);
}

} // namespace

int CPlayBackMdl::HandleStartClip(Logic_Msg& msg)
{
    const std::string_view folderText = tarn::msg::clipFolderOf(msg);
    const QByteArray folder(folderText.data(), static_cast<int>(folderText.size()));
    if (folder.isEmpty() || !recordDiskHasRoom())
        return TARN_CLIENT_ERROR_PARAM;
    const unsigned playId = tarn::msg::playIdOf(msg);
    const std::optional<ClipTarget> target = clipTarget(playId, msg.nParam2);
    const SessionPtr session = target ? controlledSession(playId, msg.nParam2, true) : nullptr;
    if (!session)
        return TARN_CLIENT_ERROR_PARAM;
    // A clip that runs ends as any other: finished, indexed and reported.
    finishClip(*session);
    sendHost(TARN_DEVICE_PLAN_RECORD_STARTING, *target, target->window);
    return session->StartRecord(0, folder.constData()) ? 0 : TARN_CLIENT_ERROR_PARAM;
}

int CPlayBackMdl::HandleStopClip(Logic_Msg& msg)
{
    const unsigned playId = tarn::msg::playIdOf(msg);
    const std::optional<ClipTarget> target = clipTarget(playId, msg.nParam2);
    const SessionPtr session = target ? controlledSession(playId, msg.nParam2, true) : nullptr;
    if (!session || !finishClip(*session))
        return TARN_CLIENT_ERROR_PARAM;
    sendHost(TARN_DEVICE_PLAN_RECORD_STOPPED, *target, kStoppedOnRequest);
    acknowledge(msg, 0);
    return 0;
}

bool CPlayBackMdl::finishClip(CPlaybackSession& session)
{
    if (!session.GetRecordState() || !session.StopRecord())
        return false;
    const LiveRecordingFile clip = session.Clip();
    tarn::record::FinishedRecording file;
    file.deviceId = session.DeviceId();
    file.channel = session.Channel();
    file.window = session.DecodeChannelNumber();
    file.start = static_cast<long>(clip.start);
    file.stop = static_cast<long>(clip.stop);
    file.fileName = clip.fileName;
    file.folder = clip.folder;
    // Indexed here rather than on the application side, which is gone when
    // the module finishes its clips at shutdown.
    tarn::record::indexRecording(file);
    file.folder = clip.baseFolder;
    Logic_Msg ended = tarn::record::finishedNotification(file);
    ended.nMsgID = LogicMsgId::ClipStopped;
    ended.nSrcModule = LogicModuleId::Playback;
    SendMsg(ended, nullptr);
    return true;
}
