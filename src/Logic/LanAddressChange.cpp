#include "Logic/LanAddressChange.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Logic/LanSweep.h"
#include "api/TarnErrors.h"
#include "api/TarnMessages.h"
#include "cloud/HostNetwork.h"
#include "connection/LanActivity.h"
#include "connection/SocketInterFace.h"
#include "storage/TextFields.h"

#include <cstring>

using tarn::logic::addressIn;
using tarn::logic::firstFreeOctet;
using tarn::logic::Ipv4Numbers;
using tarn::logic::ipv4Numbers;
using tarn::logic::isSilent;
using tarn::storage::fieldBytes;
using tarn::storage::setField;

namespace {

constexpr const char* kSubnetMask = "255.255.255.0";
constexpr int kGatewayOctet = 1;
constexpr int kLastCandidate = 254;
constexpr int kFirstAutoCandidate = 11;
constexpr int kNoOctetSkipped = -1;
constexpr int kModifyFlag = 1;
constexpr int kProposalFound = 1;
constexpr int kProposalNoneFree = 0;
constexpr int kChangeNotStored = 0;

void sendResult(Tarn_DeviceMsgCode code, long deviceId, int result)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_DEVICE, code, deviceId, 0, result, nullptr, nullptr, 0);
}

// The key the data store knows a found device by.
QByteArray lanKey(const Tarn_LanDeviceInfo& device)
{
    return fieldBytes(device.SN) + '_' + fieldBytes(device.MAC);
}

void setAddress(Tarn_LanDeviceInfo& device, const Ipv4Numbers& subnet, int last)
{
    setField(device.HostIP, addressIn(subnet, last));
    setField(device.Submask, QByteArray(kSubnetMask));
    setField(device.GateWay, addressIn(subnet, kGatewayOctet));
}

bool neverStopped() { return false; }

template <std::size_t N> QString latin1(const char (&field)[N])
{
    return QString::fromLatin1(fieldBytes(field));
}

ISocketInterFace* connectionOf(const Tarn_DeviceInfo& device)
{
    return ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(device.DeviceType), static_cast<tagTarn_DeviceVendor>(device.Vendor));
}

} // namespace

LanAddressChange::LanAddressChange(ILoginQueues& queues)
    : m_queues(queues)
{
}

void LanAddressChange::proposeAddress(long deviceId, Tarn_LanDeviceInfo* record)
{
    const LanActivity::Scope running;
    const HostMac host = hostMac();
    if (!record || !host.loopbackFound) {
        sendResult(TARN_DEVICE_ADDRESS_PROPOSAL, deviceId, TARN_CLIENT_ERROR_PARAM);
        return;
    }
    const Ipv4Numbers subnet = ipv4Numbers(hostIpv4Address());
    setField(record->MAC, host.mac);
    const int next = subnet[3] + 1;
    const std::optional<int> free
        = firstFreeOctet(subnet, next, kLastCandidate, kNoOctetSkipped, isSilent, neverStopped);
    setAddress(*record, subnet, free.value_or(next));
    sendResult(TARN_DEVICE_ADDRESS_PROPOSAL, deviceId, free ? kProposalFound : kProposalNoneFree);
}

void LanAddressChange::changeByRequest(long deviceId, tagTarn_AddrConfig* request)
{
    const LanActivity::Scope running;
    long movedId = 0;
    const int result = request && running.admitted() ? changeStoredDevice(deviceId, *request, movedId)
                                                     : TARN_CLIENT_ERROR_PARAM;
    sendResult(TARN_DEVICE_ADDRESS_CHANGED, deviceId, result);
    if (result == TARN_CLIENT_OK)
        m_queues.ReConnectDevice(movedId);
}

int LanAddressChange::changeStoredDevice(long deviceId, tagTarn_AddrConfig& request, long& movedId)
{
    CDataCenter& data = *CDataCenter::Instance();
    if (deviceId == 0) {
        qCDebug(lcLogic) << "HandleModifyDeviceIP Failed lDeviceID " << deviceId;
        return TARN_CLIENT_ERROR_PARAM;
    }
    const std::optional<Tarn_DeviceInfo> stored = data.DevcInfoCopy(deviceId);
    if (!stored) {
        qCDebug(lcLogic) << "HandleModifyDeviceIP Failed Find device lDeviceID " << deviceId;
        return TARN_CLIENT_ERROR_PARAM;
    }
    ISocketInterFace* connection = connectionOf(*stored);
    if (!connection) {
        qCDebug(lcLogic) << "HandleModifyDeviceIP Failed pDevInfo->devcType " << stored->DeviceType
                         << "  pDevInfo->vendorType " << stored->Vendor;
        return TARN_CLIENT_ERROR_PARAM;
    }
    const QByteArray key = lanKey(request.lanDevInfo);
    if (const HostMac host = hostMac(); host.loopbackFound)
        setField(request.HostMac, host.mac);
    request.ModifyFlag = kModifyFlag;
    const int changed = connection->ModifyIPWithoutLogin(&request);
    qCDebug(lcLogic) << "ModifyIPWithoutLogin Ret " << changed;
    if (changed != TARN_CLIENT_OK)
        return changed > 0 ? TARN_CLIENT_ERROR_PARAM : changed;

    data.MapLocalDevice(key.constData(), request.lanDevInfo);
    const std::optional<Tarn_DeviceInfo> moved = data.DevcInfoCopyOf(data.GetDevcInfobyID(key.constData()));
    if (!moved)
        return kChangeNotStored;
    Tarn_DeviceInfo copy = *moved;
    const QByteArray address = fieldBytes(request.lanDevInfo.HostIP);
    if (fieldBytes(copy.Name) == fieldBytes(copy.Address))
        setField(copy.Name, address);
    setField(copy.Address, address);
    copy.Port = request.lanDevInfo.TCPPort;
    movedId = static_cast<long>(copy.ID);
    return data.EditDevInfo(movedId, &copy) < 0 ? TARN_CLIENT_ERROR_PARAM : TARN_CLIENT_OK;
}

