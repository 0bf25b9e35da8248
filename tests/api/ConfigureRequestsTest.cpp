// The configuration module's requests about a device beside its records:
// another maker's decoder, the fisheye mode read back, the digital-channel
// status poller and the LAN search that notification 275 asks for.

#include "ConfigFixture.h"
#include "Global/DataCenter.h"
#include "Global/DeviceStates.h"
#include "Handler/ConfigureHandle.h"
#include "Logic/ConfigureMdl.h"
#include "StandInModule.h"
#include "TarnClient.h"
#include "api/TarnConfigRecords.h"
#include "kostra.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kFishEyeConfig = 224;
constexpr int kChannelStatesConfig = 102;
constexpr int kFishEyeBytes = 64;
constexpr int kChannelNamesConfig = 0;
constexpr int kDigitalTourConfig = 97;
constexpr int kScreenDivisionConfig = 98;
constexpr int kScreenDivisionBytes = 2632;
constexpr int kScreenDivisionOffset = 8;

class ConfigureRequestsTest : public ConfigApiTest {
protected:
    // A configuration module of the test's own, whose notifications go to
    // `receiver` (the library's own module stays the running one).
    struct Probe {
        StandInModule receiver{nullptr};
        CConfigureMdl module{&receiver};

        // The first notification of `id` that reached the receiver.
        std::optional<Logic_Msg> notified(LogicMsgId id)
        {
            std::optional<Logic_Msg> found;
            waitFor([&] {
                receiver.Heartbeat();
                for (const Logic_Msg& m : receiver.received())
                    if (m.nMsgID == id && m.nMsgKind == LogicMsgKind::Notification)
                        found = m;
                return found.has_value();
            });
            return found;
        }
    };

    // Stores a setting (of the whole device by default) as the device's own.
    void store(unsigned long command, const void* bytes, std::size_t size, int channel = -1)
    {
        const std::int64_t login = CDataCenter::Instance()->GetDevcInfo(device)->LoginID;
        ASSERT_EQ(
            KOSTRA_SetDevConfig(login, command, channel, static_cast<const char*>(bytes), size, 5000), 1);
    }
    void storeScreenDivision(std::int32_t division)
    {
        std::vector<char> record(kScreenDivisionBytes, '\0');
        std::memcpy(record.data() + kScreenDivisionOffset, &division, sizeof division);
        store(kScreenDivisionConfig, record.data(), record.size());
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
    const auto sent = probe.notified(LogicMsgId::DigitalStatus);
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
    Logic_Msg search = makeLogicMsg(LogicMsgId::DeviceSearch, LogicMsgKind::Notification,
        LogicModuleId::Application, LogicModuleId::Configure);
    EXPECT_EQ(probe.module.DealWithOneNotify(search), 0);
    const auto done = probe.notified(LogicMsgId::DeviceSearchDone);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->nSrcModule, LogicModuleId::Configure);
    // The test's network has no interface to search through.
    EXPECT_EQ(done->nResult, -1);
    Tarn_LanDeviceInfo found{};
    EXPECT_NE(CDataCenter::Instance()->GetFirstSearchDevice(found), 1);
}

// The handler's requests whose answers reach the host as its signals, on
// the pump's thread, with what the device keeps.
TEST_F(ConfigureRequestsTest, DecoderRequestsOfTheHandlerEndInItsSignals)
{
    CConfigureHandle& handle = *CConfigureHandle::Instance();
    std::atomic<int> tourRead{-1}, tourWritten{-1}, divisions{0}, namesRefreshed{0};
    std::atomic<long> loggedIn{0};
    // The receivers go before what they write; the signals come on the pump's thread.
    const QObject receivers;
    const auto on = [&](auto signal, auto receive) {
        QObject::connect(&handle, signal, &receivers, receive, Qt::DirectConnection);
    };
    on(&CConfigureHandle::updateDigiChTourCfg, [&](bool ok) { tourRead = ok; });
    on(&CConfigureHandle::digiChTourSeted, [&](bool ok) { tourWritten = ok; });
    on(&CConfigureHandle::refreshDecodeScreenDiv, [&](ulong about) {
        EXPECT_EQ(about, static_cast<ulong>(device));
        ++divisions;
    });
    on(&CConfigureHandle::sig_RefreshChannelName, [&](long about) {
        EXPECT_EQ(about, device);
        ++namesRefreshed;
    });

    // The digital-channel tour of channel 1, read, written and read back.
    constexpr unsigned long kChannel = 1;
    std::vector<char> kept(sizeof(TQ_DIGI_CH_TOUR_CFG));
    for (std::size_t i = 0; i < kept.size(); ++i)
        kept[i] = static_cast<char>(i % 241);
    store(kDigitalTourConfig, kept.data(), kept.size(), static_cast<int>(kChannel));
    auto tour = std::make_unique<TQ_DIGI_CH_TOUR_CFG>();
    handle.getDigiChTour(device, kChannel, tour.get());
    ASSERT_TRUE(waitFor([&] { return tourRead != -1; }));
    EXPECT_EQ(tourRead, 1);
    EXPECT_EQ(std::memcmp(tour->bytes, kept.data(), kept.size()), 0);
    tour->bytes[0] = 0x5a;
    handle.setDigiChTour(device, kChannel, tour.get());
    ASSERT_TRUE(waitFor([&] { return tourWritten != -1; }));
    EXPECT_EQ(tourWritten, 1);
    auto readBack = std::make_unique<TQ_DIGI_CH_TOUR_CFG>();
    tourRead = -1;
    handle.getDigiChTour(device, kChannel, readBack.get());
    ASSERT_TRUE(waitFor([&] { return tourRead != -1; }));
    EXPECT_EQ(readBack->bytes[0], 0x5a);
    tourRead = -1;
    handle.getDigiChTour(device + 1000, kChannel, readBack.get());
    ASSERT_TRUE(waitFor([&] { return tourRead != -1; }));
    EXPECT_EQ(tourRead, 0) << "no such device";

    // A decoder's division: four windows for a set value; the link wall,
    // which devices refuse, leaves one.
    storeScreenDivision(1);
    on(&CConfigureHandle::sig_deviceLogined, [&](long about) { loggedIn = about; });
    handle.deviceLogined(device);
    EXPECT_EQ(loggedIn, device) << "told on the caller's thread, before the answer";
    ASSERT_TRUE(waitFor([&] { return divisions == 1; }));
    EXPECT_EQ(CDataCenter::Instance()->GetDisplaySplit(static_cast<unsigned long>(device)), 4);
    handle.DealLinkWall(0, 0, static_cast<unsigned long>(device), 0);
    ASSERT_TRUE(waitFor([&] { return divisions == 2; }));
    EXPECT_EQ(CDataCenter::Instance()->GetDisplaySplit(static_cast<unsigned long>(device)), 1);

    // The channel names land in the data store before the host is told.
    TQ_CHANNELNAME_CFG names{};
    std::memcpy(&names, "front door", sizeof "front door");
    store(kChannelNamesConfig, &names, sizeof names);
    handle.GetChannelName(static_cast<unsigned long>(device));
    ASSERT_TRUE(waitFor([&] { return namesRefreshed == 1; }));
    TQ_CHANNELNAME_CFG cached{};
    ASSERT_EQ(CDataCenter::Instance()->GetDevChannelName(static_cast<unsigned long>(device), cached), 0);
    EXPECT_EQ(std::memcmp(&cached, &names, sizeof names), 0);
}

} // namespace
} // namespace tarn::test
