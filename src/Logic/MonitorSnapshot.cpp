// Snapshots of live view, and the answer to the module's own login request.

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Global/MessageFields.h"
#include "Global/PlayWndInfo.h"
#include "Logic/MonitorMdl.h"
#include "api/TarnErrors.h"
#include "connection/RealPlaySession.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kPictureLook = 20ms;
// A login answers 100 when it logged the device in and 1 when it was online.
constexpr int kLoginDone = 100;
constexpr int kAlreadyOnline = 1;

bool loginSucceeded(int result) { return result == kLoginDone || result == kAlreadyOnline; }

bool online(long deviceId) { return CDataCenter::Instance()->GetDevStatus(deviceId) == DEV_STATUS_ONLINE; }

} // namespace

int CMonitorMdl::handleSnapshot(Logic_Msg& msg, bool mayLogin)
{
    if (!online(static_cast<long>(msg.lDeviceID))) {
        if (mayLogin) {
            requestLogin(msg);
            return 0; // answered after the login
        }
        acknowledge(msg, TARN_CLIENT_ERROR_NOT_LOGIN);
        return 0;
    }
    // Every snapshot is answered, so that the application side keeps no
    // request for ever; only a taken one reaches the host.
    acknowledge(msg, takeSnapshot(msg) ? 0 : TARN_CLIENT_ERROR_PARAM);
    return 0;
}

bool CMonitorMdl::takeSnapshot(Logic_Msg& msg)
{
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    const int channel = msg.nParam1;
    const std::string key = SessionKey(deviceId, channel, GetWndType(msg.nParam2));
    char path[sizeof msg.szData + 1] = {};
    std::memcpy(path, msg.szData, sizeof msg.szData);

    std::lock_guard lock(m_sessionsMutex);
    CRealPlaySession& session = sessionFor(key, deviceId, channel, tarn::wnd::kTalkChannel);
    const bool temporary = session.m_streamHandle == 0;
    if (temporary) {
        // Nobody watches the camera: a stream of its own on the spare
        // channel, for as long as the first picture takes.
        session.OpenVideo(nullptr, tarn::wnd::kTalkChannel);
        waitForPicture(session);
    }
    QByteArray used;
    const bool taken = session.CapturePicture(path, &used);
    // The answer names the file really written, which a taken name moved.
    if (taken && static_cast<std::size_t>(used.size()) < sizeof msg.szData) {
        std::memset(msg.szData, 0, sizeof msg.szData);
        std::memcpy(msg.szData, used.constData(), static_cast<std::size_t>(used.size()));
    }
    if (temporary) {
        closeSession(session, nullptr, nullptr);
        if (auto found = m_sessions.find(key); found != m_sessions.end())
            dropSession(found);
    }
    return taken;
}

void CMonitorMdl::waitForPicture(CRealPlaySession& session)
{
    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_snapshotWaitMs.load());
    while (std::chrono::steady_clock::now() < deadline && session.m_streamHandle != 0) {
        int width = 0;
        int height = 0;
        CDecodeChannel* channel
            = CDecodeManager::Instance()->GetDecodeChannel(session.m_decodeChannel.load());
        if (channel != nullptr && channel->GetVideoSize(0, &width, &height) && width > 0 && height > 0)
            return;
        std::this_thread::sleep_for(kPictureLook);
    }
}

int CMonitorMdl::DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request)
{
    Logic_Msg kept;
    if (ack.nMsgID != LogicMsgId::LoginDevice || PopOriginalMsg(tarn::msg::stashKeyOf(request), kept) != 0)
        return 0;
    Logic_Msg state = makeLogicMsg(LogicMsgId::DeviceStateChanged, LogicMsgKind::Notification,
        LogicModuleId::Monitor, LogicModuleId::Application);
    state.lDeviceID = kept.lDeviceID;
    notifyApplication(state);
    // A kept open is not carried out again: the application learns the
    // device's state and opens anew. A kept snapshot is, once.
    if (kept.nMsgID != LogicMsgId::CapturePicture)
        return 0;
    if (loginSucceeded(ack.nResult))
        handleSnapshot(kept, false);
    else
        acknowledge(kept, ack.nResult < 0 ? ack.nResult : TARN_CLIENT_ERROR_NOT_LOGIN);
    return 0;
}
