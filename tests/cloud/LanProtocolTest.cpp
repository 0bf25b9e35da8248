// The bytes of the LAN protocol, without a network: address texts, the
// library's reading of what the simulated device sends, and the change
// message against an implementation of the device side of our own.

#include "Flood.h"
#include "LanDevice.h"
#include "LanProto.h"

#include "Global/Md5Forms.h"
#include "cloud/LanAddressText.h"
#include "cloud/LanChangeMessage.h"
#include "cloud/LanSearchAnswer.h"
#include "cloud/LanText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using tarn::lansim::LanDeviceDescription;

std::optional<tagTarn_NetworkCommon_V2> read(const std::string& datagram)
{
    return readSearchAnswer(datagram.data(), datagram.size());
}

// A search answer with `members` in its device object.
std::string answerWith(const std::string& members)
{
    const std::string text = R"({"Ret":100,"NetWork.NetCommon":{"MAC":"00:12:31:00:00:01")" + members + "}}";
    std::string datagram(LAN_HEADER_SIZE, '\0');
    lan_write_header(reinterpret_cast<std::uint8_t*>(datagram.data()), LAN_MSG_SEARCH_ANSWER, 0,
        static_cast<std::uint32_t>(text.size()));
    return datagram + text;
}

TEST(LanAddressText, HexTextsRoundTripWithTheFirstOctetLast)
{
    struct Case {
        const char* text;
        std::array<std::uint8_t, 4> octets;
    };
    const Case cases[] = {
        {"0x0302010A", {10, 1, 2, 3}},
        {"0xc0a80001", {1, 0, 168, 192}},
        {"0x0302", {0, 0, 2, 3}}, // digits past the end read as 0
        {"0xZZ02010A", {10, 1, 2, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Tarn_IPAddress address{{9, 9, 9, 9}};
        HexToString(&address, c.text);
        EXPECT_EQ(std::to_array(address.c), c.octets) << c.text;
    }
    char text[16] = "";
    const Tarn_IPAddress address{{10, 1, 2, 3}};
    EXPECT_STREQ(StringToHex(text, &address), "0x0302010A");

    struct Sixteen {
        int value;
        const char* text;
    };
    for (const Sixteen& s :
        {Sixteen{0, "00"}, Sixteen{15, "0F"}, Sixteen{16, "10"}, Sixteen{255, "FF"}, Sixteen{4096, "10"}}) {
        char out[8];
        ToSixteen(s.value, out);
        EXPECT_STREQ(out, s.text) << s.value;
    }
}

TEST(LanSearchAnswer, TheSimulatedDeviceIsReadWholeWithItsCredentials)
{
    LanDeviceDescription device;
    device.address = "10.1.0.10";
    device.gateway = "10.1.0.1";
    device.monMode = "UDP";
    device.defaultUser = "admin";
    device.defaultPassword = "Fresh1";

    const auto record = read(tarn::lansim::searchAnswer(device));

    ASSERT_TRUE(record);
    EXPECT_STREQ(record->MAC, device.mac.c_str());
    EXPECT_STREQ(record->SN, device.serial.c_str());
    EXPECT_EQ(std::to_array(record->HostIP.c), (std::array<std::uint8_t, 4>{10, 1, 0, 10}));
    EXPECT_EQ(std::to_array(record->Submask.c), (std::array<std::uint8_t, 4>{255, 255, 255, 0}));
    EXPECT_EQ(record->TCPPort, 34567);
    EXPECT_EQ(record->MonMode, Tarn_LanMonUdp);
    EXPECT_EQ(record->BuildDate.year, 2024);
    EXPECT_EQ(record->BuildDate.hour, 10);
    EXPECT_EQ(record->BuildDate.minute, 5);
    EXPECT_STREQ(record->DefaultUser, "admin");
    EXPECT_STREQ(record->DefaultPassword, "Fresh1");
}

TEST(LanSearchAnswer, MembersAreReadByTypeAndCutToTheirFields)
{
    const std::string longName(200, 'n');
    struct Case {
        const char* what;
        std::string members;
        void (*check)(const tagTarn_NetworkCommon_V2&);
    };
    const Case cases[] = {
        {"lower-case mode", R"(,"MonMode":"udp")",
            [](const auto& r) { EXPECT_EQ(r.MonMode, Tarn_LanMonOther); }},
        {"date only", R"(,"BuildDate":"2023-07-09")",
            [](const auto& r) {
                EXPECT_EQ(r.BuildDate.day, 9);
                EXPECT_EQ(r.BuildDate.hour, 0);
            }},
        {"wrong types", R"(,"TCPPort":"80","HostName":7,"SN":{},"UseHSDownLoad":"yes","HostIP":1)",
            [](const auto& r) {
                EXPECT_EQ(r.TCPPort, 0);
                EXPECT_STREQ(r.HostName, "");
                EXPECT_EQ(r.UseHSDownLoad, 0);
            }},
        {"long name", R"(,"HostName":")" + longName + "\"",
            [](const auto& r) { EXPECT_EQ(lanFieldText(r.HostName), std::string(63, 'n')); }},
        {"cut inside a character", R"(,"HostName":")" + std::string(62, 'n') + "\xC3\xA9\"",
            [](const auto& r) { EXPECT_EQ(lanFieldText(r.HostName), std::string(62, 'n')); }},
        {"credentials not decryptable", R"(,"RandomUser":"AAAAAAAAAAAAAAAAAAAAAAA=")",
            [](const auto& r) { EXPECT_STREQ(r.DefaultUser, ""); }},
    };
    for (const Case& c : cases) {
        const auto record = read(answerWith(c.members));
        ASSERT_TRUE(record) << c.what;
        c.check(*record);
    }
}