LanAddressChange::Turn LanAddressChange::autoChangeStep(
    const Tarn_DeviceInfo& device, const std::function<bool()>& stopped)
{
    if (!m_autoChange || !isSdkVendor(device.Vendor))
        return Turn::Login;
    CDataCenter& data = *CDataCenter::Instance();
    const QByteArray key = fieldBytes(device.CloudID) + '_' + fieldBytes(device.MAC);
    Tarn_LanDeviceInfo found = tarnNewLanDeviceInfo();
    const bool onLan = data.FindLocalDevice(key.constData(), &found) == 1;
    const QByteArray address = fieldBytes(device.Address);
    Tarn_LanDeviceInfo atAddress = tarnNewLanDeviceInfo();
    setField(atAddress.HostIP, address);
    const int sharing = data.CountLocalDeviceAddr(atAddress);
    const bool silent = isSilent(QString::fromLatin1(address));
    if (address.isEmpty() || !(sharing > 1 || (onLan && silent)))
        return Turn::Login;
    qCDebug(lcLogic).noquote() << QStringLiteral(
        "#######################Ping IP:%1 ,MAC: %2 timeout or error nAddrCount = %3 "
        "ping Result = %4")
                                      .arg(latin1(found.HostIP), latin1(found.MAC))
                                      .arg(sharing)
                                      .arg(!silent);

    ISocketInterFace* connection = connectionOf(device);
    if (!connection)
        return Turn::Dropped;
    if (!onLan || found.MAC[0] == '\0') {
        m_queues.AddDeviceToLoginSecondary(static_cast<long>(device.ID));
        return Turn::Requeued;
    }
    qCDebug(lcLogic).noquote() << QStringLiteral(
        "##################Find the ping timeout device IP:%1, MAC:%2 nearby")
                                      .arg(latin1(found.HostIP), latin1(found.MAC));
    moveToFreeAddress(device, found, key, *connection, stopped);
    return Turn::Login;
}

void LanAddressChange::moveToFreeAddress(const Tarn_DeviceInfo& device, const Tarn_LanDeviceInfo& found,
    const QByteArray& key, ISocketInterFace& connection, const std::function<bool()>& stopped)
{
    const LanActivity::Scope running;
    const HostMac host = hostMac();
    if (!running.admitted() || !host.loopbackFound)
        return;
    CDataCenter& data = *CDataCenter::Instance();
    const Ipv4Numbers subnet = ipv4Numbers(hostIpv4Address());
    const auto isFree = [&](const QString& candidate) {
        if (!isSilent(candidate))
            return false;
        Tarn_LanDeviceInfo other = tarnNewLanDeviceInfo();
        setField(other.HostIP, candidate);
        other.TCPPort = device.Port;
        return data.CountLocalDeviceAddr(other) == 0;
    };
    const std::optional<int> free
        = firstFreeOctet(subnet, kFirstAutoCandidate, kLastCandidate, subnet[3], isFree, stopped);
    if (!free)
        return;

    tagTarn_AddrConfig request{};
    request.lanDevInfo = found;
    setAddress(request.lanDevInfo, subnet, *free);
    setField(request.UserName, fieldBytes(device.UserName));
    setField(request.Password, fieldBytes(device.Password));
    setField(request.HostMac, host.mac);
    request.ModifyFlag = kModifyFlag;
    const int changed = connection.ModifyIPWithoutLogin(&request);
    std::memset(request.Password, 0, sizeof request.Password);
    const QString newAddress = addressIn(subnet, *free);
    if (changed != TARN_CLIENT_OK) {
        qCDebug(lcLogic).noquote() << QStringLiteral(
            "##############ModifyIPWithoutLogin Error with IP:%1, MAC:%2")
                                          .arg(newAddress, latin1(device.MAC));
        return;
    }
    qCDebug(lcLogic).noquote() << QStringLiteral(
        "####################ModifyIPWithoutLogin OK  with IP:%1, MAC:%2")
                                      .arg(newAddress, latin1(device.MAC));
    data.MapLocalDevice(key.constData(), request.lanDevInfo);
}
