#include "Logic/LogicMdl.h"

#include "Global/Log.h"
#include "Global/MessageTable.h"
#include "Logic/ConfigureMdl.h"
#include "Logic/DevControlMdl.h"
#include "Logic/LoginDeviceMdl.h"
#include "Logic/MonitorMdl.h"
#include "Logic/PlayBackMdl.h"

#include <utility>

namespace {

struct IdRange {
    uint32_t first;
    uint32_t last;
    LogicModuleId module;
};

// The module of an application message follows from its id alone.
constexpr IdRange kIdRanges[] = {
    {152, 199, LogicModuleId::Monitor},
    {202, 249, LogicModuleId::Login},
    {252, 349, LogicModuleId::Configure},
    {352, 399, LogicModuleId::DevControl},
    {402, 499, LogicModuleId::Playback},
};

constexpr LogicModuleId destinationOf(LogicMsgId id)
{
    const uint32_t value = msgIdValue(id);
    for (const auto& range : kIdRanges) {
        if (value >= range.first && value <= range.last)
            return range.module;
    }
    return LogicModuleId::Router;
}

// Every id lies in the range of the module its row names; an id that only
// the application side reads lies outside every module's range, so that
// nothing the application sends under it reaches a module.
constexpr bool rowsMatchTheRanges()
{
    for (const LogicMsgRow& row : kLogicMsgRows) {
        const LogicModuleId expected
            = row.module == LogicModuleId::Application ? LogicModuleId::Router : row.module;
        if (destinationOf(row.id) != expected)
            return false;
    }
    return true;
}
static_assert(rowsMatchTheRanges(), "a row of the message table names a module its id's range does not pick");

struct ModuleStep {
    LogicModuleId id;
    const char* stopPhrase;
};

// The worker modules in the order they are started, stopped and deleted.
constexpr ModuleStep kModuleOrder[] = {
    {LogicModuleId::Monitor, "m_monitorMdl->StopThread() before"},
    {LogicModuleId::Login, " m_logDevMdl->StopThread before"},
    {LogicModuleId::Configure, "m_cfgMdl->StopThread() before"},
    {LogicModuleId::DevControl, "m_devCtrlMdl->StopThread() before"},
    {LogicModuleId::Playback, "  m_playbackMdl->StopThread() before"},
};
constexpr const char* kStopAllDone = "  m_playbackMdl->StopThread() after";

} // namespace

CLogicMdl::CLogicMdl()
    : CProcessBase(this, true)
    , m_alarmMdl(std::make_unique<CAlarmMdl>())
    , m_recordMdl(std::make_unique<CRecordMdl>(this))
{
    m_modules[slotOf(LogicModuleId::Login)] = std::make_unique<CLoginDeviceMdl>(this);
    m_modules[slotOf(LogicModuleId::Monitor)] = std::make_unique<CMonitorMdl>(this);
    m_modules[slotOf(LogicModuleId::DevControl)] = std::make_unique<CDevControlMdl>(this);
    m_modules[slotOf(LogicModuleId::Playback)] = std::make_unique<CPlayBackMdl>(this);
    m_modules[slotOf(LogicModuleId::Configure)] = std::make_unique<CConfigureMdl>(this);
    for (const auto& step : kModuleOrder) {
        if (auto& module = m_modules[slotOf(step.id)])
            module->StartThread(QThread::InheritPriority);
    }
    StartThread(QThread::InheritPriority);
}

CLogicMdl::~CLogicMdl()
{
    m_recordMdl->stopRecordThread(); // its workers send to the router and the modules
    StopThread(-1);
    StopAllThread();
    // A module still busy after its limit may yet send to another module, so
    // every thread has ended before the first module is deleted.
    JoinThread();
    for (const auto& step : kModuleOrder) {
        if (CProcessBase* module = moduleAt(step.id))
            module->JoinThread();
    }
    for (const auto& step : kModuleOrder)
        m_modules[slotOf(step.id)].reset();
    m_replaced.clear();
    m_alarmMdl.reset();
    m_recordMdl.reset();
}

LogicModuleId CLogicMdl::DestinationOf(LogicMsgId id) { return destinationOf(id); }

bool CLogicMdl::isModuleSlot(LogicModuleId id)
{
    for (const auto& step : kModuleOrder) {
        if (step.id == id)
            return true;
    }
    return false;
}

void CLogicMdl::SetLogicCallback(LogicMsgCallback callback, void* user)
{
    std::lock_guard lock(m_callbackMutex);
    m_callback = callback;
    m_callbackUser = user;
}

int CLogicMdl::PushAppMsg(const Inner_Msg& msg)
{
    Logic_Msg routed;
    static_cast<Inner_Msg&>(routed) = msg;
    routed.nSrcModule = LogicModuleId::Application;
    routed.nDstModule = DestinationOf(msg.nMsgID);
    return PushMsg(routed);
}

