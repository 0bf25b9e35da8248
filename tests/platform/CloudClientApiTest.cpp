#include "../cloud/CloudSim.h"
#include "PrivateNetwork.h"
#include "VeskCloudClientAPI.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace cloud_test;

namespace {

constexpr int kTimeoutMs = 5000;

template <std::size_t N> void put(char (&field)[N], const char* text) { std::strncpy(field, text, N - 1); }

class CloudDeviceClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARN_REQUIRE_PRIVATE_NETWORK();
        ASSERT_FALSE(testCertificates().authority.isEmpty());
        trustTestAuthority();
    }

    void start(const QJsonObject& accounts, ServerCert cert = ServerCert::Trusted, int timeoutMs = kTimeoutMs)
    {
        sim = std::make_unique<CloudSim>(accounts, cert);
        ASSERT_TRUE(sim->ready());
        initResult = VeskCloudClient_Init("127.0.0.1", sim->devicePort(), timeoutMs);
    }

    void startWithAlice()
    {
        start(accountsWith({account("alice", "wonder",
            {device("SN0001", "Gate", "admin", "pw1"), device("SN0002", "Yard", "viewer", "pw2")})}));
        ASSERT_EQ(initResult, VESK_CLOUD_OK);
    }

    std::vector<CloudDeviceEntry> devicesOf(const char* account, const char* password, int* result = nullptr)
    {
        std::vector<CloudDeviceEntry> buffer(VESK_CLOUD_MAX_DEVICES);
        const int n = VeskCloudClient_GetDeviceByUserName(buffer.data(), account, password);
        if (result != nullptr)
            *result = n;
        buffer.resize(n < 0 ? 0 : std::min(n, VESK_CLOUD_MAX_DEVICES));
        return buffer;
    }

    std::unique_ptr<CloudSim> sim;
    int initResult = 0;
};

} // namespace

TEST_F(CloudDeviceClientTest, AccountSeesItsDevicesAndChangesShowAtTheNextListing)
{
    startWithAlice();
    std::vector<CloudDeviceEntry> devices = devicesOf("alice", "wonder");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_STREQ(devices[0].serial, "SN0001");
    EXPECT_STREQ(devices[0].name, "Gate");
    EXPECT_STREQ(devices[1].userName, "viewer");
    EXPECT_STREQ(devices[1].password, "pw2");

    CloudAddDeviceInfo added{};
    put(added.serial, "SN0003");
    put(added.name, "Door");
    put(added.address, "192.168.1.10");
    put(added.port, "34567");
    put(added.userName, "admin");
    EXPECT_EQ(VeskCloudClient_AddDevice("alice", "wonder", added), VESK_CLOUD_OK);

    CloudDeviceEntry changed{};
    put(changed.serial, "SN0001");
    put(changed.name, "Front gate");
    put(changed.userName, "admin");
    put(changed.password, "new");
    EXPECT_EQ(VeskCloudClient_ChangeDevInfo(&changed, "alice", "wonder"), VESK_CLOUD_OK);
    EXPECT_EQ(VeskCloudClient_DeleteDevice("SN0002", "alice", "wonder"), VESK_CLOUD_OK);

    devices = devicesOf("alice", "wonder");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_STREQ(devices[0].name, "Front gate");
    EXPECT_STREQ(devices[0].password, "new");
    EXPECT_STREQ(devices[1].serial, "SN0003");
    EXPECT_STREQ(devices[1].name, "Door");
}

