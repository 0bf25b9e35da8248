// Device configuration through the exported functions, as a host does it:
// records written by type number reach the simulated device and come back
// from it, per channel and across a lost link.

#include "ConfigFixture.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Logic/LogicMdl.h"
#include "Praxen.h"
#include "TarnClient.h"
#include "api/TarnConfigRecords.h"
#include "connection/ConfigTypeTable.h"
#include "kostra.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <cstring>
#include <future>
#include <set>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;
using config::ConfigTypeDescriptor;
using config::SizeRule;

constexpr int kWholeDevice = -1;
constexpr int kCameraLight = 353;

// Bytes that differ per type, channel and seed, so that a record read from
// another channel or another type cannot pass for the one written.

// Types whose write is not what their read returns: actions the device takes
// (a disk operation, a restore, a registration, a test mail), views that read
// more than they write, and records whose parts the device alone fills.
const std::set<int> kNotStored = {
    1,   // the version block's clock is read only
    8,   // the DDNS server list is the device's
    12,  // writes only the RTSP part (a test of its own below)
    36,  // a disk operation
    40,  // general settings: the device takes only its function switches
    41,  // restore defaults
    43,  // the display's tail is the general settings, written by type 40
    52,  // an alarm input is read by number, written as input 0
    71,  // an import is not an export
    356, // a log the device keeps
};

// Types that take a channel but whose record the device keeps once.
const std::set<int> kDeviceWideRecords = {53, 345};

// Parts that the device keeps as JSON documents of typed values: raw bytes
// would not survive them, so the pattern leaves them zero.
struct DocumentPart {
    int type;
    std::size_t offset;
    std::size_t size;
};
constexpr DocumentPart kDocumentParts[] = {
    {32, offsetof(tagTarn_SPVMN_Config, SpvSip), sizeof(tagTarn_SpvSip)},
    {353, 0, sizeof(tagTarn_WhiteLight)},
    {367, 0, sizeof(tagTarn_CarShapeDetect)},
};

struct StoredType {
    int type;
    std::size_t size;
    bool perChannel;
};

// Bytes that differ per channel and seed, so that a record read from
// another channel cannot pass for the one written.
std::vector<char> patterned(int type, std::size_t size, unsigned seed)
{
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed * 7 + 1) % 251);
    for (const DocumentPart& part : kDocumentParts) {
        if (part.type == type)
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(part.offset), part.size, '\0');
    }
    // The white light's period is always sent enabled.
    if (type == kCameraLight)
        bytes[offsetof(tagTarn_WhiteLight, Enable)] = 1;
    return bytes;
}

// Every type read and written as the same record, from the one table.
std::vector<StoredType> storedTypes()
{
    std::vector<StoredType> types;
    for (const ConfigTypeDescriptor& row : config::configTypes()) {
        if (!row.read.offered() || !row.write.offered() || row.size == 0 || row.read.size != SizeRule::Record
            || row.write.size != SizeRule::Record || row.release != config::Release::None)
            continue;
        for (int type = row.first; type <= row.last; ++type) {
            if (kNotStored.count(type) == 0)
                types.push_back({type, row.size,
                    row.write.perChannel && row.read.perChannel && kDeviceWideRecords.count(type) == 0});
        }
    }
    return types;
}

class DeviceConfigApiTest : public ConfigApiTest {
protected:
    // Writes and reads back; the results and whether the bytes came back.
    struct RoundTrip {
        int written = 0;
        long read = 0;
        bool same = false;
    };

    int storeDocument(const char* name, const std::string& document)
    {
        const std::int64_t login = CDataCenter::Instance()->GetDevcInfo(device)->LoginID;
        return KOSTRA_SetDevConfig_JsonV2(
            login, name, 1040, -1, document.c_str(), static_cast<int>(document.size()), 5000);
    }

