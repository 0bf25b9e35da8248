// A host that knows the library only by its public header.
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

using tarn::test::HostRecorder;

// Each test gets its own application folder, where the library keeps its files.
class Host : public tarn::test::AppDirTest { };

TEST_F(Host, StartsAndStopsAHundredTimesAndAnIdleStopReturnsAtOnce)
{
    // The library's own waits are 5 s per module and 10 s for a search; an
    // idle stop must not sit out any of them. The bound stays below them and
    // far above what a loaded machine under a sanitizer needs.
    constexpr auto kPrompt = std::chrono::seconds(4);
    EXPECT_EQ(Tarn_Client_UnInit(), 0) << "a stop before any start";
    HostRecorder host;
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, TarnClientType_Arden), 0);
        const auto before = std::chrono::steady_clock::now();
        ASSERT_EQ(Tarn_Client_UnInit(), 0);
        ASSERT_LT(std::chrono::steady_clock::now() - before, kPrompt) << "round " << round;
    }
    EXPECT_EQ(host.count(), 0u);
}

TEST_F(Host, CloudErrorsTranslateByTable)
{
    const std::pair<int, int> cases[] = {
        {-31, -1},
        {-30, -5},
        {-29, -1},
        {-23, -1},
        {-22, -7},
        {-21, -8},
        {-20, -1},
        {-13, -1},
        {-12, -4},
        {-11, -5},
        {-9, -5},
        {-8, -1},
        {-7, -1},
        {-6, -5},
        {-2, -5},
        {-1, 0},
        {0, -1},
        {5, -1},
    };
    for (const auto& [cloud, client] : cases)
        EXPECT_EQ(ParseCloudError(cloud), client) << "cloud result " << cloud;
}

TEST_F(Host, StubsAndCapabilitiesAnswerTheirConstants)
{
    EXPECT_EQ(Tarn_Client_GetVendorCap(), 1);
    EXPECT_EQ(Tarn_Client_GetPlatformCap(), 3);
    EXPECT_EQ(Tarn_Client_StartAlarmLink(1L, 2), 1);
    EXPECT_EQ(Tarn_Client_SetBindCloudState(true), 1);
    EXPECT_EQ(Tarn_Client_TestIP("127.0.0.1"), 0);
    EXPECT_EQ(Tarn_Client_WriteLocalLogInfo(), 0);
    EXPECT_EQ(Tarn_Client_GetCloudDeviceList(nullptr), TARN_CLIENT_ERROR_NOT_SUPPORT);

    int records[4] = {};
    int count = 4;
    EXPECT_EQ(Tarn_Client_QureyDeviceRecordByChannel(1, 0, 0, 0, 0, records, &count), 0);
    EXPECT_EQ(Tarn_Client_QureyDeviceRecordByChannel(1, 0, 0, 0, 0, nullptr, &count), -1);
    EXPECT_EQ(Tarn_Client_QureyDeviceRecordByChannel(1, 0, 0, 0, 0, records, nullptr), -1);
}

TEST_F(Host, IntegerInATextArgumentRoundTrips)
{
    for (int64_t value : {int64_t{-1}, int64_t{0}, int64_t{7}, INT64_MIN, INT64_MAX})
        EXPECT_EQ(Tarn_TextArgToInt(Tarn_IntToTextArg(value)), value);
}

TEST_F(Host, LanFunctionsAnswerFromTheSharedLibraryWithoutTouchingTheNetwork)
{
    Tarn_LanDeviceInfo found = tarnNewLanDeviceInfo();
    EXPECT_EQ(Tarn_Client_SearchDevice(nullptr, nullptr, true, 1000, 0), 0);
    EXPECT_EQ(Tarn_Client_GetLanDeviceInfo(QStringLiteral("nobody_00:00:00:00:00:01"), &found), 0);
    EXPECT_EQ(Tarn_Client_GetLanDeviceInfo(QStringLiteral("nobody_00:00:00:00:00:01"), nullptr), -1);
    EXPECT_EQ(Tarn_Client_ModifyIPWithoutLogin(
                  "nobody_00:00:00:00:00:01", "10.0.0.2", 34567, "255.255.255.0", "10.0.0.1", "admin", ""),
        0);
    EXPECT_EQ(Tarn_Client_GetAutoGetAddress(1, reinterpret_cast<char*>(&found)), -1) << "not started";
    EXPECT_EQ(Tarn_Client_EnableAutoModDeviceIP(true), -1) << "not started";
    EXPECT_EQ(Tarn_Client_SetAutoModifyIP(1), 1);
}