TEST_F(CloudDeviceClientTest, RefusalsChangeNothing)
{
    startWithAlice();
    CloudAddDeviceInfo added{};
    put(added.serial, "SN0009");
    CloudDeviceEntry known{};
    put(known.serial, "SN0001");
    put(known.name, "Renamed");
    CloudDeviceEntry unknown{};
    put(unknown.serial, "NOPE");

    struct Case {
        const char* what;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"add, wrong password", VeskCloudClient_AddDevice("alice", "wrong", added),
            VESK_CLOUD_ERROR_PASSWORD},
        {"add, no such account", VeskCloudClient_AddDevice("bob", "wonder", added),
            VESK_CLOUD_ERROR_NO_ACCOUNT},
        {"change, wrong password", VeskCloudClient_ChangeDevInfo(&known, "alice", "x"),
            VESK_CLOUD_ERROR_PASSWORD},
        {"delete, wrong password", VeskCloudClient_DeleteDevice("SN0001", "alice", ""),
            VESK_CLOUD_ERROR_PASSWORD},
        {"add, serial taken",
            VeskCloudClient_AddDevice("alice", "wonder",
                [] {
                    CloudAddDeviceInfo taken{};
                    put(taken.serial, "SN0001");
                    return taken;
                }()),
            VESK_CLOUD_ERROR_DEVICE_EXISTS},
        {"change, no such device", VeskCloudClient_ChangeDevInfo(&unknown, "alice", "wonder"),
            VESK_CLOUD_ERROR_NO_DEVICE},
        {"delete, no such device", VeskCloudClient_DeleteDevice("NOPE", "alice", "wonder"),
            VESK_CLOUD_ERROR_NO_DEVICE},
        {"null account", VeskCloudClient_DeleteDevice("SN0001", nullptr, "wonder"),
            VESK_CLOUD_ERROR_ARGUMENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    int result = 0;
    devicesOf("alice", "wrong", &result);
    EXPECT_EQ(result, VESK_CLOUD_ERROR_PASSWORD);
    const std::vector<CloudDeviceEntry> devices = devicesOf("alice", "wonder");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_STREQ(devices[0].name, "Gate");
    EXPECT_STREQ(devices[1].serial, "SN0002");
}

TEST_F(CloudDeviceClientTest, LongDeviceListFillsOnlyTheBuffersRoom)
{
    QJsonArray many;
    for (int i = 0; i < 120; ++i)
        many.append(device(QString("SN%1").arg(i, 4, 10, QChar('0')), QString("Camera %1").arg(i)));
    start(accountsWith({account("alice", "wonder", many)}));
    ASSERT_EQ(initResult, VESK_CLOUD_OK);

    std::vector<CloudDeviceEntry> buffer(VESK_CLOUD_MAX_DEVICES + 1);
    std::memset(&buffer.back(), 0x5a, sizeof(CloudDeviceEntry));
    EXPECT_EQ(VeskCloudClient_GetDeviceByUserName(buffer.data(), "alice", "wonder"), 120);
    EXPECT_STREQ(buffer[99].serial, "SN0099");
    const auto* guard = reinterpret_cast<const unsigned char*>(&buffer.back());
    EXPECT_TRUE(std::all_of(guard, guard + sizeof(CloudDeviceEntry), [](unsigned char b) {
        return b == 0x5a;
    })) << "written past the hundredth entry";
}

TEST_F(CloudDeviceClientTest, UpdateCheckFillsTheCallersRecord)
{
    start(accountsWith(
        {}, QJsonObject{{"result", 1}, {"version", "2.4.0"}, {"notes", "https://example.invalid/u"}}));
    ASSERT_EQ(initResult, VESK_CLOUD_OK);
    CloudUpdateInfo info{};
    put(info.ident, "client-7");
    auto version = std::make_unique<CloudAppVersion>();
    std::memset(version.get(), 0, sizeof(CloudAppVersion));
    put(version->version, "1");
    put(version->date, "2015-06-23-15");
    EXPECT_EQ(VeskCloudClient_TestUpdate(&info, version.get(), 1), 1);
    EXPECT_EQ(info.result, 1);
    EXPECT_STREQ(info.ident, "client-7");
    EXPECT_STREQ(info.version, "2.4.0");
    EXPECT_STREQ(info.notes, "https://example.invalid/u");
    EXPECT_TRUE(sim->waitForEvent(
        "cloud-request", [](const QJsonObject& e) { return e.value("op") == "testUpdate"; }));
}

TEST_F(CloudDeviceClientTest, SilentServerTimesOut)
{
    start(accountsWith({account("mute", "pw", {}, true)}), ServerCert::Trusted,
        3000); // room for the handshake under a sanitizer
    ASSERT_EQ(initResult, VESK_CLOUD_OK);
    int result = 0;
    devicesOf("mute", "pw", &result);
    EXPECT_EQ(result, VESK_CLOUD_ERROR_TIMEOUT);
}

TEST_F(CloudDeviceClientTest, UnverifiedServerGetsNoRequest)
{
    for (const ServerCert cert : {ServerCert::Stranger, ServerCert::OtherHost}) {
        start(accountsWith({account("alice", "wonder")}), cert);
        EXPECT_EQ(initResult, VESK_CLOUD_ERROR_TLS);
        int result = 0;
        devicesOf("alice", "wonder", &result);
        EXPECT_EQ(result, VESK_CLOUD_ERROR_TLS);
        EXPECT_TRUE(sim->waitForEvent("tls-failed"));
        EXPECT_TRUE(sim->events("cloud-request").isEmpty());
    }
}

TEST_F(CloudDeviceClientTest, UnreachableServerIsAConnectionError)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    EXPECT_EQ(VeskCloudClient_Init("127.0.0.1", port, kTimeoutMs), VESK_CLOUD_ERROR_CONNECT);
    EXPECT_EQ(VeskCloudClient_Init(nullptr, port, kTimeoutMs), VESK_CLOUD_ERROR_ARGUMENT);
}

