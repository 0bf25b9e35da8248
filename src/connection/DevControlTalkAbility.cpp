// Whether the camera on a recorder's channel talks: the recorder's system
// information says it talks across to its cameras at all, and its channel
// ability document names the channels.

#include "connection/DevControlSession.h"

#include "Global/DataCenter.h"
#include "connection/DeviceAbilities.h"
#include "connection/SocketInterFace.h"
#include "connection/SystemInfoRecord.h"

#include "kostra.h"

#include <optional>
#include <vector>

namespace {

constexpr int kAllChannels = -1;
constexpr int kAbilityBytes = 65536;
constexpr int kAbilityWaitMs = 3000;
constexpr const char* kIpcTalkAbility = "ChannelSystemFunction@SupportIPCTalk";

} // namespace

bool CDevControlSession::IsSupportTalkIpc(int channel)
{
    const std::optional<Tarn_DeviceInfo> found = CDataCenter::Instance()->DevcInfoCopy(devId);
    if (!found)
        return false;
    Tarn_DeviceInfo device = *found;
    ISocketInterFace* connection = ISocketInterFace::CreateObject(
        static_cast<tagTarn_DeviceType>(device.DeviceType), static_cast<tagTarn_DeviceVendor>(device.Vendor));
    if (connection == nullptr || CDataCenter::Instance()->GetDevStatus(devId) != DEV_STATUS_ONLINE)
        return false;
    const auto login = static_cast<long>(device.LoginID);
    SystemInfoRecord info{};
    if (readSystemInfo(*connection, login, info) < 1 || info.acrossTalkMark == 0 || channel < 0)
        return false;
    std::vector<char> text(kAbilityBytes, '\0');
    int length = 0;
    if (KOSTRA_GetChannelAbility_Json(
            login, kIpcTalkAbility, kAllChannels, text.data(), kAbilityBytes, &length, kAbilityWaitMs)
        == 0)
        return false;
    Json::Value document;
    if (!parseDeviceJson(text.data(), text.size(), document))
        return false;
    applyChannelTalk(document, device);
    return static_cast<std::size_t>(channel) < sizeof device.IpcTalk && device.IpcTalk[channel] == 1;
}
