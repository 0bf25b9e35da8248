#include "Handler/LanSearchHandle.h"

#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Handler/LanSearchResults.h"
#include "api/TarnErrors.h"
#include "connection/LanActivity.h"
#include "connection/SocketInterFace.h"

#include <algorithm>
#include <vector>

namespace tarn::handler {
namespace {

constexpr int kSdkSearch = 1;
// More devices than 21 interfaces' subnets can hold: a larger capacity from
// the host only costs memory.
constexpr int kMostDevices = 8192;

ISocketInterFace* connectionOf(tagTarn_DeviceVendor vendor)
{
    return ISocketInterFace::CreateObject(Tarn_DeviceRecorder, vendor);
}

// What the connection layer found, at most `capacity` records.
std::vector<Tarn_LanDeviceInfo> runSearch(int hostCapacity, int waitMs, int type)
{
    const int capacity = std::min(hostCapacity, kMostDevices);
    std::vector<Tarn_LanDeviceInfo> work(static_cast<std::size_t>(capacity), tarnNewLanDeviceInfo());
    int found = 0;
    const unsigned long wait = static_cast<unsigned long>(std::max(waitMs, 0));
    if (type == kVendorOneSearch) {
        ISocketInterFace* connection = connectionOf(Tarn_Vendor_Decoder1);
        if (!connection || connection->SearchDevice(work.data(), capacity, &found, wait) == 0)
            found = 0;
    } else if (ISocketInterFace* connection = connectionOf(Tarn_Vendor_Own)) {
        const int limit = type == kSdkSearch ? capacity : capacity / 2;
        if (connection->SearchDevice_V2(work.data(), limit, &found, wait, type) == 1)
            qCDebug(lcNet) << "SearchDevice_V2 succeed, device count = " << found;
        else
            found = 0;
    }
    work.resize(static_cast<std::size_t>(std::clamp(found, 0, capacity)));
    return work;
}

bool leftOutAsKnown(const std::string& key)
{
    const std::optional<Tarn_DeviceInfo> stored
        = CDataCenter::Instance()->DevcInfoCopyOf(CDataCenter::Instance()->GetDevcInfobyID(key.c_str()));
    return stored && stored->LoginType != Tarn_LoginByCloudSerial;
}

int sendToLogin(LogicMsgId id, long deviceId, char* record)
{
    CAppThread* pump = g_mainDlg.load();
    if (!pump)
        return TARN_CLIENT_ERROR_PARAM;
    Inner_Msg msg;
    msg.nMsgID = id;
    msg.nMsgKind = LogicMsgKind::Notification;
    msg.lDeviceID = deviceId;
    msg.pBuf1 = record;
    pump->SendLogicMsg(msg);
    return TARN_CLIENT_OK;
}

} // namespace

void searchDevice(Tarn_LanDeviceInfo* out, int* count, bool includeKnown, bool mapLocal, int waitMs, int type)
{
    if (!out || !count)
        return;
    const int capacity = std::max(*count, 0);
    *count = 0;
    const LanActivity::Scope running;
    if (!running.admitted())
        return;
    const std::vector<Tarn_LanDeviceInfo> devices
        = sortByAddress(mergeFound(runSearch(capacity, waitMs, type)));
    int written = 0;
    for (const Tarn_LanDeviceInfo& device : devices) {
        const std::string key = lanDeviceKey(device);
        if (mapLocal)
            CDataCenter::Instance()->MapLocalDevice(key.c_str(), device);
        if (!includeKnown && leftOutAsKnown(key)) {
            qCDebug(lcNet) << "Dev Search Pass"
                           << " cloud " << device.SN;
            continue;
        }
        out[written++] = device;
    }
    *count = written;
}

int modifyIPWithoutLogin(const tagTarn_AddrConfig* config)
{
    const LanActivity::Scope running;
    if (!running.admitted())
        return TARN_CLIENT_ERROR_PARAM;
    ISocketInterFace* connection = connectionOf(Tarn_Vendor_Own);
    return connection ? connection->ModifyIPWithoutLogin(config) : 0;
}

int getAutoGetAddressInfo(long deviceId, char* record)
{
    return sendToLogin(LogicMsgId::GetNetworkInfo, deviceId, record);
}

int modifyDeviceIP(long deviceId, char* record)
{
    return sendToLogin(LogicMsgId::ModifyDeviceIP, deviceId, record);
}

} // namespace tarn::handler
