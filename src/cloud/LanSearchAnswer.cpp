#include "cloud/LanSearchAnswer.h"

#include "Global/Log.h"
#include "LanProto.h"
#include "cloud/LanAddressText.h"
#include "cloud/LanCredentials.h"
#include "cloud/LanJson.h"
#include "cloud/LanText.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

using Record = tagTarn_NetworkCommon_V2;

// The member that describes the device; its name holds a dot.
constexpr const char* kDeviceMember = "NetWork.NetCommon";

using IntMember = LanMember<Record, std::int32_t>;
constexpr IntMember kIntMembers[] = {
    {"HttpPort", &Record::HttpPort},
    {"TCPPort", &Record::TCPPort},
    {"SSLPort", &Record::SSLPort},
    {"UDPPort", &Record::UDPPort},
    {"TCPMaxConn", &Record::TCPMaxConn},
    {"MaxBps", &Record::MaxBps},
    {"ChannelNum", &Record::ChannelNum},
    {"DeviceType", &Record::DeviceType},
};

using AddressMember = LanMember<Record, Tarn_IPAddress>;
constexpr AddressMember kAddressMembers[] = {
    {"HostIP", &Record::HostIP},
    {"Submask", &Record::Submask},
    {"GateWay", &Record::GateWay},
};

struct MonModeName {
    std::string_view text;
    Tarn_LanMonMode mode;
};
constexpr MonModeName kMonModes[] = {
    {"TCP", Tarn_LanMonTcp},
    {"UDP", Tarn_LanMonUdp},
    {"MCAST", Tarn_LanMonMulticast},
};

Tarn_LanMonMode monModeOf(std::string_view text)
{
    for (const MonModeName& entry : kMonModes) {
        if (entry.text == text)
            return entry.mode;
    }
    return Tarn_LanMonOther;
}

// "YYYY-MM-DD hh:mm:ss"; the numbers not read stay 0.
Tarn_LanTime buildDateOf(const std::string& text)
{
    Tarn_LanTime date{};
    std::sscanf(text.c_str(), "%d-%02d-%02d %02d:%02d:%02d", &date.year, &date.month, &date.day, &date.hour,
        &date.minute, &date.second);
    return date;
}

Record recordOf(const Json::Value& device)
{
    Record record;
    std::memset(&record, 0, sizeof record);
    copyLanText(record.HostName, lanText(device, "HostName"));
    copyLanText(record.MAC, lanText(device, "MAC"));
    copyLanText(record.SN, lanText(device, "SN"));
    copyLanText(record.Version, lanText(device, "Version"));
    copyLanText(record.OtherFunction, lanText(device, "OtherFunction"));
    for (const AddressMember& member : kAddressMembers)
        HexToString(&(record.*member.field), lanText(device, member.name).c_str());
    for (const IntMember& member : kIntMembers)
        record.*member.field = lanIntOrZero(device, member.name);
    record.MonMode = monModeOf(lanText(device, "MonMode"));
    record.UseHSDownLoad = lanBool(device, "UseHSDownLoad") ? 1 : 0;
    record.BuildDate = buildDateOf(lanText(device, "BuildDate"));
    record.NetConnectState = static_cast<std::uint8_t>(lanIntOrZero(device, "NetConnectState") & 0xFF);
    fillDefaultCredentials(record, device);
    return record;
}

} // namespace

std::optional<tagTarn_NetworkCommon_V2> readSearchAnswer(const char* data, std::size_t size)
{
    if (size <= LAN_HEADER_SIZE)
        return std::nullopt;
    const std::optional<Json::Value> answer = lanParseObject(lanMessageText(data, size));
    if (!answer) {
        qCDebug(lcNet) << "Parse Failed \r\n";
        return std::nullopt;
    }
    if (lanInt(*answer, "Ret") != LAN_RET_OK)
        return std::nullopt;
    const Json::Value* device = answer->find(kDeviceMember, kDeviceMember + std::strlen(kDeviceMember));
    if (device == nullptr || !device->isObject())
        return std::nullopt;
    return recordOf(*device);
}
