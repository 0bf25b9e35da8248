#include "connection/DevControlSession.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "connection/SocketInterFace.h"
#include "decode/AudioCollection.h"
#include "decode/DecodeManager.h"

#include <array>

namespace {

constexpr int kWholeDevice = -1;
constexpr int kEveryCamera = -2;
constexpr std::size_t kTalkTextBytes = 16;

ISocketInterFace* connectionFor(int type, int vendor)
{
    return ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(type), static_cast<tagTarn_DeviceVendor>(vendor));
}

} // namespace

CDevControlSession::CDevControlSession(const std::string& key, long deviceId)
    : CSessionBase{key, deviceId, -1, -1}
{
}

CDevControlSession::~CDevControlSession() { StopTalk(); }

bool CDevControlSession::StartTalk(int channel)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(devId);
    if (!device)
        return false;
    const Tarn_DeviceInfo copy = *device;
    if (!connectionFor(copy.DeviceType, copy.Vendor)
        || CDataCenter::Instance()->GetDevStatus(devId) != DEV_STATUS_ONLINE)
        return false;
    if (m_talkHandle != 0)
        return false; // this session talks already
    m_deviceType = copy.DeviceType;
    m_vendor = copy.Vendor;
    const int encoding = m_talkFormat;

    const bool captured
        = CAudioCollection::Instance()->OpenAudioRecord(&CDevControlSession::CollectionDataCallback, 0, 0,
            static_cast<long>(tarn::connection::talkBlockBytes(encoding)), 0, this);
    qCDebug(lcDevice) << " CAudioCollection::Instance()->OpenAudioRecord " << copy.Name << " nChannel "
                      << channel << " bRet " << (captured ? "true" : "false");
    if (!captured)
        return false;
    m_capturing = true;

    m_talkPort = tarn::connection::talkPort(encoding);
    if (!CDecodeManager::Instance()->OpenTalkPort(m_talkPort, copy.Vendor)) {
        stopCapture();
        return false;
    }
    m_portOpen = true;

    const long handle = startDeviceTalk(channel);
    if (handle == 0) {
        closePort();
        stopCapture();
        return false;
    }
    m_talkHandle = handle;
    return true;
}

long CDevControlSession::startDeviceTalk(int channel)
{
    ISocketInterFace* connection = connectionFor(m_deviceType, m_vendor);
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(devId);
    if (!connection || !device)
        return 0;
    std::array<char, kTalkTextBytes> text{};
    const long login = static_cast<long>(device->LoginID);
    if (channel == kWholeDevice || m_deviceType == Tarn_DeviceCamera)
        return connection->StartTalk(login, text.data(), &CDevControlSession::TalkDataCallback, this);
    long handle = 0;
    if (channel >= 0)
        handle = connection->StartTalkIpc(
            login, channel, text.data(), &CDevControlSession::TalkDataCallback, this);
    else if (channel == kEveryCamera)
        handle = connection->StartTalkIpc(login, kWholeDevice, text.data(), nullptr, nullptr);
    qCDebug(lcDevice) << "pSocket->StartTalkIpc device " << device->Name << " nChannel " << channel
                      << " nHandle " << handle;
    return handle;
}

bool CDevControlSession::StopTalk()
{
    stopCapture();
    closePort();
    const long handle = m_talkHandle;
    if (handle == 0)
        return true;
    if (ISocketInterFace* connection = connectionFor(m_deviceType, m_vendor)) {
        if (connection->StopTalk(handle, 0) == 0)
            return false; // kept, so that a later stop can try again
    }
    m_talkHandle = 0;
    return true;
}

void CDevControlSession::stopCapture()
{
    if (!m_capturing)
        return;
    // Returns once the capture's callback no longer runs.
    CAudioCollection::Instance()->CloseAudioRecord();
    m_capturing = false;
}

void CDevControlSession::closePort()
{
    if (!m_portOpen)
        return;
    CDecodeManager::Instance()->CloseTalkPort(m_talkPort, m_vendor);
    m_portOpen = false;
}

template <typename Operation> bool CDevControlSession::onDevice(Operation operation)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(devId);
    if (!device || device->LoginID < 1)
        return false;
    ISocketInterFace* connection = connectionFor(device->DeviceType, device->Vendor);
    return connection && operation(*connection, static_cast<long>(device->LoginID)) == 1;
}

bool CDevControlSession::RebootDevice()
{
    return onDevice([](ISocketInterFace& connection, long login) { return connection.RebootDevice(login); });
}

bool CDevControlSession::ClearDevLog()
{
    return onDevice([](ISocketInterFace& connection, long login) { return connection.ClearDevLog(login); });
}

bool CDevControlSession::SynDeviceTime()
{
    return onDevice([](ISocketInterFace& connection, long login) { return connection.SynDeviceTime(login); });
}

void CDevControlSession::CollectionDataCallback(unsigned char* data, unsigned long length, void* user)
{
    if (auto* session = static_cast<CDevControlSession*>(user))
        session->DealCollectionDataCallback(data, length);
}

void CDevControlSession::TalkDataCallback(long handle, char* data, unsigned long length, char, void* user)
{
    if (auto* session = static_cast<CDevControlSession*>(user))
        session->DealTalkDataCallback(handle, data, length);
}

void CDevControlSession::DealCollectionDataCallback(unsigned char* data, unsigned long length)
{
    const long handle = m_talkHandle;
    ISocketInterFace* connection = connectionFor(m_deviceType, m_vendor);
    if (handle == 0 || !connection) {
        m_captured.clear();
        return;
    }
    // The microphone delivers blocks of any size; the device gets one packet
    // per block of the encoding's size.
    const int encoding = m_talkFormat;
    const std::size_t block = tarn::connection::talkBlockBytes(encoding);
    m_captured.insert(m_captured.end(), data, data + length);
    std::size_t at = 0;
    for (; m_captured.size() - at >= block; at += block) {
        for (auto& packet : tarn::connection::talkPackets(encoding, m_captured.data() + at, block))
            connection->SendTalkData(handle, reinterpret_cast<char*>(packet.data()), packet.size());
    }
    m_captured.erase(m_captured.begin(), m_captured.begin() + static_cast<std::ptrdiff_t>(at));
}

void CDevControlSession::DealTalkDataCallback(long handle, char* data, unsigned long length)
{
    if (handle != m_talkHandle)
        return;
    CDecodeManager::Instance()->InputTalkData(
        m_talkPort, m_vendor, reinterpret_cast<unsigned char*>(data), length);
}
