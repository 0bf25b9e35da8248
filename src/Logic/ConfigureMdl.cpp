#include "Logic/ConfigureMdl.h"

#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Logic/TransferCallbacks.h"
#include "api/TarnErrors.h"
#include "connection/DeviceConfigSession.h"

#include <QString>

#include <atomic>
#include <iterator>

namespace {

using namespace tarn::configure;
using tarn::configure::handleDeviceLogPage;
using tarn::configure::handleDeviceUpgrade;
using tarn::configure::handleExportDeviceLog;
using tarn::configure::handleGetDeviceConfig;
using tarn::configure::handlePtz;
using tarn::configure::handleSetDeviceConfig;

std::atomic<CConfigureMdl*> g_running{nullptr};

constexpr int kCleared = 1;

// Login answers after which a kept request goes on.
constexpr int kLoggedIn = 1;
constexpr int kLoggedInAlready = 100;

int refuse(CConfigureMdl&, Logic_Msg&) { return TARN_CLIENT_ERROR_PARAM; }

int clearSession(CConfigureMdl& module, Logic_Msg& msg)
{
    module.DeleteSession(QString::number(static_cast<long>(msg.lDeviceID)).toStdString());
    return kCleared;
}

struct RequestRow {
    LogicMsgId first;
    LogicMsgId last;
    int (*handle)(CConfigureMdl& module, Logic_Msg& msg);
};

// Requests by id; an id no row lists is refused. Rows must not overlap.
constexpr RequestRow kRequests[] = {
    {LogicMsgId::PtzSetPreset, LogicMsgId::PtzGoToPreset, handlePtz},
    {LogicMsgId::PtzQueryPresets, LogicMsgId::PtzQueryPresets, refuse},
    {LogicMsgId::PtzAddTourPoint, LogicMsgId::PtzTour, handlePtz},
    {LogicMsgId::GetConfig, LogicMsgId::GetConfig, handleGetDeviceConfig},
    {LogicMsgId::SetConfig, LogicMsgId::SetConfig, handleSetDeviceConfig},
    {LogicMsgId::GetBitRate, LogicMsgId::GetBitRateFrameChanged, handleGetDeviceConfig},
    {LogicMsgId::GetChannelNames, LogicMsgId::GetChannelNames, handleGetChannelNames},
    {LogicMsgId::GetDecoderStatus, LogicMsgId::GetDecoderStatus, handleGetDecoderStatus},
    {LogicMsgId::GetOemStatus, LogicMsgId::GetOemStatus, handleGetOemStatus},
    {LogicMsgId::GetByFunction, LogicMsgId::GetByFunction, handleGetByFunction},
    {LogicMsgId::SetByFunction, LogicMsgId::SetByFunction, handleSetByFunction},
    {LogicMsgId::Upgrade, LogicMsgId::Upgrade, handleDeviceUpgrade},
    {LogicMsgId::SetFishEye, LogicMsgId::SetFishEye, handleSetFishEye},
    {LogicMsgId::ClearSession, LogicMsgId::ClearSession, clearSession},
    {LogicMsgId::ReadDeviceLog, LogicMsgId::ReadDeviceLog, handleDeviceLogPage},
    {LogicMsgId::ExportDeviceLog, LogicMsgId::ExportDeviceLog, handleExportDeviceLog},
    {LogicMsgId::CacheChannelNames, LogicMsgId::CacheChannelNames, handleCacheChannelNames},
    {LogicMsgId::GetDigitalTour, LogicMsgId::SetDigitalTour, handleDigitalTour},
    {LogicMsgId::GetScreenDivision, LogicMsgId::GetScreenDivision, handleGetScreenDivision},
    {LogicMsgId::EncodeCheck, LogicMsgId::EncodeCheck, handleEncodeCheck},
};

const RequestRow* findRequest(LogicMsgId id)
{
    const auto value = static_cast<uint32_t>(id);
    for (const RequestRow& row : kRequests) {
        if (value >= static_cast<uint32_t>(row.first) && value <= static_cast<uint32_t>(row.last))
            return &row;
    }
    return nullptr;
}

// Requests that may wait for a login and are carried out again after it.
bool resumable(LogicMsgId id) { return id == LogicMsgId::PtzTour || id == LogicMsgId::EncodeCheck; }

} // namespace

CConfigureMdl::CConfigureMdl(CProcessBase* parent)
    : CProcessBase(parent, false)
{
    // The first module is the running one; another (a tool's) does not take its place.
    CConfigureMdl* none = nullptr;
    if (g_running.compare_exchange_strong(none, this))
        TransferReceiver::instance().open(parent);
}

CConfigureMdl::~CConfigureMdl()
{
    CConfigureMdl* self = this;
    if (g_running.compare_exchange_strong(self, nullptr))
        TransferReceiver::instance().close();
    ClearRealSession();
}

CConfigureMdl* CConfigureMdl::running() { return g_running.load(); }

void CConfigureMdl::StopThread(int limitMs)
{
    {
        std::lock_guard lock(m_pauseMutex);
        m_stopping = true;
    }
    m_pauseEnd.notify_all();
    m_digitalStatus.stop();
    CProcessBase::StopThread(limitMs);
}

