// The window commands of live view: sound, colour, volume, overlays, zoom,
// rendering and fluency. Each acts on the camera's session of window class 0
// (rendering by window number, fluency on every session).

#include "Global/DataCenter.h"
#include "Global/MessageFields.h"
#include "Logic/MonitorMdl.h"
#include "connection/RealPlaySession.h"

#include <QPoint>

#include <cstring>

namespace {

constexpr int kNoEndWindow = -1;
constexpr int kNotGiven = -1;

Logic_Msg answerTo(const Logic_Msg& msg, LogicMsgId id, LogicModuleId source)
{
    Logic_Msg answer = makeLogicMsg(id, LogicMsgKind::Notification, source, LogicModuleId::Application);
    answer.lDeviceID = msg.lDeviceID;
    answer.nParam1 = msg.nParam1;
    return answer;
}

} // namespace

bool CMonitorMdl::withCameraSession(
    const Logic_Msg& msg, const std::function<void(CRealPlaySession&)>& action)
{
    auto found = m_sessions.find(SessionKey(static_cast<long>(msg.lDeviceID), msg.nParam1, 0));
    if (found == m_sessions.end())
        return false;
    action(*found->second);
    return true;
}

bool CMonitorMdl::handleCommand(const Logic_Msg& msg)
{
    switch (msg.nMsgID) {
    case LogicMsgId::OpenSound:
        soundSwitched(msg, true);
        return true;
    case LogicMsgId::CloseSound:
        soundSwitched(msg, false);
        return true;
    case LogicMsgId::SetColour:
        colourSet(msg);
        return true;
    case LogicMsgId::QueryVolume:
        queryVolume(msg);
        return true;
    case LogicMsgId::RenderStatus:
        setRenderStatus(msg);
        return true;
    case LogicMsgId::FluencyLevel:
        setFluencyLevel(msg);
        return true;
    default:
        break;
    }
    std::lock_guard lock(m_sessionsMutex);
    switch (msg.nMsgID) {
    case LogicMsgId::SetVolume:
        withCameraSession(msg, [&](CRealPlaySession& s) { s.SetVoice(msg.nParam2); });
        return true;
    case LogicMsgId::DrawRectangle:
        withCameraSession(msg, [&](CRealPlaySession& s) {
            const auto [from, to] = tarn::msg::cornersOf(msg);
            s.DrawRectangle(msg.pBuf1, from, to);
        });
        return true;
    case LogicMsgId::RegionEnlarge:
        withCameraSession(msg, [&](CRealPlaySession& s) {
            const auto [from, to] = tarn::msg::cornersOf(msg);
            s.RegionEnlarge(msg.pBuf1, from, to, msg.nParam2, msg.nParam3, msg.nParam4 != 0);
        });
        return true;
    default:
        return false; // 180 and unknown ids: nothing
    }
}

void CMonitorMdl::soundSwitched(const Logic_Msg& msg, bool on)
{
    bool found = false;
    {
        std::lock_guard lock(m_sessionsMutex);
        found = withCameraSession(msg, [&](CRealPlaySession& s) { on ? s.OpenSound() : s.CloseSound(); });
    }
    if (!found)
        return;
    Logic_Msg answer = answerTo(msg, LogicMsgId::SoundSwitched, LogicModuleId::Router);
    answer.nParam2 = on ? 1 : 0;
    answer.nParam3 = kNotGiven;
    notifyApplication(answer);
}

void CMonitorMdl::colourSet(const Logic_Msg& msg)
{
    bool found = false;
    {
        std::lock_guard lock(m_sessionsMutex);
        const tarn::msg::PictureColour colour = tarn::msg::colourOf(msg);
        found = withCameraSession(msg, [&](CRealPlaySession& s) {
            s.AdjustColor(colour.brightness, colour.contrast, colour.saturation, colour.hue);
        });
    }
    if (!found)
        return;
    Logic_Msg answer = answerTo(msg, LogicMsgId::ColourSet, LogicModuleId::Router);
    answer.nParam2 = kNotGiven;
    notifyApplication(answer);
}

void CMonitorMdl::queryVolume(const Logic_Msg& msg)
{
    int level = 0;
    {
        std::lock_guard lock(m_sessionsMutex);
        withCameraSession(msg, [&](CRealPlaySession& s) { s.GetVoice(level); });
    }
    Logic_Msg answer = answerTo(msg, LogicMsgId::VolumeLevel, LogicModuleId::Monitor);
    answer.nParam2 = level;
    notifyApplication(answer);
}

void CMonitorMdl::setRenderStatus(const Logic_Msg& msg)
{
    const bool on = msg.nParam3 != 0;
    const int first = msg.nParam1;
    const int end = msg.nParam2 == kNoEndWindow ? first + 1 : msg.nParam2;
    for (int window = first; window < end; ++window) {
        std::lock_guard lock(m_sessionsMutex);
        for (auto& [key, session] : m_sessions) {
            if (session->m_decodeChannel.load() == window)
                session->SetRenderStatus(on);
        }
    }
}

void CMonitorMdl::setFluencyLevel(const Logic_Msg& msg)
{
    CDataCenter::Instance()->setFluencyLevel(msg.nParam1);
    std::lock_guard lock(m_sessionsMutex);
    for (auto& [key, session] : m_sessions)
        session->SetFluencyLevel(msg.nParam1);
}
