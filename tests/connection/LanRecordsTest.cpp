// A search answer into the host's record and a change request into the
// change message's record.

#include "connection/LanRecords.h"
#include "api/TarnLan.h"

#include "Global/Md5Forms.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using namespace tarn::connection;

std::string md5Middle(const char* text)
{
    std::array<signed char, 17> out{};
    MD5EncryptV2(out.data(), reinterpret_cast<const unsigned char*>(text), Md5HexMiddleLower);
    return reinterpret_cast<const char*>(out.data());
}

tagTarn_NetworkCommon_V2 reply()
{
    tagTarn_NetworkCommon_V2 r;
    std::memset(&r, 0, sizeof r);
    std::strcpy(r.HostName, "Front door");
    r.HostIP = {{10, 1, 0, 10}};
    r.Submask = {{255, 255, 255, 0}};
    r.GateWay = {{10, 1, 0, 1}};
    std::strcpy(r.MAC, "00:12:34:56:78:9a");
    r.HttpPort = 80;
    r.TCPPort = 34600;
    r.SSLPort = 8443;
    r.UDPPort = 34568;
    r.TCPMaxConn = 10;
    r.MaxBps = 4096;
    r.ExtraValue = 7;
    r.UseHSDownLoad = 1;
    r.DeviceType = 4;
    std::strcpy(r.Version, "V1.2");
    r.BuildDate.year = 2024;
    std::strcpy(r.DefaultUser, "admin");
    std::strcpy(r.DefaultPassword, "Fresh1");
    std::strcpy(r.SdkInfo2, "sdk");
    return r;
}

TEST(LanRecordsTest, SerialMadeUpFromTheMacIsTheMd5OfTheMacPlusFive)
{
    EXPECT_EQ(serialFromMac("00:12:34:56:78:9a", 32), md5Middle("00123456789f"));
    EXPECT_EQ(serialFromMac("ff:ff:ff:ff:ff:ff", 32), md5Middle("1000000000004"));
    EXPECT_EQ(serialFromMac("", 32), md5Middle("000000000005"));
}

TEST(LanRecordsTest, ReplyBecomesTheHostRecordWithItsFieldsInPlace)
{
    const Tarn_LanDeviceInfo info = lanDeviceFromReply(reply(), 0);

    EXPECT_STREQ(info.HostName, "Front door");
    EXPECT_STREQ(info.HostIP, "10.1.0.10");
    EXPECT_STREQ(info.Submask, "255.255.255.0");
    EXPECT_STREQ(info.GateWay, "10.1.0.1");
    EXPECT_STREQ(info.MAC, "00:12:34:56:78:9a");
    EXPECT_EQ(std::string(info.SN), md5Middle("00123456789f"));
    EXPECT_EQ(info.TCPPort, 34600);
    EXPECT_EQ(info.UDPPort, 34568);
    EXPECT_EQ(info.HttpPort, 80);
    EXPECT_EQ(info.SSLPort, 8443);
    EXPECT_EQ(info.TCPMaxConn, 10);
    EXPECT_EQ(info.MaxBps, 4096);
    EXPECT_EQ(info.ExtraValue, 7);
    EXPECT_EQ(info.UseHSDownLoad, 1);
    EXPECT_EQ(info.DeviceKind, 1);
    EXPECT_STREQ(info.Version, "V1.2");
    EXPECT_EQ(info.BuildDate.year, 2024);
    EXPECT_STREQ(info.DefaultUser, "admin");
    EXPECT_STREQ(info.DefaultPassword, "Fresh1");
    EXPECT_STREQ(info.SdkInfo2, "") << "the SDK's fields come only from its own search";
    EXPECT_STREQ(lanDeviceFromReply(reply(), kSdkSearchMode).SdkInfo2, "sdk");
}

TEST(LanRecordsTest, UnterminatedReplyTextsAreCutAndTerminated)
{
    tagTarn_NetworkCommon_V2 r = reply();
    std::memset(r.HostName, 'h', sizeof r.HostName);
    std::memset(r.SN, 's', sizeof r.SN);
    std::memset(r.DefaultPassword, 'p', sizeof r.DefaultPassword);

    const Tarn_LanDeviceInfo info = lanDeviceFromReply(r, 0);

    EXPECT_EQ(std::string(info.HostName), std::string(63, 'h'));
    EXPECT_EQ(std::string(info.SN), std::string(31, 's'));
    EXPECT_EQ(std::string(info.DefaultPassword), std::string(9, 'p'));
}

TEST(LanRecordsTest, DeviceKindByDeviceType)
{
    const std::pair<int, int> kinds[] = {{0, 2}, {3, 2}, {5, 2}, {4, 1}, {2, 3}, {1, 0}, {6, 0}, {-1, 0}};
    for (const auto& [type, kind] : kinds)
        EXPECT_EQ(deviceKindOf(type), kind) << type;
}

TEST(LanRecordsTest, ChangeRequestBecomesTheChangeRecord)
{
    tagTarn_AddrConfig request;
    std::memset(&request, 0, sizeof request);
    request.lanDevInfo = lanDeviceFromReply(reply(), 0);
    std::strcpy(request.lanDevInfo.HostIP, "10.1.0.50");
    request.lanDevInfo.TCPPort = 35000;
    std::strcpy(request.UserName, "admin");
    std::strcpy(request.Password, "secret");
    std::strcpy(request.HostMac, "02:00:00:00:00:01");
    request.ModifyFlag = 1;

    const NetCommonRecord record = addressChangeRecord(request);

    EXPECT_EQ(std::memcmp(record.HostIP.c, "\x0a\x01\x00\x32", 4), 0);
    EXPECT_EQ(std::memcmp(record.Submask.c, "\xff\xff\xff\x00", 4), 0);
    EXPECT_EQ(std::memcmp(record.GateWay.c, "\x0a\x01\x00\x01", 4), 0);
    EXPECT_EQ(record.TCPPort, 35000);
    EXPECT_EQ(record.HttpPort, 80);
    EXPECT_EQ(record.SSLPort, 8443);
    EXPECT_EQ(record.UDPPort, 34568);
    EXPECT_EQ(record.MaxBps, 4096);
    EXPECT_EQ(record.UseHSDownLoad, 1);
    EXPECT_STREQ(record.MAC, "00:12:34:56:78:9a");
    EXPECT_STREQ(record.Username, "admin");
    EXPECT_STREQ(record.Password, "secret");
    EXPECT_STREQ(record.DvrMac, "02:00:00:00:00:01");
    EXPECT_EQ(record.EncryptType, 1);

    std::memset(request.lanDevInfo.HostIP, '9', sizeof request.lanDevInfo.HostIP);
    EXPECT_EQ(std::memcmp(addressChangeRecord(request).HostIP.c, "\0\0\0\0", 4), 0) << "no dotted address";
}

} // namespace
