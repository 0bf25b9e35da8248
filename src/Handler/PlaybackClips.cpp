// Clips of a device playback window: the playback module records the played
// stream into the record folder.

#include "Handler/PlaybackHandle.h"

#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Global/MessageFields.h"
#include "Global/RecordData.h"
#include "Handler/PlayedWindow.h"
#include "Logic/PlaybackMode.h"

#include <cstring>

namespace {

using tarn::playback::Played;
using tarn::playback::playedIn;

Inner_Msg clipRequest(LogicMsgId id, const CPlayWndInfo& record)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Request);
    msg.nParam2 = record.IsTimePlay() ? PlaybackByTime : PlaybackByFile;
    tarn::msg::putPlayId(msg, static_cast<unsigned>(record.GetPlayID()));
    msg.lParam2 = record.GetWndNo();
    return msg;
}

} // namespace

bool CPlaybackHandle::PlaybackStartRecord(int number)
{
    const CPlayWndInfo* record = window(number);
    if (const Played played = playedIn(record); played != Played::Device)
        return played == Played::None;
    Inner_Msg msg = clipRequest(LogicMsgId::StartClip, *record);
    const QByteArray folder = CRecordData::Instance()->recordFolder().toLocal8Bit();
    if (!tarn::msg::putClipFolder(msg, folder.constData()))
        return false;
    send(msg);
    return true;
}

bool CPlaybackHandle::PlaybackStopRecord(int number)
{
    const CPlayWndInfo* record = window(number);
    if (const Played played = playedIn(record); played != Played::Device)
        return played == Played::None;
    Inner_Msg msg = clipRequest(LogicMsgId::StopClip, *record);
    send(msg);
    return true;
}