    // The device's general documents as it keeps them, and the binary rest.
    void storeGeneralSettings()
    {
        ASSERT_EQ(storeDocument("General.General", R"({"LocalNo": 1, "MachineName": "sim"})"), 1);
        ASSERT_EQ(storeDocument("General.Location", R"({"VideoFormat": "PAL", "DateFormat": "YYMMDD"})"), 1);
        ASSERT_EQ(storeDocument("Ability.FunctionEnable", R"({"FaceFunctionEnable": false})"), 1);
        constexpr std::size_t kBody
            = offsetof(tagTarn_GeneralConfig, FunctionEnable) + sizeof(tagTarn_FunctionEnable);
        std::vector<char> body(sizeof(tagTarn_GeneralConfig) - kBody, '\0');
        const std::int64_t login = CDataCenter::Instance()->GetDevcInfo(device)->LoginID;
        ASSERT_EQ(KOSTRA_SetDevConfig(login, PRAXEN_CFG_GENERAL_BODY, -1, body.data(), body.size(), 5000), 1);
    }

    RoundTrip readBack(const StoredType& t, int channel, const std::vector<char>& sent)
    {
        std::vector<char> got(t.size, '\0');
        const long result = read(t.type, channel, got);
        return {1, result, got == sent};
    }

    RoundTrip roundTrip(const StoredType& t, int channel, unsigned seed)
    {
        auto sent = patterned(t.type, t.size, seed);
        const int written = write(t.type, channel, sent);
        RoundTrip trip = readBack(t, channel, sent);
        trip.written = written;
        return trip;
    }
};

TEST_F(DeviceConfigApiTest, EveryStoredTypeComesBackFromTheDevicePerChannelAndAfterALostLink)
{
    const auto types = storedTypes();
    ASSERT_GT(types.size(), 50u);
    for (const StoredType& t : types) {
        SCOPED_TRACE(t.type);
        const int first = t.perChannel ? 0 : kWholeDevice;
        const RoundTrip trip = roundTrip(t, first, 1);
        EXPECT_EQ(trip.written, 1);
        EXPECT_EQ(trip.read, 1);
        EXPECT_TRUE(trip.same);
        if (!t.perChannel)
            continue;
        const RoundTrip other = roundTrip(t, kRecorderChannels - 1, 2);
        EXPECT_TRUE(other.same);
        EXPECT_TRUE(readBack(t, 0, patterned(t.type, t.size, 1)).same); // the first channel kept its own
    }

    // The device drops every link; the library notices, and logs in anew
    // as it does for a lost link that the live view reports.
    CDataCenter& data = *CDataCenter::Instance();
    const std::size_t logins = loginResults();
    deviceCommand("drop");
    ASSERT_TRUE(waitFor([&] { return data.GetDevStatus(device) != DEV_STATUS_ONLINE; }, 20s));
    CGlobalAppData::Instance()->GetLogicMdl()->reconnectDevice(device);
    ASSERT_TRUE(waitFor(
        [&] { return loginResults() > logins && data.GetDevStatus(device) == DEV_STATUS_ONLINE; }, 30s));
    for (const StoredType& t : types) {
        SCOPED_TRACE(t.type);
        const int channel = t.perChannel ? kRecorderChannels - 1 : kWholeDevice;
        const RoundTrip again = readBack(t, channel, patterned(t.type, t.size, t.perChannel ? 2 : 1));
        EXPECT_EQ(again.read, 1);
        EXPECT_TRUE(again.same);
    }
}