TEST(LanSearchAnswer, MalformedDatagramsAreNoDeviceOrAFloodDeviceAndNeverThrow)
{
    for (const std::string& datagram : tarn::lansim::malformedDatagrams()) {
        const auto record = read(datagram);
        if (record) {
            EXPECT_EQ(lanFieldText(record->MAC).rfind(tarn::lansim::kFloodMacPrefix, 0), 0u);
            EXPECT_NE(std::memchr(record->DefaultPassword, 0, sizeof record->DefaultPassword), nullptr);
            EXPECT_NE(std::memchr(record->Version, 0, sizeof record->Version), nullptr);
        }
    }
}

TEST(LanCredentialKey, SerialFeatureAndBuildTimeMakeTheKey)
{
    std::array<std::uint8_t, LAN_KEY_SIZE> key{};
    lan_credential_key(key.data(), "ABCDEFGH", "12345678XYZ", 10, 5);
    EXPECT_EQ(std::string(key.begin(), key.end()), "ABCDEF123456780F");
    lan_credential_key(key.data(), "AB", "", 23, 59);
    EXPECT_EQ(std::string(key.begin(), key.end()),
        std::string("AB\0\0\0\0\0\0\0\0\0\0\0\0"
                    "52",
            16));
}

TEST(LanChangeMessage, TheDeviceSideTakesTheChangeWithTheRightPasswordOnly)
{
    std::array<signed char, kMd5PasswordChars> form{};
    MD5Encrypt(form.data(), reinterpret_cast<const unsigned char*>("secret"));
    EXPECT_EQ(tarn::lansim::passwordForm("secret"), std::string(form.begin(), form.end()));

    LanDeviceDescription device;
    device.password = "secret";
    NetCommonRecord record{};
    std::strcpy(record.MAC, device.mac.c_str());
    std::strcpy(record.Username, "admin");
    std::strcpy(record.Password, "secret");
    record.HostIP = {{10, 1, 0, 50}};
    record.Submask = {{255, 255, 255, 0}};
    record.TCPPort = 35000;
    const QByteArray message = buildChangeMessage(254, record);
    const std::string text = message.mid(LAN_HEADER_SIZE).toStdString();

    const auto taken = tarn::lansim::applyChange(device, text);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->result, LAN_RET_OK);
    EXPECT_EQ(device.address, "10.1.0.50");
    EXPECT_EQ(device.tcpPort, 35000);
    EXPECT_LE(taken->answer.size(), static_cast<std::size_t>(LAN_CHANGE_ANSWER_MAX));
    EXPECT_EQ(readChangeAnswer(taken->answer.data(), taken->answer.size()), LAN_RET_OK);

    std::strcpy(record.Password, "guess");
    const auto refused
        = tarn::lansim::applyChange(device, buildChangeMessage(254, record).mid(20).toStdString());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, LAN_RET_PASSWORD);
}

TEST(LanChangeMessage, ChannelMarksTheHeaderAndLongOrUntypedAnswersAreNoAnswer)
{
    struct Case {
        int channel;
        char all;
        char one;
    };
    const NetCommonRecord record{};
    for (const Case& c : {Case{254, 1, 0}, Case{1, 0, 1}, Case{0, 0, 0}}) {
        const QByteArray message = buildChangeMessage(c.channel, record);
        EXPECT_EQ(message[LAN_OFFSET_CHANNEL_ALL], c.all) << c.channel;
        EXPECT_EQ(message[LAN_OFFSET_CHANNEL_ONE], c.one) << c.channel;
    }

    const std::string header(LAN_HEADER_SIZE, '\0');
    const std::string padded = header + R"({"Ret":606,"Pad":")" + std::string(150, ' ') + "\"}";
    EXPECT_EQ(readChangeAnswer(padded.data(), padded.size()), std::nullopt);
    for (const std::string& text :
        {std::string(R"({"Ret":"100"})"), std::string("[100]"), std::string("{}")}) {
        const std::string answer = header + text;
        EXPECT_EQ(readChangeAnswer(answer.data(), answer.size()), std::nullopt) << text;
    }
    const std::string refusal = header + R"({"Ret":606})";
    EXPECT_EQ(readChangeAnswer(refusal.data(), refusal.size()), LAN_RET_PASSWORD);
}

} // namespace