void CLogicMdl::StopAllThread()
{
    m_recordMdl->stopRecordThread();
    for (const auto& step : kModuleOrder) {
        qCDebug(lcCore).noquote() << tarn::stampedPhrase(step.stopPhrase);
        if (CProcessBase* module = moduleAt(step.id))
            module->StopThread(-1);
    }
    qCDebug(lcCore).noquote() << tarn::stampedPhrase(kStopAllDone);
}

ILoginQueues* CLogicMdl::loginQueues() { return dynamic_cast<ILoginQueues*>(moduleAt(LogicModuleId::Login)); }

void CLogicMdl::addDeviceToLoginFirst(long deviceId)
{
    if (ILoginQueues* login = loginQueues())
        login->AddDeviceToLoginFirst(deviceId);
}

void CLogicMdl::addDeviceToLoginSecondary(long deviceId)
{
    if (ILoginQueues* login = loginQueues())
        login->AddDeviceToLoginSecondary(deviceId);
}

void CLogicMdl::addDeviceToQueryP2PState(long deviceId)
{
    if (ILoginQueues* login = loginQueues())
        login->AddDeviceToQueryP2PState(deviceId);
}

void CLogicMdl::startCheckAllDevLinkStatus()
{
    if (auto* login = dynamic_cast<CLoginDeviceMdl*>(moduleAt(LogicModuleId::Login)))
        login->StartCheckAllDevLinkStatus();
}

void CLogicMdl::EnableAutoModDevIP(bool on)
{
    if (auto* login = dynamic_cast<CLoginDeviceMdl*>(moduleAt(LogicModuleId::Login)))
        login->EnableAutoModDevIP(on);
}

void CLogicMdl::reconnectDevice(long deviceId)
{
    if (ILoginQueues* login = loginQueues())
        login->ReConnectDevice(deviceId);
}

bool CLogicMdl::AttachModule(LogicModuleId id, std::unique_ptr<CProcessBase> module)
{
    if (!module || !isModuleSlot(id))
        return false;
    std::unique_ptr<CProcessBase> replaced;
    {
        std::lock_guard lock(m_modulesMutex);
        if (m_attached[slotOf(id)])
            return false;
        m_attached[slotOf(id)] = true;
        replaced = std::exchange(m_modules[slotOf(id)], std::move(module));
        m_modules[slotOf(id)]->StartThread(QThread::InheritPriority);
    }
    if (replaced) {
        replaced->JoinThread();
        std::lock_guard lock(m_modulesMutex);
        m_replaced.push_back(std::move(replaced));
    }
    return true;
}

CProcessBase* CLogicMdl::moduleAt(LogicModuleId id)
{
    std::lock_guard lock(m_modulesMutex);
    return m_modules[slotOf(id)].get();
}

bool CLogicMdl::deliver(LogicModuleId id, const Logic_Msg& msg)
{
    CProcessBase* module = moduleAt(id);
    if (!module)
        return false;
    module->PushMsg(msg);
    return true;
}

int CLogicMdl::DispatchMsg(Logic_Msg& msg)
{
    if (msg.nDstModule == LogicModuleId::Application)
        callApplication(msg);
    else if (isModuleSlot(msg.nDstModule)) {
        if (!deliver(msg.nDstModule, msg))
            qCDebug(lcCore) << "no module" << static_cast<uint32_t>(msg.nDstModule) << "for message"
                            << msgIdValue(msg.nMsgID);
    } else
        HandleByKind(msg);
    return 0;
}

void CLogicMdl::callApplication(Logic_Msg& msg)
{
    // Held for the whole call: calls are serialised and never overlap a
    // change of the callback.
    std::lock_guard lock(m_callbackMutex);
    if (m_callback)
        m_callback(msg, m_callbackUser);
}

int CLogicMdl::DealWithOneRequest(Logic_Msg&) { return 0; }

int CLogicMdl::DealWithOneNotify(Logic_Msg& msg)
{
    if (msg.nMsgID != LogicMsgId::DeviceLinkBroken)
        return 0;
    Logic_Msg broken = makeLogicMsg(LogicMsgId::MonitorDeviceLinkBroken, LogicMsgKind::Notification,
        LogicModuleId::Router, LogicModuleId::Monitor);
    broken.lDeviceID = msg.lDeviceID;
    deliver(LogicModuleId::Monitor, broken);
    broken.nMsgID = LogicMsgId::DevControlDeviceLinkBroken;
    broken.nDstModule = LogicModuleId::DevControl;
    deliver(LogicModuleId::DevControl, broken);
    return 0;
}

int CLogicMdl::DealWithOneResponse(Logic_Msg&, Logic_Msg&) { return 0; }