// A device that answers a read with fewer bytes than the record, or none,
// has not described the setting: the read fails, the caller's record stays
// as it was, and the next read of the type is whole again.
TEST_F(DeviceConfigApiTest, AShortOrEmptyAnswerFailsTheReadAndLeavesTheRecord)
{
    const auto untouched = [](const std::vector<char>& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\x5a'; });
    };
    auto digital = patterned(65, sizeof(tagTarn_DigitalChannelConfig), 7);
    ASSERT_GE(
        Tarn_Client_SetDeviceConfig_V2(device, 0, 65, digital.data(), static_cast<int>(digital.size())), 0);
    std::vector<char> got(digital.size(), '\x5a');
    const std::size_t before = countEvents("lied");
    deviceCommand("cut config.get 0");
    EXPECT_LT(Tarn_Client_GetDeviceConfig_V2(device, 0, 65, got.data(), static_cast<int>(got.size()), 0), 0);
    EXPECT_EQ(countEvents("lied"), before + 1);
    EXPECT_TRUE(untouched(got));

    constexpr int kEncodeWithBitRates = 42;
    const auto isBitRateTable = [](const HostMessage& m) {
        return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_BIT_RATE_TABLE;
    };
    // Each type is read with its first binary setting cut, or, for a type
    // the device keeps as documents alone, its first document.
    std::size_t covered = 0;
    for (const StoredType& t : storedTypes()) {
        SCOPED_TRACE(t.type);
        const int channel = t.perChannel ? 0 : kWholeDevice;
        auto sent = patterned(t.type, t.size, 3);
        ASSERT_EQ(write(t.type, channel, sent), 1);
        bool lied = false;
        for (const char* operation : {"config.get", "json.get"}) {
            for (const char* cut : {"0", "-1"}) { // empty, and one byte short
                deviceCommand(std::string("cut ") + operation + " " + cut);
                const std::size_t lies = countEvents("lied");
                std::vector<char> record(t.size, '\x5a');
                const std::size_t from = messageCount();
                const long result = read(t.type, channel, record);
                // Type 42 reads both bit-rate tables after its answer: they
                // are in before the next cut is set, or they would take it.
                if (t.type == kEncodeWithBitRates) {
                    ASSERT_TRUE(waitFor([&] {
                        const std::vector<HostMessage> all = host.messages();
                        return std::count_if(
                                   all.begin() + static_cast<std::ptrdiff_t>(from), all.end(), isBitRateTable)
                            >= 2;
                    }));
                }
                if (countEvents("lied") == lies)
                    break; // the type reads nothing of this kind
                lied = true;
                EXPECT_NE(result, 1) << operation << " cut to " << cut;
                EXPECT_TRUE(untouched(record)) << operation << " cut to " << cut;
            }
            if (lied)
                break;
        }
        covered += lied;
        EXPECT_TRUE(readBack(t, channel, sent).same);
    }
    EXPECT_EQ(covered, storedTypes().size());
}

// The capability list is the device's "SystemFunction" document: a key it
// sets true is 1, a missing key 0, except the multi-connection flag, which a
// device that does not mention it has.
TEST_F(DeviceConfigApiTest, CapabilitiesComeFromTheDevicesFunctionDocument)
{
    constexpr std::size_t kSupportNetDetect = 225;
    std::vector<char> flags(sizeof(tagTarn_SystemFunction), '\x7f');
    ASSERT_EQ(read(0, kWholeDevice, flags), 1);
    EXPECT_EQ(flags[kSupportNetDetect], 1);
    EXPECT_EQ(flags[Tarn_SysFunc_SupportFTPTest], 0);
    EXPECT_EQ(flags[Tarn_SysFunc_SupportConnMulti], 1);
}

// Bit-rate tables reach the host as a copy of 32 ints in the message: type
// 54 answers with its table only, 55 with its table and then its read, 42
// with its read and then one table per stream.
TEST_F(DeviceConfigApiTest, BitRateTablesComeAsTheirOwnMessages)
{
    const auto tableOf = [](const HostMessage& m) {
        std::array<int, 32> table{};
        std::memcpy(table.data(), m.s1.text.data(), sizeof table);
        return table;
    };
    const auto isTable = [](const HostMessage& m) {
        return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_BIT_RATE_TABLE;
    };
    std::vector<char> encode(sizeof(tagTarn_EncodeMediaConfig), '\0');
    std::array<int, 32> asked{};
    asked[7] = 1;
    std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_GetDeviceEncodeConfigBitRateValue(device, 0, encode.data(), 2, 1, asked.data()), 1);
    const auto extra = waitForMessage(from, isTable);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->p2, 2);
    EXPECT_EQ(extra->p3, 1);
    EXPECT_EQ(tableOf(*extra)[6], 1);
    EXPECT_EQ(tableOf(*extra)[7], 1);

    char format[32] = {};
    from = messageCount();
    ASSERT_EQ(Tarn_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
                  device, 0, encode.data(), 1, format, 0, nullptr),
        1);
    ASSERT_TRUE(configAnswer(from, TARN_CONFIG_READ, 55));
    ASSERT_TRUE(waitForMessage(from, isTable));

    from = messageCount();
    read(42, 0, encode); // whatever the device answers, both tables follow
    ASSERT_TRUE(waitFor([&] {
        const auto all = host.messages();
        return std::count_if(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(), isTable) == 2;
    }));
    // The read's own answer first, then stream 0's table, then stream 1's.
    std::vector<int> order; // -1 for the read, else the table's stream
    const auto all = host.messages();
    for (auto m = all.begin() + static_cast<std::ptrdiff_t>(from); m != all.end(); ++m) {
        if (isTable(*m))
            order.push_back(m->p3);
        else if (m->type == TARN_MSG_CONFIG && m->code == TARN_CONFIG_READ && m->p3 == 42)
            order.push_back(-1);
    }
    EXPECT_EQ(order, (std::vector<int>{-1, 0, 1}));
    // No read message came for type 54.
    for (const HostMessage& m : host.messages())
        EXPECT_FALSE(m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_READ && m.p3 == 54);
}

