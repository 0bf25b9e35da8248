// Devices on the local network: search, lookup and the address changes.
#include "TarnErrors.h"
#include "TarnLanSearch.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Handler/ConfigureHandle.h"
#include "Handler/LanSearchHandle.h"
#include "Logic/LogicMdl.h"
#include "api/ApiSupport.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

// The MAC a change without login names as its sender.
constexpr const char* kNoSenderMac = "00:00:00:00:00:00";
constexpr int kModifyFlag = 1;

bool isDottedIpv4(const char* text)
{
    in_addr parsed{};
    return text && inet_pton(AF_INET, text, &parsed) == 1;
}

template <std::size_t N> bool fits(const char (&)[N], const char* text)
{
    return text && std::strlen(text) < N;
}

} // namespace

TARN_API int Tarn_Client_SearchDevice(
    Tarn_LanDeviceInfo* out, int* count, bool includeKnown, int waitMs, int type)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call) {
        if (count)
            *count = 0;
        return 0;
    }
    tarn::handler::searchDevice(out, count, includeKnown, true, waitMs, type);
    return 0;
}

TARN_API int Tarn_Client_GetLanDeviceInfo(const QString& key, Tarn_LanDeviceInfo* out)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return 0;
    if (!out)
        return TARN_CLIENT_ERROR_PARAM;
    Tarn_LanDeviceInfo found = tarnNewLanDeviceInfo();
    if (CDataCenter::Instance()->FindLocalDevice(key.toLocal8Bit().constData(), &found) != 1)
        return 0;
    *out = found;
    return 1;
}

TARN_API int Tarn_Client_ModifyIPWithoutLogin(const char* key, const char* address, int port,
    const char* mask, const char* gateway, const char* user, const char* password)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    Tarn_LanDeviceInfo found = tarnNewLanDeviceInfo();
    const int known = CDataCenter::Instance()->FindLocalDevice(key, &found);
    if (known < 1)
        return known;
    tagTarn_AddrConfig request{};
    if (!isDottedIpv4(address) || !isDottedIpv4(mask) || !isDottedIpv4(gateway)
        || !fits(request.UserName, user) || !fits(request.Password, password))
        return TARN_CLIENT_ERROR_PARAM;
    request.lanDevInfo = found;
    tarn::api::copyText(request.lanDevInfo.HostIP, address);
    tarn::api::copyText(request.lanDevInfo.Submask, mask);
    tarn::api::copyText(request.lanDevInfo.GateWay, gateway);
    request.lanDevInfo.TCPPort = port;
    tarn::api::copyText(request.UserName, user);
    tarn::api::copyText(request.Password, password);
    tarn::api::copyText(request.HostMac, kNoSenderMac);
    request.ModifyFlag = kModifyFlag;

    const int result = tarn::handler::modifyIPWithoutLogin(&request);
    std::memset(request.Password, 0, sizeof request.Password);
    if (result < 1)
        return result;
    // The device now serves at the new address and port: record both.
    CDataCenter::Instance()->MapLocalDevice(key, request.lanDevInfo);
    return result;
}

TARN_API int Tarn_Client_ModifyDeviceIP(long device, char* record)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return tarn::handler::modifyDeviceIP(device, record);
}

TARN_API int Tarn_Client_GetAutoGetAddress(long device, char* record)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return tarn::handler::getAutoGetAddressInfo(device, record);
}

TARN_API int Tarn_Client_EnableAutoModDeviceIP(bool enable)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CGlobalAppData::Instance()->GetLogicMdl()->EnableAutoModDevIP(enable);
    return 1;
}

TARN_API int Tarn_Client_SetAutoModifyIP(int flag)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    CDataCenter::Instance()->setAutoModifyIP(static_cast<std::uint8_t>(flag & 0xFF));
    return 1;
}

int Tarn_Client_SearchWifiDevices(long device, int channel, char* buffer)
{
    const tarn::api::Call call;
    if (!call || buffer == nullptr)
        return -1;
    CConfigureHandle::Instance()->searchWifiDevices(device, channel, buffer);
    return 1;
}
