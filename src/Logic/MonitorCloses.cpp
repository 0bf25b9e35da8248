// Closing live video: by window, by camera, every window of a device, and
// the device check after a lost link.

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Logic/MonitorMdl.h"
#include "connection/RealPlaySession.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

namespace {

constexpr int kNoSession = -1;
constexpr long kUserSourcePlayCheck = 1; // a close by the play check keeps its entry

void setClosed(const std::string& key) { CDataCenter::Instance()->SetChnStatus(key, __CHANEL_STATUS{0, 0}); }

bool knownDevice(long deviceId) { return CDataCenter::Instance()->GetDevcInfo(deviceId) != nullptr; }

} // namespace

void CMonitorMdl::acknowledge(const Logic_Msg& request, int result)
{
    Logic_Msg ack;
    CreateMsgAck(request, ack, result);
    SendMsg(ack, nullptr);
}

int CMonitorMdl::handleCloseVideoByWnd(Logic_Msg& msg)
{
    qCDebug(lcLogic) << "CMonitorMdl::HandleCloseVideoByWndNo() before";
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    if (!knownDevice(deviceId))
        return kNoSession;
    const int window = msg.nParam2;
    const std::string key = SessionKey(deviceId, msg.nParam1, GetWndType(window));
    {
        std::lock_guard lock(m_sessionsMutex);
        auto found = m_sessions.find(key);
        if (found == m_sessions.end())
            return kNoSession;
        qCDebug(lcLogic) << "HandleCloseVideoByWndNo nUserSource " << msg.lParam1;
        if (msg.lParam1 != kUserSourcePlayCheck)
            m_playCheck.remove(window);
        if (found->second->m_windowNumber == window) {
            closeSession(*found->second, msg.pBuf1, msg.pBuf2);
            dropSession(found);
            setClosed(key);
        } else if (CDecodeChannel* own = CDecodeManager::Instance()->GetDecodeChannel(window)) {
            // The camera has moved on to another window, which keeps playing:
            // only the closed window's own channel stops.
            own->StopPreview(0, true);
            own->Close(0);
        }
    }
    acknowledge(msg, 0);
    qCDebug(lcLogic) << "CMonitorMdl::HandleCloseVideoByWndNo() after";
    return 0;
}

int CMonitorMdl::handleCloseVideoByCamera(Logic_Msg& msg)
{
    qCDebug(lcLogic) << "CMonitorMdl::HandleCloseVideoByCamera() before";
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    if (!knownDevice(deviceId))
        return kNoSession;
    const std::string key = SessionKey(deviceId, msg.nParam1, 0);
    {
        std::lock_guard lock(m_sessionsMutex);
        auto found = m_sessions.find(key);
        if (found == m_sessions.end())
            return kNoSession;
        CRealPlaySession& session = *found->second;
        if (session.m_decodeChannel.load() != -1) {
            m_playCheck.remove(session.m_windowNumber);
            closeSession(session, nullptr, nullptr);
            setClosed(key);
        }
        dropSession(found);
    }
    acknowledge(msg, 0);
    qCDebug(lcLogic) << "CMonitorMdl::HandleCloseVideoByCamera() after";
    return 0;
}

std::vector<CMonitorMdl::ClosedView> CMonitorMdl::closePlayingSessionsOf(long deviceId)
{
    std::vector<ClosedView> closed;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        CRealPlaySession& session = *it->second;
        if (session.m_deviceId != deviceId || session.m_streamHandle == 0) {
            ++it;
            continue;
        }
        closed.push_back({session.m_channel, session.m_windowNumber});
        closeSession(session, nullptr, nullptr);
        auto next = std::next(it);
        dropSession(it);
        it = next;
    }
    return closed;
}

int CMonitorMdl::handleCloseVideoByDevice(Logic_Msg& msg)
{
    qCDebug(lcLogic) << "CMonitorMdl::HandleCloseVideoByDevID() before";
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    std::lock_guard lock(m_sessionsMutex);
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (const ClosedView& view : closePlayingSessionsOf(deviceId)) {
        m_playCheck.remove(view.window);
        qCDebug(lcLogic) << "close channel " << ++m_closedByDevice;
        setClosed(SessionKey(deviceId, view.channel, 0));
        app.sendAppMessage(
            TARN_MSG_PREVIEW, TARN_PREVIEW_CLOSED, deviceId, view.channel, view.window, nullptr, nullptr, 0);
        app.sendAppMessage(
            TARN_MSG_WINDOW, TARN_WINDOW_CLOSED, deviceId, view.channel, view.window, nullptr, nullptr, 0);
    }
    acknowledge(msg, 0);
    qCDebug(lcLogic) << "CMonitorMdl::HandleCloseVideoByDevID() after";
    return 0;
}

void CMonitorMdl::handleDeviceLinkBroken(long deviceId)
{
    std::lock_guard lock(m_sessionsMutex);
    for (const ClosedView& view : closePlayingSessionsOf(deviceId))
        setClosed(SessionKey(deviceId, view.channel, GetWndType(view.window)));
}