// A read reports the record's size, or the size the caller declared where
// the type leaves the record's size to the caller; without a record every
// type but the PTZ flip is refused at once, with no answer.
TEST_F(DeviceConfigApiTest, AReadReportsTheSizeItsTypeTakes)
{
    struct Case {
        int type;
        std::size_t record;
        bool declared; // whether the answer reports the declared size
    };
    const Case cases[] = {
        {2, sizeof(tagTarn_NetworkConfig), false},
        {362, sizeof(tagTarn_VideoColorConfig), false},
        {359, sizeof(tagTarn_UploadDataConfig), true},
        {363, sizeof(tagTarn_RestorePwdInfo), true},
        {368, sizeof(tagTarn_JsonV2Info), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Checked types are read at their size, the others from a larger buffer.
        std::vector<char> record(c.declared || c.type == 362 ? c.record + 16 : c.record, '\0');
        const std::size_t from = messageCount();
        ASSERT_EQ(
            Tarn_Client_GetDeviceConfig(device, 0, c.type, record.data(), static_cast<int>(record.size()), 0),
            1);
        const auto answer = configAnswer(from, TARN_CONFIG_READ, c.type);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->s2.integer, static_cast<std::int64_t>(c.declared ? record.size() : c.record));
    }

    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_GetDeviceConfig(device, kWholeDevice, 361, nullptr, 0, 0), 1);
    std::vector<char> network(sizeof(tagTarn_NetworkConfig), '\0');
    read(2, kWholeDevice, network); // answered after anything the first read sent
    const auto all = host.messages();
    for (auto m = all.begin() + static_cast<std::ptrdiff_t>(from); m != all.end(); ++m)
        EXPECT_FALSE(m->type == TARN_MSG_CONFIG && m->code == TARN_CONFIG_READ && m->p3 == 361) << *m;
}

// A device setting by command number on the caller's thread.
TEST_F(DeviceConfigApiTest, SettingsByCommandNumberBlockAndAnswer)
{
    char bytes[16] = "by command";
    EXPECT_EQ(Tarn_Client_DevSetConfig(0, 5000, bytes, sizeof bytes), 1);
    char got[16] = {};
    EXPECT_EQ(Tarn_Client_DevGetConfig(0, 5000, got, sizeof got), 1);
    EXPECT_STREQ(got, "by command");
    EXPECT_EQ(Tarn_Client_DevGetConfig(0, 5000, nullptr, 16), -1);
    EXPECT_EQ(Tarn_Client_DevGetConfig(5, 5000, got, sizeof got), -2);
    // A second device that nothing answers never logs in.
    ASSERT_GT(
        Tarn_Client_AddDeviceByIP("127.0.0.1", 1, "admin", "x", 0, "silent", 0, 0, 0, Tarn_AddDevice_Checked),
        device);
    EXPECT_EQ(Tarn_Client_DevGetConfig(1, 5000, got, sizeof got), -3);
    EXPECT_EQ(Tarn_Client_DevSetConfig(1, 5000, bytes, sizeof bytes), -3);
}

