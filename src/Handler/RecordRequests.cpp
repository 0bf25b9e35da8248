#include "Handler/RecordRequests.h"

#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/MessageFields.h"
#include "Global/RecordData.h"
#include "Logic/RecordingReport.h"

#include <cstring>

namespace tarn::record {

namespace {

void send(Inner_Msg& msg)
{
    if (CAppThread* pump = g_mainDlg.load())
        pump->SendLogicMsg(msg);
}

Inner_Msg request(LogicMsgId id, long deviceId, int channel)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Request);
    msg.lDeviceID = deviceId;
    msg.nParam1 = channel;
    return msg;
}

// The folder goes as local 8-bit text; one that does not fit is not cut,
// since a cut folder names another place.
bool putFolder(Inner_Msg& msg, const QByteArray& folder)
{
    if (folder.isEmpty() || folder.size() >= static_cast<int>(sizeof msg.szData))
        return false;
    std::memcpy(msg.szData, folder.constData(), static_cast<std::size_t>(folder.size()));
    return true;
}

const CPlayWndInfo* playingLiveWindow(int window)
{
    const CPlayWndInfo* info = CGlobalAppData::Instance()->GetPlayWndInfo(window);
    return info && info->GetStatus() == EnumPlayStatus::Playing ? info : nullptr;
}

} // namespace

void startManualRecord(CPlayWndInfo& window, const char* folder)
{
    Inner_Msg msg = request(
        LogicMsgId::StartManualRecord, static_cast<long>(window.GetDeviceID()), window.GetChannel());
    tarn::msg::putRecordWindow(msg, window.GetWndNo());
    const QByteArray given = folder ? QByteArray(folder) : QByteArray();
    if (!putFolder(
            msg, given.isEmpty() ? CDataCenter::Instance()->path(DataPath::Record).toLocal8Bit() : given))
        return;
    window.SetRecord(true);
    send(msg);
}

void stopManualRecord(const CPlayWndInfo& window)
{
    Inner_Msg msg
        = request(LogicMsgId::StopManualRecord, static_cast<long>(window.GetDeviceID()), window.GetChannel());
    tarn::msg::putRecordWindow(msg, window.GetWndNo());
    send(msg);
}

void stopManualRecord(long deviceId, int channel)
{
    Inner_Msg msg = request(LogicMsgId::StopManualRecord, deviceId, channel);
    send(msg);
}

bool startPlanRecord(int window, const char* folder)
{
    const CPlayWndInfo* info = playingLiveWindow(window);
    if (!info || !folder || !*folder)
        return false;
    Inner_Msg msg
        = request(LogicMsgId::StartPlanRecord, static_cast<long>(info->GetDeviceID()), info->GetChannel());
    msg.nParam2 = window;
    if (!putFolder(msg, QByteArray(folder)))
        return false;
    send(msg);
    return true;
}

bool stopPlanRecord(int window)
{
    const CPlayWndInfo* info = playingLiveWindow(window);
    if (!info)
        return false;
    Inner_Msg msg
        = request(LogicMsgId::StopPlanRecord, static_cast<long>(info->GetDeviceID()), info->GetChannel());
    send(msg);
    return true;
}

void stopAllPlanRecords()
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::StopAllPlanRecords, LogicMsgKind::Request);
    send(msg);
}

void installPlanRecorder()
{
    CRecordData::Instance()->setPlanRecorder([](int window, bool start, const QByteArray& folder) {
        if (start)
            startPlanRecord(window, folder.constData());
        else
            stopPlanRecord(window);
    });
}

void registerAlarmRecord(long deviceId, int channel, int alarmType, long start, long end)
{
    Inner_Msg msg = request(LogicMsgId::RegisterAlarmRecord, deviceId, channel);
    msg.nParam2 = alarmType;
    msg.lParam1 = start;
    msg.lParam2 = end;
    send(msg);
}

void startDevAlarmRecord(long deviceId, int channel, int alarmType, long start, long end, int window)
{
    Inner_Msg msg = request(LogicMsgId::StartAlarmRecord, deviceId, channel);
    msg.nParam2 = alarmType;
    msg.nParam3 = window;
    msg.lParam1 = start;
    msg.lParam2 = end;
    send(msg);
}

void stopDevAlarmRecord(long deviceId, int channel, int alarmType, int window)
{
    Inner_Msg msg = request(LogicMsgId::StopAlarmRecord, deviceId, channel);
    msg.nParam2 = alarmType;
    msg.nParam3 = window;
    send(msg);
}

} // namespace tarn::record
