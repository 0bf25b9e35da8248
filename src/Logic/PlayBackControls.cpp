// The playback module's controls of a running playback.

#include "Logic/PlayBackMdl.h"

#include "Global/GlobalAppData.h"
#include "Global/MessageFields.h"
#include "Global/PlaybackDataCenter.h"
#include "api/TarnErrors.h"
#include "connection/PlaybackSession.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QPoint>

#include <cstring>

namespace {

constexpr int kStepped = -1; // a successful step is acknowledged so; the application reads no result
constexpr int kStepRefused = 1;

struct PlayKey {
    long device = 0;
    int channel = 0;
    bool found = false;
};

// Device and channel of a play record: the series for `fileRecord`, else the time span.
PlayKey keyOf(unsigned playId, bool fileRecord)
{
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    if (fileRecord) {
        if (const auto info = store->GetSerielPlayInfo(playId))
            return {static_cast<long>(info->lDeviceID), info->nChannel, true};
    } else if (const auto info = store->GetTimePlayInfo(playId)) {
        return {static_cast<long>(info->lDeviceID), info->nChannel, true};
    }
    return {};
}

} // namespace

CPlayBackMdl::SessionPtr CPlayBackMdl::controlledSession(unsigned playId, int mode, bool stepModes)
{
    if (stepModes && mode != PlaybackByFile && mode != PlaybackByTime)
        return nullptr;
    const bool fileRecord = mode == PlaybackByFile || mode == DownloadByFile;
    const PlayKey key = keyOf(playId, fileRecord);
    return key.found ? FindPlaybackSession(SessionKey(key.device, key.channel, mode)) : nullptr;
}

int CPlayBackMdl::HandlePauseOrSeek(Logic_Msg& msg)
{
    const unsigned playId = static_cast<unsigned>(msg.nParam1);
    const SessionPtr session = controlledSession(playId, msg.nParam2, false);
    if (!session)
        return TARN_CLIENT_ERROR_PARAM;
    if (msg.nMsgID == LogicMsgId::PausePlayback) {
        if (!session->PausePlayback(false))
            return 1;
        acknowledge(msg, 0);
        return 0;
    }
    const auto position = static_cast<unsigned>(static_cast<std::int32_t>(msg.lParam1));
    const bool restart = tarn::msg::seekRestarts(msg);
    CPlaybackDataCenter* store = CPlaybackDataCenter::Instance();
    bool done = false;
    if (msg.nParam2 == PlaybackByFile || msg.nParam2 == DownloadByFile) {
        if (const auto info = store->GetSerielPlayInfo(playId))
            done = session->SetFileSeekPose(position, info.get(), restart);
    } else if (const auto info = store->GetTimePlayInfo(playId)) {
        done = session->SetTimeSeekPose(position, info.get(), restart);
    }
    if (!done)
        return TARN_CLIENT_ERROR_PARAM;
    recordPlayHandle(session->DecodeChannelNumber(), session->PlayHandle());
    acknowledge(msg, 0);
    return 0;
}

int CPlayBackMdl::HandleStep(Logic_Msg& msg)
{
    const SessionPtr session = controlledSession(tarn::msg::playIdOf(msg), msg.nParam2, true);
    if (!session)
        return TARN_CLIENT_ERROR_PARAM;
    bool stepped = false;
    switch (msg.nMsgID) {
    case LogicMsgId::PlaybackFaster:
        stepped = session->SpeedChange(SPEED_FASTER);
        break;
    case LogicMsgId::PlaybackSlower:
        stepped = session->SpeedChange(SPEED_SLOWER);
        break;
    case LogicMsgId::PlaybackNextFrame:
        stepped = session->NextFrame();
        break;
    default:
        stepped = session->PreFrame();
        break;
    }
    return stepped ? kStepped : kStepRefused;
}

int CPlayBackMdl::HandleLocalFileEnd(Logic_Msg& msg)
{
    CPlayWndInfo* window = CGlobalAppData::Instance()->GetPlaybackWndInfo(msg.nParam1);
    if (window == nullptr || window->GetPlayType() == EnumPlayType::Idle)
        return 0;
    const auto info
        = CPlaybackDataCenter::Instance()->GetSerielPlayInfo(static_cast<unsigned>(window->GetPlayID()));
    if (!info)
        return 0;
    if (info->posCallback)
        info->posCallback(msg.nParam1, -1, 0, info->posUser);
    Series_Play_Info next = *info;
    ++next.nCurIndex;
    CPlaybackDataCenter::Instance()->AddSerielPlayInfo(next.nPlayID, next);
    if (CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(msg.nParam1)) {
        channel->StopSound(0);
        channel->StopPreview(0, true);
        channel->CloseFile(0);
    }
    window->Reset();
    return 0;
}

void CPlayBackMdl::HandleWindowNotify(Logic_Msg& msg)
{
    const auto id = msg.nMsgID;
    if (id != LogicMsgId::PlaybackZoom && id != LogicMsgId::PlaybackSoundOn
        && id != LogicMsgId::PlaybackSoundOff)
        return;
    std::lock_guard lock(m_sessionsMutex);
    const auto it = m_sessions.find(
        SessionKey(static_cast<long>(msg.lDeviceID), msg.nParam1, static_cast<int>(msg.lParam1)));
    if (it == m_sessions.end())
        return;
    CPlaybackSession& session = *it->second;
    if (id == LogicMsgId::PlaybackZoom) {
        const auto [from, to] = tarn::msg::cornersOf(msg);
        session.RegionEnlarge(msg.pBuf1, from, to, msg.nParam2, msg.nParam3, msg.nParam4 != 0);
    } else if (id == LogicMsgId::PlaybackSoundOn) {
        session.OpenSound();
    } else {
        session.CloseSound();
    }
}
