#include "LanDevice.h"

#include "LanJsonObject.h"
#include "LanProto.h"

#include <arpa/inet.h>
#include <json/writer.h>
#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/md.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace tarn::lansim {
namespace {

constexpr std::size_t kAesBlock = 16;
constexpr char kPasswordAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned kPasswordAlphabetSize = sizeof kPasswordAlphabet - 1;
constexpr int kPasswordFormChars = 8;
constexpr std::size_t kWireAddressDigits = 8;

std::string compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

LanDatagram message(std::uint16_t id, const Json::Value& body)
{
    const std::string text = compact(body);
    std::string datagram(LAN_HEADER_SIZE, '\0');
    lan_write_header(
        reinterpret_cast<std::uint8_t*>(datagram.data()), id, 0, static_cast<std::uint32_t>(text.size()));
    return datagram + text;
}

LanDatagram changeAnswer(int result)
{
    Json::Value body(Json::objectValue);
    body["Ret"] = result;
    body["SessionID"] = "0x00000000";
    return message(LAN_MSG_CHANGE_ANSWER, body);
}

std::string textOf(const Json::Value& object, const char* name)
{
    const Json::Value& value = object[name];
    return value.isString() ? value.asString() : std::string();
}

std::optional<int> intOf(const Json::Value& object, const char* name)
{
    const Json::Value& value = object[name];
    return value.isInt() ? std::optional<int>(value.asInt()) : std::nullopt;
}

} // namespace

std::string passwordForm(const std::string& password)
{
    std::array<unsigned char, 16> digest{};
    mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_MD5),
        reinterpret_cast<const unsigned char*>(password.data()), password.size(), digest.data());
    std::string form;
    for (int i = 0; i < kPasswordFormChars; ++i)
        form += kPasswordAlphabet[(digest[2 * i] + digest[2 * i + 1]) % kPasswordAlphabetSize];
    return form;
}

std::string addressToWire(const std::string& dotted)
{
    in_addr address{};
    if (::inet_pton(AF_INET, dotted.c_str(), &address) != 1)
        return {};
    const auto* octets = reinterpret_cast<const std::uint8_t*>(&address.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X%02X", octets[3], octets[2], octets[1], octets[0]);
    return text;
}

std::optional<std::string> addressFromWire(const std::string& wire)
{
    if (wire.size() != 2 + kWireAddressDigits || wire.compare(0, 2, "0x") != 0
        || wire.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::strtoul(wire.c_str() + 2, nullptr, 16);
    char text[INET_ADDRSTRLEN];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", value & 0xFF, (value >> 8) & 0xFF,
        (value >> 16) & 0xFF, (value >> 24) & 0xFF);
    return std::string(text);
}

std::string encryptCredentials(const LanDeviceDescription& device)
{
    std::string plain = LAN_CREDENTIAL_USER_MARK + device.defaultUser + LAN_CREDENTIAL_SEPARATOR
        + LAN_CREDENTIAL_PASSWORD_MARK + device.defaultPassword;
    plain.resize((plain.size() + kAesBlock - 1) / kAesBlock * kAesBlock, '\0');
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(device.buildDate.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    std::array<std::uint8_t, LAN_KEY_SIZE> key{};
    lan_credential_key(key.data(), device.serial.c_str(), device.otherFunction.c_str(), hour, minute);

    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    std::array<unsigned char, kAesBlock> iv{};
    std::string coded(plain.size(), '\0');
    mbedtls_aes_setkey_enc(&aes, key.data(), 128);
    mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_ENCRYPT, plain.size(), iv.data(),
        reinterpret_cast<const unsigned char*>(plain.data()), reinterpret_cast<unsigned char*>(coded.data()));
    mbedtls_aes_free(&aes);

    std::string text(4 * (coded.size() + 2) / 3 + 1, '\0');
    std::size_t length = 0;
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(text.data()), text.size(), &length,
        reinterpret_cast<const unsigned char*>(coded.data()), coded.size());
    text.resize(length);
    return text;
}

LanDatagram searchAnswer(const LanDeviceDescription& device)
{
    Json::Value net(Json::objectValue);
    net["HostName"] = device.hostName;
    net["HostIP"] = addressToWire(device.address);
    net["Submask"] = addressToWire(device.mask);
    net["GateWay"] = addressToWire(device.gateway);
    net["TCPPort"] = device.tcpPort;
    net["HttpPort"] = device.httpPort;
    net["SSLPort"] = device.sslPort;
    net["UDPPort"] = device.udpPort;
    net["TCPMaxConn"] = device.tcpMaxConn;
    net["MaxBps"] = device.maxBps;
    net["MonMode"] = device.monMode;
    net["UseHSDownLoad"] = false;
    net["MAC"] = device.mac;
    net["SN"] = device.serial;
    net["ChannelNum"] = device.channels;
    net["DeviceType"] = device.deviceType;
    net["Version"] = device.version;
    net["BuildDate"] = device.buildDate;
    net["OtherFunction"] = device.otherFunction;
    net["NetConnectState"] = 0;
    if (!device.defaultUser.empty())
        net["RandomUser"] = encryptCredentials(device);
    Json::Value body(Json::objectValue);
    body["NetWork.NetCommon"] = net;
    body["Ret"] = LAN_RET_OK;
    body["SessionID"] = "0x00000000";
    return message(LAN_MSG_SEARCH_ANSWER, body);
}

std::optional<ChangeOutcome> applyChange(LanDeviceDescription& device, const std::string& text)
{
    const std::optional<Json::Value> change = lanParseObject(text);
    if (!change || ::strcasecmp(textOf(*change, "MAC").c_str(), device.mac.c_str()) != 0)
        return std::nullopt;
    ChangeOutcome outcome;
    if (textOf(*change, "Username") != device.user
        || textOf(*change, "Password") != passwordForm(device.password)) {
        outcome.result = LAN_RET_PASSWORD;
    } else {
        const auto address = addressFromWire(textOf(*change, "HostIP"));
        const auto mask = addressFromWire(textOf(*change, "Submask"));
        const auto gateway = addressFromWire(textOf(*change, "GateWay"));
        const auto port = intOf(*change, "TCPPort");
        if (!address || !mask || !gateway || !port || *port <= 0 || *port > 65535) {
            outcome.result = LAN_RET_BAD_SETTINGS;
        } else {
            device.address = *address;
            device.mask = *mask;
            device.gateway = *gateway;
            device.tcpPort = *port;
            device.httpPort = intOf(*change, "HttpPort").value_or(device.httpPort);
            if (const std::string name = textOf(*change, "HostName"); !name.empty())
                device.hostName = name;
            outcome.result = LAN_RET_OK;
            outcome.settingsTaken = true;
        }
    }
    outcome.answer = changeAnswer(outcome.result);
    return outcome;
}

} // namespace tarn::lansim
