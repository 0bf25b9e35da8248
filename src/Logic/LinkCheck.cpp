// The link check over all stored devices, and the P2P state queries that
// move cloud devices into the login rounds once their serial is online.

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/Ping.h"
#include "Logic/LoginDeviceMdl.h"
#include "api/TarnErrors.h"
#include "connection/SocketInterFace.h"

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kLinkPingWaitMs = 200;
constexpr auto kDevicePause = 10ms; // paces the pings of one pass
constexpr auto kRoundPause = 10s;   // paces the P2P server's questions
constexpr std::size_t kSerialsPerQuery = 64;
constexpr int kP2POnline = 1;

template <std::size_t N> QByteArray text(const char (&field)[N])
{
    return QByteArray(field, static_cast<int>(strnlen(field, N)));
}

} // namespace

void CLoginDeviceMdl::StartCheckAllDevLinkStatus()
{
    std::lock_guard lock(m_checkMutex);
    if (m_linkCheckRunning)
        return;
    if (m_linkCheckThread.joinable())
        m_linkCheckThread.join();
    m_linkCheckStop.reset();
    m_linkCheckRunning = true;
    m_linkCheckThread = std::thread([this] {
        readAllDevLink();
        {
            std::lock_guard p2p(m_p2pStartMutex);
            if (!m_p2pThread.joinable() && !m_p2pStop.stopped())
                m_p2pThread = std::thread([this] { Heartbeat_QueryP2PState(); });
        }
        m_linkCheckRunning = false;
    });
}

void CLoginDeviceMdl::readAllDevLink()
{
    // A copy of the list: a device added or removed meanwhile is the data
    // store's to queue or to forget.
    const std::vector<Tarn_DeviceInfo> devices = CDataCenter::Instance()->devices();
    for (const Tarn_DeviceInfo& device : devices) {
        if (m_linkCheckStop.stopped())
            break;
        const long id = static_cast<long>(device.ID);
        const QByteArray address = text(device.Address);
        if (device.LoginType != Tarn_LoginByCloudSerial && !address.isEmpty()) {
            const bool answers = Ping(address.constData(), kLinkPingWaitMs);
            m_rounds.add(id, answers ? LoginRounds::Round::First : LoginRounds::Round::Secondary);
        } else if (device.CloudID[0] != '\0') {
            m_p2pQueue.add(id);
        }
        m_linkCheckStop.pause(kDevicePause);
    }
}

void CLoginDeviceMdl::Heartbeat_QueryP2PState()
{
    while (!m_p2pStop.stopped()) {
        if (m_p2pQueue.size() == 0) {
            m_p2pQueue.waitForWork(kRoundPause);
            continue;
        }
        queryP2PRound();
    }
}

void CLoginDeviceMdl::queryP2PRound()
{
    // Only the ids queued now: an offline answer queues its device again,
    // and that is for the next round, after the pause.
    std::size_t left = m_p2pQueue.size();
    bool asked = false;
    while (left > 0 && !m_p2pStop.stopped()) {
        QByteArray serials;
        std::size_t count = 0;
        for (; left > 0 && count < kSerialsPerQuery; --left) {
            const std::optional<long> id = m_p2pQueue.take();
            if (!id)
                break;
            const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(*id);
            if (!device || device->Removed || device->LoginType != Tarn_LoginByCloudSerial
                || device->LoginID > 0)
                continue;
            if (!serials.isEmpty())
                serials.append(';');
            serials.append(text(device->CloudID));
            ++count;
        }
        ISocketInterFace* connection = ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
        if (!connection || count == 0)
            continue;
        const long result = connection->QueryP2PDevState(
            serials.constData(), &CLoginDeviceMdl::QueryDevP2PStateCallback, this);
        qCDebug(lcLogic) << "Check P2P State " << serials << "  nRet = " << result;
        asked = true;
    }
    if (asked)
        m_p2pStop.pause(kRoundPause);
}

void CLoginDeviceMdl::QueryDevP2PStateCallback(const char* serial, int state, void* user)
{
    if (auto* self = static_cast<CLoginDeviceMdl*>(user); self && serial)
        self->DealWithQueryP2PState(serial, state);
}

void CLoginDeviceMdl::DealWithQueryP2PState(const char* serial, int state)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopyOf(
        CDataCenter::Instance()->GetDevcInfobyCloudID(serial, Tarn_LoginByCloudSerial));
    if (!device)
        return;
    const long id = static_cast<long>(device->ID);
    qCDebug(lcLogic) << "DealWithQueryP2PState " << serial << " nState " << state << "  Group "
                     << device->GroupID;
    if (state == kP2POnline) {
        m_rounds.add(id, LoginRounds::Round::Secondary);
        return;
    }
    m_p2pQueue.add(id);
    // The device SDK's callback thread, which carries every device's
    // traffic, must not wait for the host's callback.
    CGlobalAppData::Instance()->queueAppMessage(
        TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT, id, 0, TARN_CLIENT_ERROR_NOT_LOGIN);
    qCDebug(lcLogic) << "Device " << serial << " is offline";
}