// A recorder's search of its cameras waits up to 30 s for the device; a stop
// cuts it short instead of waiting it out.
TEST_F(DeviceConfigApiTest, StopEndsARecordersSearchOfItsCamerasAtOnce)
{
    constexpr int kCameraSearch = 65535;
    deviceCommand("stall camera.search");
    auto searching = std::async(std::launch::async, [] {
        std::vector<char> found(4 * sizeof(KOSTRA_NET_COMMON));
        return Tarn_Client_DevGetConfig(0, kCameraSearch, found.data(), static_cast<int>(found.size()));
    });
    ASSERT_TRUE(waitForEvent("stalled", 1));
    const auto start = std::chrono::steady_clock::now();

    EXPECT_EQ(Tarn_Client_UnInit(), 0);

    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the search waits 30 s";
    EXPECT_EQ(searching.wait_for(0s), std::future_status::ready) << "the stop returned under the call";
}

// A type read or written the other way round is refused without the
// device.
TEST_F(DeviceConfigApiTest, OneWayTypesAreRefusedTheOtherWay)
{
    std::vector<char> flags(sizeof(tagTarn_SystemFunction), '\0');
    std::vector<char> mail(sizeof(tagTarn_NetEmailConfig), '\0');
    EXPECT_EQ(read(0, kWholeDevice, flags), 1); // the capability list is read only
    EXPECT_EQ(write(0, kWholeDevice, flags), -25);
    EXPECT_EQ(read(6, kWholeDevice, mail), 0); // a test mail is written only
}

// A device whose link is gone is not asked: every stored type answers -3
// in both directions.
TEST_F(DeviceConfigApiTest, AnOfflineDeviceAnswersNotLoggedInForEveryType)
{
    simulator.reset();
    ASSERT_TRUE(
        waitFor([&] { return CDataCenter::Instance()->GetDevStatus(device) != DEV_STATUS_ONLINE; }, 20s));
    for (const StoredType& t : storedTypes()) {
        SCOPED_TRACE(t.type);
        auto record = patterned(t.type, t.size, 1);
        EXPECT_EQ(write(t.type, t.perChannel ? 0 : kWholeDevice, record), -3);
        EXPECT_EQ(read(t.type, t.perChannel ? 0 : kWholeDevice, record), -3);
    }
}

// A read whose declared size is not the record's leaves the caller's
// buffer alone and answers -1; so does a write from a smaller buffer.
TEST_F(DeviceConfigApiTest, AWrongSizeIsRefusedBeforeTheDevice)
{
    std::vector<char> small(100, 'x');
    std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_GetDeviceConfig(device, kWholeDevice, 2, small.data(), 100, 0), 1);
    const auto answer = configAnswer(from, TARN_CONFIG_READ, 2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(static_cast<long>(answer->n), -1);
    EXPECT_EQ(small, std::vector<char>(100, 'x'));
    EXPECT_EQ(write(40, kWholeDevice, small), -1);

    // The digital-channel search writes what its protocol finds: a buffer
    // too small for it is refused, and the answer names the protocol.
    from = messageCount();
    ASSERT_EQ(Tarn_Client_GetDeviceConfig(device, kWholeDevice, 67, small.data(), 100, -1), 1);
    const auto search = configAnswer(from, TARN_CONFIG_READ, 67);
    ASSERT_TRUE(search);
    EXPECT_EQ(static_cast<long>(search->n), -1);
    EXPECT_EQ(search->s2.integer, -1);
}

// Type 12 writes only the RTSP part of the network record; its read is the
// whole record, as type 2 reads it.
TEST_F(DeviceConfigApiTest, TheRtspTypeWritesOnlyItsPart)
{
    auto network = patterned(2, sizeof(tagTarn_NetworkConfig), 3);
    ASSERT_EQ(write(2, kWholeDevice, network), 1);
    auto rtsp = patterned(12, sizeof(tagTarn_NetworkConfig), 4);
    ASSERT_EQ(write(12, kWholeDevice, rtsp), 1);
    std::vector<char> got(sizeof(tagTarn_NetworkConfig), '\0');
    ASSERT_EQ(read(12, kWholeDevice, got), 1);
    constexpr std::size_t part = offsetof(tagTarn_NetworkConfig, RTSP);
    constexpr std::size_t partEnd = part + sizeof(tagTarn_NetRTSPConfig);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + part, network.begin()));
    EXPECT_TRUE(std::equal(got.begin() + part, got.begin() + partEnd, rtsp.begin() + part));
    EXPECT_TRUE(std::equal(got.begin() + partEnd, got.end(), network.begin() + partEnd));
}

