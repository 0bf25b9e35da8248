#include "Global/AppThread.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Global/MessageTable.h"
#include "Handler/AlarmHandle.h"
#include "Handler/ConfigureHandle.h"
#include "Handler/DevCtrlHandle.h"
#include "Handler/LiveViewHooks.h"
#include "Handler/MonitorHandle.h"
#include "Handler/MonitorTours.h"
#include "Handler/PlaybackHandle.h"
#include "Handler/RecordAnswers.h"
#include "Logic/DeviceUpgrades.h"
#include "Logic/LogicMdl.h"
#include "Logic/RecordingReport.h"
#include "api/TarnErrors.h"
#include "cloud/QueryThread.h"
#include "connection/SocketInterFace.h"
#include "decode/AudioCollection.h"
#include "decode/DecodeManager.h"

#include <array>
#include <chrono>

std::atomic<CAppThread*> g_mainDlg{nullptr};

namespace {

constexpr std::chrono::milliseconds kIdlePoll{10};

int low32(int64_t value) { return static_cast<int>(static_cast<uint32_t>(value)); }

using NoticeAction = void (*)(CGlobalAppData& app, Inner_Msg& msg);
using AnswerAction = void (*)(Inner_Msg& request, Inner_Msg& ack);

struct NoticeRow {
    PumpNotice notice;
    NoticeAction handle;
};

void deviceControlNotify(CGlobalAppData&, Inner_Msg& m) { CDevCtrlHandle::Instance()->OnLogicMsgNotify(m); }
void liveViewNotify(CGlobalAppData&, Inner_Msg& m) { CMonitorHandle::Instance()->OnLogicMsgNotify(m); }

// What each pump action of the message table does with a notification, in
// the order of PumpNotice. Texts handed to the host point into the pump's
// copy of the message and are valid only during the callback.
constexpr NoticeRow kNoticeRows[] = {
    {PumpNotice::None, [](CGlobalAppData&, Inner_Msg&) {}},
    {PumpNotice::LiveView, &liveViewNotify},
    {PumpNotice::AlarmHandler,
        [](CGlobalAppData&, Inner_Msg& m) { CAlarmHandle::Instance()->PushInnerMsg(m); }},
    {PumpNotice::AlarmToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_ALARM, m.nParam2, m.lDeviceID, m.nParam1, low32(m.lParam1),
                Tarn_IntToTextArg(m.lParam2), nullptr, 0);
        }},
    {PumpNotice::PlaybackStatus,
        [](CGlobalAppData&, Inner_Msg& m) { CPlaybackHandle::Instance()->OnNotifyPlaybackStatus(m); }},
    {PumpNotice::DeviceRow,
        [](CGlobalAppData&, Inner_Msg& m) {
            CDataCenter::Instance()->OnUpdateDevDB(static_cast<long>(m.lDeviceID));
        }},
    {PumpNotice::Configure,
        [](CGlobalAppData&, Inner_Msg& m) { CConfigureHandle::Instance()->OnLogicMsgNotify(m); }},
    {PumpNotice::ConfigSessionEnd,
        [](CGlobalAppData&, Inner_Msg& m) {
            CConfigureHandle::Instance()->clearDeviceConfigSession(static_cast<long>(m.lDeviceID));
        }},
    {PumpNotice::DeviceControl, &deviceControlNotify},
    {PumpNotice::PtzDoneToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_PTZ_DONE, m.lDeviceID, m.nParam1, m.nParam2,
                Tarn_IntToTextArg(m.lParam2), nullptr, 0);
        }},
    {PumpNotice::SoundToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED, m.lDeviceID, m.nParam1, m.nParam2,
                Tarn_IntToTextArg(m.lParam2), nullptr, 0);
        }},
    {PumpNotice::ColourToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_COLOUR_SET, m.lDeviceID, m.nParam1, m.nParam2,
                nullptr, nullptr, 0);
        }},
    {PumpNotice::UpgradeToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS, m.lDeviceID, m.nParam1,
                m.nParam2, Tarn_IntToTextArg(m.nParam3), Tarn_IntToTextArg(m.nParam4),
                static_cast<unsigned long>(m.lParam1));
            if (m.lDeviceID == -1)
                qCDebug(lcCore) << "LOT_Notify_UpdateDeviceUpgradeProgress   lDeviceID = -1";
            // An item of a batch that has ended, well or not, lets the next one start.
            if (m.nParam1 == tarn::configure::kUpgradeBatchItem
                && (m.nParam3 == tarn::configure::kUpgradeEnded
                    || m.nParam3 == tarn::configure::kUpgradeFinished))
                CConfigureHandle::Instance()->nextDeviceUpgrade();
        }},
    {PumpNotice::SubConnectionToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_PREVIEW, TARN_PREVIEW_SUB_CONNECTION_LOST, m.lDeviceID,
                low32(m.lParam1), 0, nullptr, nullptr, 0);
        }},
    {PumpNotice::LogItemToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(
                TARN_MSG_DEVICE, TARN_DEVICE_LOG_ENTRY, m.lDeviceID, 0, m.nParam1, m.szData, nullptr, 0);
        }},
    {PumpNotice::LogPageToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_DEVICE, TARN_DEVICE_LOG_PAGE, m.lDeviceID, m.nParam1, m.nParam2,
                m.szData, nullptr, 0);
        }},
    {PumpNotice::RecordFoundToHost,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(TARN_MSG_DEVICE, TARN_DEVICE_RECORD_FOUND, m.lDeviceID,
                tarn::msg::queryChannelOf(m), m.nResult, m.nResult >= 0 ? m.szData : nullptr, nullptr, 0);
        }},
    {PumpNotice::RecordFinished, [](CGlobalAppData&, Inner_Msg& m) { tarn::record::onRecordFinished(m); }},
    {PumpNotice::RecordDiskFull, [](CGlobalAppData&, Inner_Msg& m) { tarn::record::onRecordDiskFull(m); }},
    {PumpNotice::HostMessage,
        [](CGlobalAppData& app, Inner_Msg& m) {
            app.sendAppMessage(static_cast<tagTarn_MsgType>(m.nParam1), m.nParam2,
                static_cast<long>(m.lDeviceID), m.nParam3, m.nParam4, nullptr, nullptr, 0);
        }},
};

