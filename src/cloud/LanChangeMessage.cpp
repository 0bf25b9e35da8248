#include "cloud/LanChangeMessage.h"

#include "Global/Md5Forms.h"
#include "LanProto.h"
#include "cloud/LanAddressText.h"
#include "cloud/LanJson.h"
#include "cloud/LanText.h"

#include <array>
#include <string>

namespace {

using Record = NetCommonRecord;

// "0x" and eight digits, and the terminator.
constexpr std::size_t kAddressTextSize = 11;

using IntMember = LanMember<Record, std::int32_t>;
constexpr IntMember kIntMembers[] = {
    {"EncryptType", &Record::EncryptType},
    {"HttpPort", &Record::HttpPort},
    {"MonMode", &Record::MonMode},
    {"MaxBps", &Record::MaxBps},
    {"SSLPort", &Record::SSLPort},
    {"TCPMaxConn", &Record::TCPMaxConn},
    {"TCPPort", &Record::TCPPort},
    {"TransferPlan", &Record::TransferPlan},
    {"UDPPort", &Record::UDPPort},
};

using AddressMember = LanMember<Record, Tarn_IPAddress>;
constexpr AddressMember kAddressMembers[] = {
    {"HostIP", &Record::HostIP},
    {"GateWay", &Record::GateWay},
    {"Submask", &Record::Submask},
};

std::string addressText(const Tarn_IPAddress& address)
{
    std::array<char, kAddressTextSize> text{};
    return StringToHex(text.data(), &address);
}

std::string passwordHash(const Record& record)
{
    const std::string password(lanFieldText(record.Password));
    std::array<signed char, kMd5PasswordChars> hash{};
    MD5Encrypt(hash.data(), reinterpret_cast<const unsigned char*>(password.c_str()));
    return {reinterpret_cast<const char*>(hash.data()), hash.size()};
}

std::string text(std::string_view field) { return std::string(field); }

Json::Value settingsOf(const Record& record)
{
    Json::Value settings(Json::objectValue);
    settings["DvrMac"] = text(lanFieldText(record.DvrMac));
    settings["HostName"] = text(lanFieldText(record.HostName));
    settings["MAC"] = text(lanFieldText(record.MAC));
    settings["Username"] = text(lanFieldText(record.Username));
    settings["Password"] = passwordHash(record);
    settings["UseHSDownLoad"] = record.UseHSDownLoad != 0;
    for (const AddressMember& member : kAddressMembers)
        settings[member.name] = addressText(record.*member.field);
    for (const IntMember& member : kIntMembers)
        settings[member.name] = record.*member.field;
    return settings;
}

} // namespace

QByteArray buildChangeMessage(int channel, const NetCommonRecord& record)
{
    const std::string body = writeLanObject(settingsOf(record));
    QByteArray message(LAN_HEADER_SIZE, '\0');
    lan_write_header(reinterpret_cast<std::uint8_t*>(message.data()), LAN_MSG_CHANGE, channel,
        static_cast<std::uint32_t>(body.size()));
    message.append(body.data(), static_cast<int>(body.size()));
    return message;
}

std::optional<int> readChangeAnswer(const char* data, std::size_t size)
{
    if (size <= LAN_HEADER_SIZE || size > LAN_CHANGE_ANSWER_MAX)
        return std::nullopt;
    const std::optional<Json::Value> answer = lanParseObject(lanMessageText(data, size));
    return answer ? lanInt(*answer, "Ret") : std::nullopt;
}