// The digital channels by _V2 work on the caller's thread, also before any
// other configuration request of the device; only type 65 goes this way.
TEST_F(DeviceConfigApiTest, DigitalChannelsByV2RoundTripOnTheCallersThread)
{
    auto sent = patterned(65, sizeof(tagTarn_DigitalChannelConfig), 6);
    EXPECT_GE(Tarn_Client_SetDeviceConfig_V2(device, 0, 65, sent.data(), static_cast<int>(sent.size())), 0);
    std::vector<char> got(sent.size(), '\0');
    EXPECT_GE(Tarn_Client_GetDeviceConfig_V2(device, 0, 65, got.data(), static_cast<int>(got.size()), 0), 0);
    EXPECT_TRUE(got == sent);
    EXPECT_EQ(Tarn_Client_GetDeviceConfig_V2(device, 0, 66, got.data(), static_cast<int>(got.size()), 0), -1);
    EXPECT_EQ(Tarn_Client_SetDeviceConfig_V2(device, 0, 65, nullptr, 0), -1);
}

// Switching an alarm output changes what the alarm-output type reads: manual
// on from mode 1, and back.
TEST_F(DeviceConfigApiTest, SwitchingAnAlarmOutputTogglesWhatItsTypeReads)
{
    constexpr int kAlarmOutputs = 53;
    constexpr int kSwitch = 343;
    std::vector<char> bytes(sizeof(tagTarn_AlarmOutputConfig), '\0');
    auto* outputs = reinterpret_cast<tagTarn_AlarmOutputConfig*>(bytes.data());
    outputs->entry[3] = {1, 9};
    ASSERT_EQ(write(kAlarmOutputs, 0, bytes), 1);

    std::vector<char> request(sizeof(tagTarn_AlarmOutputConfig), '\0');
    reinterpret_cast<tagTarn_AlarmOutputConfig*>(request.data())->output = 3;
    for (const int expected : {2, 1}) {
        SCOPED_TRACE(expected);
        ASSERT_EQ(write(kSwitch, kWholeDevice, request), 1);
        ASSERT_EQ(read(kAlarmOutputs, 0, bytes), 1);
        EXPECT_EQ(outputs->entry[3].mode, expected);
        EXPECT_EQ(outputs->entry[3].value, 0);
    }
    reinterpret_cast<tagTarn_AlarmOutputConfig*>(request.data())->output = 64; // the device has 64
    EXPECT_EQ(write(kSwitch, kWholeDevice, request), -1);
}

// Alarm inputs are read by the number in the request's extra argument and
// written as input 0; -1 reads nothing and leaves the buffer alone.
TEST_F(DeviceConfigApiTest, AlarmInputsAreReadByNumber)
{
    constexpr int kAlarmInput = 52;
    auto sent = patterned(kAlarmInput, sizeof(tagTarn_AlarmInputConfig), 8);
    ASSERT_EQ(write(kAlarmInput, 1, sent), 1);
    std::vector<char> got(sent.size(), '\0');
    EXPECT_EQ(read(kAlarmInput, 1, got, 0), 1);
    EXPECT_TRUE(got == sent);
    std::vector<char> none(sent.size(), 'x');
    EXPECT_EQ(read(kAlarmInput, 1, none, -1), 0);
    EXPECT_TRUE(none == std::vector<char>(sent.size(), 'x')); // left as it was
}

// A device document of the wrong types, or too long for its reply, is an
// error of the read, not a record of guesses.
TEST_F(DeviceConfigApiTest, ABadDeviceDocumentFailsTheRead)
{
    constexpr int kGeneral = 40;
    storeGeneralSettings();
    std::vector<char> general(sizeof(tagTarn_GeneralConfig), '\0');
    ASSERT_EQ(read(kGeneral, kWholeDevice, general), 1);
    EXPECT_STREQ(reinterpret_cast<tagTarn_GeneralConfig*>(general.data())->General.MachineName, "sim");

    const std::string wrongType = R"({"LocalNo": "one"})";
    const std::string tooLong = R"({"MachineName": ")" + std::string(70000, 'n') + R"("})";
    for (const std::string* document : {&wrongType, &tooLong}) {
        ASSERT_EQ(storeDocument("General.General", *document), 1);
        EXPECT_LT(read(kGeneral, kWholeDevice, general), 0);
    }
}

