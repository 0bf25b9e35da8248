// The configuration module's requests about a device beside its records:
// another maker's decoder, the fisheye mode read back, the digital-channel
// status poller and the LAN search that notification 275 asks for.

#include "ConfigFixture.h"
#include "Global/DataCenter.h"
#include "Logic/ConfigureMdl.h"
#include "StandInModule.h"
#include "TarnClient.h"
#include "api/TarnConfigRecords.h"
#include "kostra.h"

#include <cstring>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kFishEyeConfig = 224;
constexpr int kChannelStatesConfig = 102;
constexpr int kFishEyeBytes = 64;

class ConfigureRequestsTest : public ConfigApiTest {
protected:
    // A configuration module of the test's own, whose notifications go to
    // `receiver` (the library's own module stays the running one).
    struct Probe {
        StandInModule receiver{nullptr};
        CConfigureMdl module{&receiver};

        // The first notification of `id` that reached the receiver.
        std::optional<Logic_Msg> notified(ConfigureMsgId id)
        {
            std::optional<Logic_Msg> found;
            waitFor([&] {
                receiver.Heartbeat();
                for (const Logic_Msg& m : receiver.received())
                    if (m.nMsgID == logicId(id) && m.nMsgKind == LogicMsgKind::Notification)
                        found = m;
                return found.has_value();
            });
            return found;
        }
    };

    // Stores a whole-device setting as the device's own.
    void store(unsigned long command, const void* bytes, std::size_t size)
    {
        const std::int64_t login = CDataCenter::Instance()->GetDevcInfo(device)->LoginID;
        ASSERT_EQ(KOSTRA_SetDevConfig(login, command, -1, static_cast<const char*>(bytes), size, 5000), 1);
    }
    void storeFishEye(std::int32_t modeWord, std::int32_t lensWord)
    {
        const std::int32_t record[kFishEyeBytes / 4] = {modeWord, lensWord};
        store(kFishEyeConfig, record, sizeof record);
    }
    int fishEyeMode()
    {
        int mode = -99;
        CConfigureMdl::running()->GetFishEyeMode(device, 0, &mode);
        return mode;
    }
};

TEST_F(ConfigureRequestsTest, AnotherMakersDecoderAnswersItsStatusWithItsChannelNames)
{
    const long decoder = Tarn_Client_AddDeviceByIP(
        "127.0.0.1", 9, "admin", "x", Tarn_Vendor_Other, "decoder", 0, 0, 0, Tarn_AddDevice_Unchecked);
    ASSERT_GT(decoder, 0);
    std::vector<char> names(sizeof(tarTarn_ChannelNames), '\0');
    std::vector<char> states(sizeof(tagTarn_NetDecorderChnStatusAll), '\0');
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_GetChannelName(decoder, names.data()), 1); // not asked of such a device
    ASSERT_EQ(Tarn_Client_GetDecoderStatus(decoder, states.data()), 1);
    const auto status = waitForMessage(from, [&](const HostMessage& m) {
        return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_DECODER_STATUS && m.p1 == decoder;
    });
    ASSERT_TRUE(status);
    EXPECT_EQ(status->s1.integer, reinterpret_cast<std::intptr_t>(states.data()));
    const auto named = waitForMessage(from, [&](const HostMessage& m) {
        return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_CHANNEL_NAMES && m.p1 == decoder;
    });
    ASSERT_TRUE(named);
    EXPECT_EQ(named->p3, status->p3);
    EXPECT_NE(named->s1.integer, 0);
    EXPECT_NE(named->s1.integer, reinterpret_cast<std::intptr_t>(names.data())) << "the library's record";
    std::size_t answers = 0;
    for (const HostMessage& m : host.messages())
        answers += m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_CHANNEL_NAMES && m.p1 == decoder;
    EXPECT_EQ(answers, 1u) << "the channel-name read of such a device sends nothing";
}

TEST_F(ConfigureRequestsTest, TheFishEyeModeReadsBackWhatWasSet)
{
    EXPECT_EQ(fishEyeMode(), -1) << "a device without the record";
    storeFishEye(0, 0);
    for (const int mode : {1, 2, 3, 0}) {
        SCOPED_TRACE(mode);
        const std::size_t stores = countEvents("config");
        ASSERT_EQ(Tarn_Client_SetFishEyeMode(device, 0, mode), 1);
        ASSERT_TRUE(waitForEvent("config", stores + 1));
        EXPECT_EQ(fishEyeMode(), mode);
    }
    storeFishEye(5, 10);
    EXPECT_EQ(fishEyeMode(), 4) << "a set mode word";
}

TEST_F(ConfigureRequestsTest, ThePollerSendsEachRecordersChannelStatesUntilStopped)
{
    std::vector<char> states(sizeof(tagTarn_NetDecorderChnStatusAll));
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = static_cast<char>(i % 251);
    store(kChannelStatesConfig, states.data(), states.size());
    Probe probe;
    probe.module.digitalStatus().start();
    const auto sent = probe.notified(ConfigureMsgId::DigitalStatus);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->lDeviceID, device);
    ASSERT_NE(sent->pBuf1, nullptr);
    EXPECT_EQ(std::memcmp(sent->pBuf1, states.data(), states.size()), 0);

    // Stopping ends the pause between rounds at once.
    const auto start = std::chrono::steady_clock::now();
    probe.module.digitalStatus().stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(probe.module.digitalStatus().running());
}

TEST_F(ConfigureRequestsTest, TheSearchOfNotification275IsAnsweredWithItsOutcome)
{
    Probe probe;
    Logic_Msg search = makeLogicMsg(logicId(ConfigureMsgId::DeviceSearch), LogicMsgKind::Notification,
        LogicModuleId::Application, LogicModuleId::Configure);
    EXPECT_EQ(probe.module.DealWithOneNotify(search), 0);
    const auto done = probe.notified(ConfigureMsgId::DeviceSearchDone);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->nSrcModule, LogicModuleId::Configure);
    // The test's network has no interface to search through.
    EXPECT_EQ(done->nResult, -1);
    Tarn_LanDeviceInfo found{};
    EXPECT_NE(CDataCenter::Instance()->GetFirstSearchDevice(found), 1);
}

} // namespace
} // namespace tarn::test