namespace {

// An answer of the wrong shape from the cloud-device service: the call ends
// with a protocol error and leaves the caller's record as it was, and the
// next request is answered as usual.
struct CloudReplyRow {
    const char* label;
    const char* op;
    const char* line;
};

std::ostream& operator<<(std::ostream& out, const CloudReplyRow& row) { return out << row.label; }

class CloudWrongShapeTest : public CloudDeviceClientTest,
                            public ::testing::WithParamInterface<CloudReplyRow> { };

TEST_P(CloudWrongShapeTest, IsAProtocolErrorAndTheNextRequestWorks)
{
    const CloudReplyRow& row = GetParam();
    QTemporaryDir dir;
    QFile canned(dir.filePath("reply.json"));
    ASSERT_TRUE(canned.open(QIODevice::WriteOnly));
    canned.write(row.line);
    canned.close();
    SimPlacement placement;
    placement.replies << QString(row.op) + "=" + canned.fileName();
    sim = std::make_unique<CloudSim>(
        accountsWith({account("alice", "wonder", {device("SN0001", "Gate", "admin", "pw1")})}),
        ServerCert::Trusted, SimIdentity(), placement);
    ASSERT_TRUE(sim->ready());
    ASSERT_EQ(VeskCloudClient_Init("127.0.0.1", sim->devicePort(), kTimeoutMs), VESK_CLOUD_OK);

    const auto call = [&] {
        if (std::strcmp(row.op, "getDevices") == 0) {
            int result = 0;
            const auto devices = devicesOf("alice", "wonder", &result);
            return result == 1 && devices.size() == 1 && std::strcmp(devices[0].serial, "SN0001") == 0
                ? 1
                : result;
        }
        CloudUpdateInfo info{};
        put(info.ident, "asker");
        put(info.version, "kept");
        CloudAppVersion version{};
        const int result = VeskCloudClient_TestUpdate(&info, &version, 0);
        if (result < 0) {
            EXPECT_STREQ(info.version, "kept") << "the record as it was";
        }
        return result;
    };
    EXPECT_EQ(call(), VESK_CLOUD_ERROR_PROTOCOL);
    EXPECT_TRUE(sim->waitForEvent("canned"));
    EXPECT_GE(call(), 0);
}

const CloudReplyRow kCloudRows[] = {
    {"ResultIsAFraction", "getDevices", R"({"result":1.5,"devices":[]})"},
    {"DevicesAreAText", "getDevices", R"({"result":1,"devices":"SN0001"})"},
    {"DeviceIsNull", "getDevices", R"({"result":1,"devices":[null]})"},
    {"DeviceIsAList", "getDevices", R"({"result":1,"devices":[["SN0001"]]})"},
    {"SerialIsANumber", "getDevices", R"({"result":1,"devices":[{"serial":1}]})"},
    {"VersionIsAnObject", "testUpdate", R"({"result":1,"version":{}})"},
    {"NotesAreANumber", "testUpdate", R"({"result":1,"notes":7})"},
};

INSTANTIATE_TEST_SUITE_P(Replies, CloudWrongShapeTest, ::testing::ValuesIn(kCloudRows),
    [](const ::testing::TestParamInfo<CloudReplyRow>& param) { return std::string(param.param.label); });

} // namespace