struct AnswerRow {
    PumpAnswer answer;
    AnswerAction handle;
};

// What each pump action of the message table does with the acknowledgement
// of an application request, in the order of PumpAnswer; the first argument
// is the kept request as it was sent.
constexpr AnswerRow kAnswerRows[] = {
    {PumpAnswer::None, [](Inner_Msg&, Inner_Msg&) {}},
    {PumpAnswer::LiveView,
        [](Inner_Msg& request, Inner_Msg& ack) { CMonitorHandle::Instance()->OnLogicMsgAck(request, ack); }},
    {PumpAnswer::ManualRecord, &tarn::record::onManualRecordAnswered},
    {PumpAnswer::Configure,
        [](Inner_Msg& request, Inner_Msg& ack) {
            CConfigureHandle::Instance()->OnLogicMsgAck(request, ack);
        }},
    {PumpAnswer::Playback,
        [](Inner_Msg& request, Inner_Msg& ack) { CPlaybackHandle::Instance()->OnLogicMsgAck(request, ack); }},
};

// Each table is indexed by its action: row i serves action i, and every
// action has its row.
template <typename Row, size_t N, typename Action>
constexpr bool inActionOrder(const Row (&rows)[N], Action Row::*action, Action count)
{
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<size_t>(rows[i].*action) != i)
            return false;
    }
    return N == static_cast<size_t>(count);
}
static_assert(inActionOrder(kNoticeRows, &NoticeRow::notice, PumpNotice::Count));
static_assert(inActionOrder(kAnswerRows, &AnswerRow::answer, PumpAnswer::Count));

struct LifeStep {
    const char* phrase;
    void (*run)();
};

// What the pump's constructor starts before the router, in this order.
const LifeStep kStartOrder[] = {
    // The device connection starts the device SDK, which the modules use.
    {"ISocketInterFace::CreateObject(0, 0)",
        [] { ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own); }},
    {"CDecodeManager::CreateDecodeChannels",
        [] { CDecodeManager::Instance()->CreateDecodeChannels(CDecodeManager::kMaxChannels); }},
    {"record plan window actions", &tarn::handler::installRecordPlanWindowActions},
};

