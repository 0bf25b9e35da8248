// What a LAN search makes of the connection layer's records: merged by MAC
// or serial, ordered by address, keyed by vendor.

#include "Handler/LanSearchResults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using tarn::handler::addressOrderKey;
using tarn::handler::lanDeviceKey;
using tarn::handler::mergeFound;
using tarn::handler::sortByAddress;

Tarn_LanDeviceInfo device(const char* mac, const char* serial, int vendor = 0, const char* address = "")
{
    Tarn_LanDeviceInfo record = tarnNewLanDeviceInfo();
    std::strcpy(record.MAC, mac);
    std::strcpy(record.SN, serial);
    std::strcpy(record.HostIP, address);
    record.Vendor = vendor;
    return record;
}

std::vector<std::string> addresses(const std::vector<Tarn_LanDeviceInfo>& records)
{
    std::vector<std::string> texts;
    for (const Tarn_LanDeviceInfo& record : records)
        texts.emplace_back(record.HostIP);
    return texts;
}

const char* const kMac = "00:12:31:00:00:0a";

TEST(LanSearchResults, RecordsOfOneDeviceMergeAndAnotherMakerNeverReplacesTheOwnOne)
{
    struct Case {
        const char* what;
        std::vector<Tarn_LanDeviceInfo> found;
        std::vector<std::string> kept; // by address
    };
    const Case cases[] = {
        {"same MAC: the later wins", {device(kMac, "S1", 0, "10.0.0.1"), device(kMac, "S1", 0, "10.0.0.2")},
            {"10.0.0.2"}},
        {"vendor 3 does not replace the own vendor",
            {device(kMac, "S1", 0, "10.0.0.1"), device(kMac, "S1", 3, "10.0.0.2")}, {"10.0.0.1"}},
        {"the own vendor replaces vendor 3",
            {device(kMac, "S1", 3, "10.0.0.1"), device(kMac, "S1", 0, "10.0.0.2")}, {"10.0.0.2"}},
        {"a MAC without separators merges by serial",
            {device("00123100000a", "S1", 0, "10.0.0.1"), device("00123100000b", "S1", 0, "10.0.0.2")},
            {"10.0.0.2"}},
        {"neither MAC nor serial: dropped", {device("", "", 0, "10.0.0.1")}, {}},
        {"different MACs stay apart",
            {device(kMac, "S1", 0, "10.0.0.1"), device("00:12:31:00:00:0b", "S1", 0, "10.0.0.2")},
            {"10.0.0.1", "10.0.0.2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addresses(mergeFound(c.found)), c.kept) << c.what;
}

TEST(LanSearchResults, AddressesSortInBase255WithTheLaterOfEqualKeysFirst)
{
    EXPECT_EQ(addressOrderKey(device(kMac, "S", 0, "10.0.0.255")),
        addressOrderKey(device(kMac, "S", 0, "10.0.1.0")));
    EXPECT_EQ(addressOrderKey(device(kMac, "S", 0, "host")), 0u);

    const std::vector<Tarn_LanDeviceInfo> merged{device("a", "1", 0, "10.0.0.10"),
        device("b", "2", 0, "10.0.0.9"), device("c", "3", 0, "10.0.0.255"), device("d", "4", 0, "10.0.1.0"),
        device("e", "5", 0, "no number")};

    EXPECT_EQ(addresses(sortByAddress(merged)),
        (std::vector<std::string>{"no number", "10.0.0.9", "10.0.0.10", "10.0.1.0", "10.0.0.255"}));
}

TEST(LanSearchResults, TheKeyDependsOnTheVendor)
{
    struct Case {
        int vendor;
        std::string key;
    };
    const Case cases[] = {
        {0, std::string("SN1_") + kMac},
        {8, std::string("SN1_") + kMac},
        {10, std::string("SN1_") + kMac},
        {1, "SN1_SN1"},
        {5, "SN1_SN1"},
        {3, std::string(kMac) + "_" + kMac},
        {2, ""},
        {7, ""},
        {11, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lanDeviceKey(device(kMac, "SN1", c.vendor)), c.key) << "vendor " << c.vendor;
}

} // namespace