int CConfigureMdl::GetFishEyeMode(long deviceId, int, int* mode) { return fishEyeMode(deviceId, mode); }

void CConfigureMdl::GetDevDigitalStatusThread(void* module)
{
    if (module != nullptr)
        static_cast<CConfigureMdl*>(module)->digitalStatus().start();
}

tarTarn_ChannelNames* CConfigureMdl::decoderNames(long deviceId)
{
    auto& names = m_decoderNames[deviceId];
    if (!names)
        names = std::make_unique<tarTarn_ChannelNames>();
    *names = {};
    return names.get();
}

void CConfigureMdl::pause(std::chrono::milliseconds length)
{
    std::unique_lock lock(m_pauseMutex);
    m_pauseEnd.wait_for(lock, length, [this] { return m_stopping; });
}

int CConfigureMdl::DealWithOneRequest(Logic_Msg& msg)
{
    const RequestRow* row = findRequest(msg.nMsgID);
    return row != nullptr ? row->handle(*this, msg) : TARN_CLIENT_ERROR_PARAM;
}

int CConfigureMdl::DealWithOneNotify(Logic_Msg& msg)
{
    return msg.nMsgID == LogicMsgId::DeviceSearch ? runDeviceSearch(*this) : TARN_CLIENT_ERROR_PARAM;
}

int CConfigureMdl::DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request)
{
    Logic_Msg kept;
    if (PopOriginalMsg(tarn::msg::stashKeyOf(request), kept) != 0)
        return -1;
    if (ack.nMsgID == LogicMsgId::LoginDevice)
        resumeAfterLogin(ack, kept);
    return 0;
}

void CConfigureMdl::resumeAfterLogin(const Logic_Msg& answer, Logic_Msg& kept)
{
    if (answer.nResult != kLoggedIn && answer.nResult != kLoggedInAlready) {
        acknowledge(kept, TARN_CLIENT_ERROR_PARAM);
        return;
    }
    if (!resumable(kept.nMsgID))
        return;
    // One try: a device that is still not online now is a failure, not a
    // second wait.
    m_resuming = true;
    const int result = DealWithOneRequest(kept);
    m_resuming = false;
    if (result != 0)
        acknowledge(kept, result);
}

int CConfigureMdl::waitForLogin(const Logic_Msg& request)
{
    if (m_resuming)
        return TARN_CLIENT_ERROR_PARAM;
    Logic_Msg login = request;
    login.nMsgID = LogicMsgId::LoginDevice;
    login.nMsgKind = LogicMsgKind::Request;
    login.nSrcModule = LogicModuleId::Configure;
    login.nDstModule = LogicModuleId::Login;
    tarn::msg::putStashKey(login, PushOriginalMsg(request));
    SendMsg(login, nullptr);
    return 0;
}

Logic_Msg CConfigureMdl::notification(LogicMsgId id, long deviceId) const
{
    Logic_Msg msg
        = makeLogicMsg(id, LogicMsgKind::Notification, LogicModuleId::Configure, LogicModuleId::Application);
    msg.lDeviceID = deviceId;
    return msg;
}

void CConfigureMdl::acknowledge(const Logic_Msg& request, int result)
{
    Logic_Msg ack;
    CreateMsgAck(request, ack, result);
    SendMsg(ack, nullptr);
}

CDeviceConfigSession* CConfigureMdl::DeclareSession(
    const std::string& key, long deviceId, int channel, int second)
{
    std::lock_guard lock(m_sessionsMutex);
    if (key.empty()) {
        for (const auto& [filed, session] : m_sessions) {
            if (session->devId == deviceId)
                return session.get();
        }
    }
    const std::string name = key.empty() ? QString::number(deviceId).toStdString() : key;
    auto& session = m_sessions[name];
    if (!session)
        session = std::make_unique<CDeviceConfigSession>(name, deviceId, channel, second);
    return session.get();
}

CDeviceConfigSession* CConfigureMdl::FindSession(const std::string& key)
{
    std::lock_guard lock(m_sessionsMutex);
    auto found = m_sessions.find(key);
    return found != m_sessions.end() ? found->second.get() : nullptr;
}

CDeviceConfigSession* CConfigureMdl::FindSession(long deviceId)
{
    std::lock_guard lock(m_sessionsMutex);
    for (const auto& [key, session] : m_sessions) {
        if (session->devId == deviceId)
            return session.get();
    }
    return nullptr;
}

void CConfigureMdl::AddSession(const std::string& key, CDeviceConfigSession* session)
{
    std::lock_guard lock(m_sessionsMutex);
    m_sessions[key].reset(session);
}

void CConfigureMdl::DeleteSession(const std::string& key)
{
    std::unique_ptr<CDeviceConfigSession> gone;
    {
        std::lock_guard lock(m_sessionsMutex);
        auto found = m_sessions.find(key);
        if (found == m_sessions.end())
            return;
        gone = std::move(found->second);
        m_sessions.erase(found);
    }
    // Released outside the lock: its destructor waits for the library's
    // running calls for the device.
}

void CConfigureMdl::ClearRealSession()
{
    std::map<std::string, std::unique_ptr<CDeviceConfigSession>> gone;
    {
        std::lock_guard lock(m_sessionsMutex);
        gone.swap(m_sessions);
    }
}