// What the pump's destructor releases, in this order.
const LifeStep kReleaseOrder[] = {
    // A tour and the record plans open and close windows through the router,
    // which goes with the run-time state.
    {"CMonitorTours::UnInstance()", &CMonitorTours::UnInstance},
    {"record plan window actions cleared", &tarn::handler::clearRecordPlanWindowActions},
    // A running record query calls into the playback module and the stores.
    {"QueryThread::Uninstance()", &QueryThread::Uninstance},
    // Its position thread reads the play windows of the run-time state.
    {"CPlaybackHandle::Uninstace()", &CPlaybackHandle::Uninstace},
    // The loader uses the router and the run-time state, so it ends first.
    {"CDataCenter::StopLoader()", &CDataCenter::StopLoader},
    // The alarm handler's thread queues into the run-time state, so it ends
    // before that goes; only the stopped pump creates it.
    {"CAlarmHandle::Uninstance()", &CAlarmHandle::Uninstance},
    {"CConfigureHandle::Uninstance()", &CConfigureHandle::Uninstance},
    {"CGlobalAppData::UnInstance()", &CGlobalAppData::UnInstance},
    {"CMonitorHandle::UnInstance()", &CMonitorHandle::UnInstance},
    // The device-control sessions went with the modules; a capture the host
    // started itself ends here, and with it the capture thread.
    {"CAudioCollection::UnInstance()", &CAudioCollection::UnInstance},
    {"CDecodeManager::UnInstance()", &CDecodeManager::UnInstance},
    {"CDataCenter::UnInstance()", &CDataCenter::UnInstance},
    {"ISocketInterFace::DeleteObject(0, 0)",
        [] { ISocketInterFace::DeleteObject(Tarn_DeviceRecorder, Tarn_Vendor_Own); }},
    {"ISocketInterFace::DeleteObject(0, 5)",
        [] { ISocketInterFace::DeleteObject(Tarn_DeviceRecorder, Tarn_Vendor_Decoder5); }},
};

} // namespace

CAppThread::CAppThread()
{
    for (const auto& step : kStartOrder) {
        qCDebug(lcCore) << step.phrase;
        step.run();
    }
    m_logic = CGlobalAppData::Instance()->GetLogicMdl();
    m_logic->SetLogicCallback(&CAppThread::LogicCallBack, this);
    m_stop = false;
    start(QThread::InheritPriority);
    QueryThread::Instance()->start(QThread::InheritPriority);
}

CAppThread::~CAppThread()
{
    StopMsgThread();
    for (const auto& step : kReleaseOrder) {
        qCDebug(lcCore) << step.phrase << "before";
        step.run();
    }
    qCDebug(lcCore) << "~CAppThread after";
}

int CAppThread::LogicCallBack(Inner_Msg& msg, void* user)
{
    if (user)
        CGlobalAppData::Instance()->PushInnerMsg(msg);
    return 0;
}

int CAppThread::SendLogicMsg(Inner_Msg& msg)
{
    if (msg.nMsgKind == LogicMsgKind::Request)
        CGlobalAppData::Instance()->PushRequestMsg(msg);
    return m_logic->PushAppMsg(msg);
}

void CAppThread::StopMsgThread()
{
    m_stop = true;
    if (QThread::currentThread() == this)
        return;
    CGlobalAppData::Instance()->WakeInnerWaiters();
    wait();
}

void CAppThread::run()
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    while (!m_stop)
        HeartBeat(app);
}

void CAppThread::HeartBeat(CGlobalAppData& app)
{
    Inner_Msg msg;
    if (app.PopFronInnerMsg(msg) == 0)
        DealWithOneMsg(msg);
    else
        app.WaitInnerMsg(kIdlePoll, m_stop);
    endUnanswered(app);
}

int CAppThread::DealWithOneMsg(Inner_Msg& msg)
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    if (msg.nMsgKind == LogicMsgKind::Notification)
        dealWithNotification(app, msg);
    else if (msg.nMsgKind == LogicMsgKind::Acknowledgement)
        dealWithAcknowledgement(app, msg);
    return 0;
}

void CAppThread::dealWithNotification(CGlobalAppData& app, Inner_Msg& msg)
{
    if (const LogicMsgRow* row = findLogicMsgRow(msg.nMsgID))
        kNoticeRows[static_cast<size_t>(row->notice)].handle(app, msg);
}

void CAppThread::dealWithAcknowledgement(CGlobalAppData& app, Inner_Msg& ack)
{
    Inner_Msg request;
    if (app.PopRequestMsg(ack.nSeq, request) == 0)
        answer(request, ack);
}

void CAppThread::answer(Inner_Msg& request, Inner_Msg& ack)
{
    if (const LogicMsgRow* row = findLogicMsgRow(request.nMsgID))
        kAnswerRows[static_cast<size_t>(row->answer)].handle(request, ack);
}

void CAppThread::endUnanswered(CGlobalAppData& app)
{
    for (Inner_Msg& request : app.TakeUnansweredRequests()) {
        qCDebug(lcCore) << "request" << msgIdValue(request.nMsgID) << "seq" << request.nSeq
                        << "unanswered: timed out";
        Inner_Msg ack = request;
        ack.nMsgKind = LogicMsgKind::Acknowledgement;
        ack.nResult = TARN_CLIENT_ERROR_TIMEOUT;
        answer(request, ack);
    }
}