// A read made of two device reads reports the first that failed, though
// the second succeeded: the DDNS server list is the device's own (a write
// never stores one), and the display and the auto-maintenance records here
// fail their first read once.
TEST_F(DeviceConfigApiTest, AReadOfTwoPartsReportsTheFirstFailure)
{
    storeGeneralSettings(); // the display record's second part
    struct Case {
        int type;
        int channel;
        std::size_t size;
        bool failFirst;
    };
    const Case cases[] = {
        {8, kWholeDevice, sizeof(tagTarn_DDNSServerConfig), false},
        {43, 0, sizeof(tagTarn_OUTPUT_MODE_CONFIG_INFO), true},
        {70, kWholeDevice, sizeof(tagTarn_AutoMaintainConfigInfo), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.type != 43) {
            auto record = patterned(c.type, c.size, 9);
            ASSERT_EQ(write(c.type, c.channel, record), 1);
        }
        if (c.failFirst)
            deviceCommand("fail config.get -10000");
        std::vector<char> got(c.size, '\0');
        EXPECT_LT(read(c.type, c.channel, got), 0);
    }
}

// The DDNS registration reaches the device as its own configuration and
// then gives the device seconds to reach its server; shutting the library
// down ends that pause at once.
TEST_F(DeviceConfigApiTest, ShutdownEndsTheRegistrationPause)
{
    auto ddns = patterned(10, sizeof(tagTarn_DDNSServerConfig), 5);
    ASSERT_EQ(
        Tarn_Client_SetDeviceConfig(device, kWholeDevice, 10, ddns.data(), static_cast<int>(ddns.size())), 1);
    ASSERT_TRUE(waitFor([&] {
        for (const std::string& line : events("config")) {
            if (line.find("\"command\":229") != std::string::npos)
                return true;
        }
        return false;
    }));
    const auto start = std::chrono::steady_clock::now();
    Tarn_Client_UnInit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s); // the pause is 8 s
}

// Records the library releases are released after the write, however it
// ended (the sanitizer builds check that it is the right release).
TEST_F(DeviceConfigApiTest, HandedOverRecordsAreReleased)
{
    struct Handed {
        int type;
        char* record;
        int size;
    };
    const Handed handed[] = {
        {505, reinterpret_cast<char*>(new tagTarn_ALL_Volume{}), sizeof(tagTarn_ALL_Volume)},
        {357, reinterpret_cast<char*>(new tagTarn_LostConetDevInfo{}), sizeof(tagTarn_LostConetDevInfo)},
        {348, new char[16](), 16},
        {370, new char[32](), 32},
    };
    for (const Handed& h : handed) {
        SCOPED_TRACE(h.type);
        const std::size_t from = messageCount();
        ASSERT_EQ(Tarn_Client_SetDeviceConfig(device, 0, h.type, h.record, h.size), 1);
        ASSERT_TRUE(configAnswer(from, TARN_CONFIG_WRITTEN, h.type));
    }
}

} // namespace
} // namespace tarn::test

namespace tarn::test {
namespace {

// The Wi-Fi search is the read of type 22 into the caller's record, with
// that read's outcome (the simulated device has no Wi-Fi and refuses it).
TEST_F(DeviceConfigApiTest, AWifiSearchAnswersAsTheReadOfItsType)
{
    constexpr int kWifiType = 22;
    std::vector<char> record(sizeof(tagTarn_NetWifiDeviceAll), '\0');
    const long asRead = read(kWifiType, kWholeDevice, record);
    EXPECT_EQ(Tarn_Client_SearchWifiDevices(device, kWholeDevice, nullptr), -1);
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_SearchWifiDevices(device, kWholeDevice, record.data()), 1);
    const auto answer = configAnswer(from, TARN_CONFIG_READ, kWifiType);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->s1.integer, reinterpret_cast<std::intptr_t>(record.data()));
    EXPECT_EQ(answer->s2.integer, static_cast<std::int64_t>(record.size()));
    EXPECT_EQ(static_cast<long>(answer->n), asRead);
}

} // namespace
} // namespace tarn::test
