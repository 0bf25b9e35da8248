// A host drives the cloud through the exported functions alone: a cloud
// account's login and device changes, the update check, and the HTTPS
// requests and download, against tarn-cloudsim.
#include "../cloud/CloudSim.h"
#include "HostRecorder.h"
#include "PrivateNetwork.h"
#include "TarnClient.h"
#include "TestEnvironment.h"
#include "VeskCloudClientAPI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace cloud_test;
using tarn::test::HostMessage;
using tarn::test::HostRecorder;

namespace {

// Both simulators listen on this one port. They can run side by side because the login and the
// update server have different loopback addresses.
constexpr int kServicePort = 15010;
// The code the download test waits for as the latest report before it looks at the file.
constexpr int kWritten = 101;
const char* const kLoginServer = "127.0.0.1";
const char* const kUpdateServer = "127.0.0.2";
const char* const kAddAddress = "10.0.0.7";

// Walks the library's device cursor: the first call rewinds it, and a result other than 1 ends the
// walk. The devices are copied out, so the list keeps its values when the library's own list
// changes later.
std::vector<Tarn_DeviceInfo> listedDevices()
{
    std::vector<Tarn_DeviceInfo> found;
    Tarn_DeviceInfo device{};
    for (int more = Tarn_Client_GetFirstDevice(&device); more == 1; more = Tarn_Client_GetNextDevice(&device))
        found.push_back(device);
    return found;
}

// The pointer leads into `devices`, so it is valid only as long as that vector lives and is not
// reassigned. Null means that no device has the name.
const Tarn_DeviceInfo* byName(const std::vector<Tarn_DeviceInfo>& devices, const char* name)
{
    const auto it = std::find_if(devices.begin(), devices.end(),
        [&](const Tarn_DeviceInfo& d) { return std::strcmp(d.Name, name) == 0; });
    return it == devices.end() ? nullptr : &*it;
}

// Reads the accounts file of the simulator itself, so tests see what the cloud has stored and not
// what the client believes. An unreadable file and an unknown account both give an empty array.
QJsonArray cloudDevicesOf(const CloudSim& sim, const QString& account)
{
    QFile file(sim.accountsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue& entry :
        QJsonDocument::fromJson(file.readAll()).object().value("accounts").toArray()) {
        if (entry.toObject().value("name").toString() == account)
            return entry.toObject().value("devices").toArray();
    }
    return {};
}

// Each test starts with a running cloud that knows the account "alice" with two devices, and with
// an initialized client in which nobody has logged in yet.
class CloudApi : public tarn::test::AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        TARN_REQUIRE_PRIVATE_NETWORK();
        ASSERT_FALSE(testCertificates().authority.isEmpty());
        trustTestAuthority();
        const SimIdentity identity;
        QSettings config(appDir() + "/config.ini", QSettings::IniFormat);
        config.setValue("Local/autoConnectDevice", false);
        config.setValue("Identity/CloudAppKey", identity.key);
        config.setValue("Identity/CloudAppSecret", identity.secret);
        config.setValue("Cloud/UpdateServer", kUpdateServer);
        config.setValue("Cloud/AddDeviceAddress", kAddAddress);
        // Writes the settings out to the file now; otherwise QSettings could hold them back until
        // later, and the library reads the file on its own.
        config.sync();
        sim = std::make_unique<CloudSim>(
            accountsWith({account("alice", "wonder",
                {device("SN0001", "Gate", "admin", "pw1"), device("SN0002", "Yard", "viewer", "pw2")})}),
            ServerCert::Trusted, identity, SimPlacement{kLoginServer, kServicePort});
        ASSERT_TRUE(sim->ready());
        // The HTTPS host is asked of the running simulator, so this setting can only follow its
        // start. Tarn_Client_Init comes last and finds the configuration complete.
        config.setValue("Cloud/LoginServer", sim->httpsHost());
        config.sync();
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, TarnClientType_Arden), 0);
    }

    void TearDown() override
    {
        // Shuts the client down while the recorder it reports to and the simulator it talks to
        // still exist; both are members and go later.
        Tarn_Client_UnInit();
        AppDirTest::TearDown();
    }

    // Counts over all messages since the start of the test, so `times` is a running total: 1 after
    // the first login, 2 after the second. A message counts only when it equals the expected one
    // as a whole.
    bool allDataRead(std::size_t times)
    {
        const HostMessage read{TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, -1, -1, -1, {}, {}, 0};
        return tarn::test::waitFor([&] {
            const std::vector<HostMessage> messages = host.messages();
            return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), read)) >= times;
        });
    }

    // The first cloud-device request of that operation the simulator saw.
    static QJsonObject cloudRequest(CloudSim& at, const QString& op)
    {
        const auto isOp = [&](const QJsonObject& event) { return event.value("op").toString() == op; };
        // Once the wait has succeeded, the event is in the list, so the search below finds it and
        // its result can be dereferenced. On a timeout the caller gets an empty object, whose
        // values are all undefined.
        if (!at.waitForEvent("cloud-request", isOp))
            return {};
        const QList<QJsonObject> events = at.events("cloud-request");
        return *std::find_if(events.begin(), events.end(), isOp);
    }

    HostRecorder host;
    std::unique_ptr<CloudSim> sim;
};

} // namespace

TEST_F(CloudApi, CloudUserSeesTheAccountsDevicesAndItsChangesAtTheNextLogin)
{
    ASSERT_EQ(Tarn_Client_UserLogin("alice", "wonder", Tarn_Login_Cloud, kLoginServer), 1);
    ASSERT_TRUE(allDataRead(1));
    Tarn_UserInfo user{};
    ASSERT_EQ(Tarn_Client_GetLoginedUser(&user), 1);
    EXPECT_STREQ(user.Name, "alice");
    EXPECT_EQ(user.AccountType, Account_Cloud);
    EXPECT_EQ(user.ID, 2);
    EXPECT_EQ(user.Right, kTarnAllRights);
    EXPECT_TRUE(QFileInfo(appDir() + "/data/cloudusers/alice").isDir());

    std::vector<Tarn_DeviceInfo> devices = listedDevices();
    ASSERT_EQ(devices.size(), 2u);
    const Tarn_DeviceInfo* gate = byName(devices, "Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_STREQ(gate->CloudID, "SN0001");
    EXPECT_STREQ(gate->UserName, "admin");
    EXPECT_STREQ(gate->Password, "pw1");
    EXPECT_EQ(gate->LoginType, Tarn_LoginByCloudSerial);
    EXPECT_EQ(gate->FromCloudList, 1);
    EXPECT_EQ(gate->GroupID, 0);

    EXPECT_GT(Tarn_Client_AddDeviceByID("SN0003_001122334455", "admin", "pw3", 0, "Door", 0, 0), 0);
    // Starts from a full copy of the device, so that the edit changes nothing but the fields set
    // afterwards.
    Tarn_DeviceInfo values = *gate;
    std::strcpy(values.Name, "Yard");
    // "Yard" is the name of the account's other device. The same clash has two codes: an edit
    // answers with the parameter error, an add with the one for an existing name.
    EXPECT_EQ(Tarn_Client_EditDevice(static_cast<long>(gate->ID), &values), TARN_CLIENT_ERROR_PARAM);
    EXPECT_EQ(Tarn_Client_AddDeviceByID("SN0004_001122334455", "admin", "pw4", 0, "Yard", 0, 0),
        TARN_CLIENT_ERROR_DEVICE_NAMEHASEXIST);
    EXPECT_EQ(cloudDevicesOf(*sim, "alice")[0].toObject().value("name").toString(), "Gate")
        << "a change the list refuses is not made on the cloud";
    std::strcpy(values.Name, "Front gate");
    std::strcpy(values.Password, "pw9");
    EXPECT_EQ(Tarn_Client_EditDevice(static_cast<long>(gate->ID), &values), 0);
    // `devices` is still the list from before the changes, so Yard can be looked up there, and
    // `gate`, which points into it, has stayed valid up to here.
    EXPECT_EQ(Tarn_Client_RemoveDevice(static_cast<long>(byName(devices, "Yard")->ID)), 0);

    const QJsonArray onCloud = cloudDevicesOf(*sim, "alice");
    // Gate and Yard, plus Door, minus Yard leaves two, with Door at index 1. Its address is the
    // one configured as Cloud/AddDeviceAddress, and the port is stored as text.
    ASSERT_EQ(onCloud.size(), 2);
    EXPECT_EQ(onCloud[1].toObject().value("address").toString(), kAddAddress);
    EXPECT_EQ(onCloud[1].toObject().value("port").toString(), "34567");

    // The second login loads the list from the cloud again, so what it shows are changes that
    // really arrived there.
    ASSERT_EQ(Tarn_Client_UserLogin("alice", "wonder", Tarn_Login_Cloud, kLoginServer), 1);
    ASSERT_TRUE(allDataRead(2));
    devices = listedDevices();
    ASSERT_EQ(devices.size(), 2u);
    ASSERT_NE(byName(devices, "Front gate"), nullptr);
    EXPECT_STREQ(byName(devices, "Front gate")->Password, "pw9");
    ASSERT_NE(byName(devices, "Door"), nullptr);
    // The device was added as SN0003_001122334455: the cloud serial is the part before the
    // underscore.
    EXPECT_STREQ(byName(devices, "Door")->CloudID, "SN0003");
    EXPECT_EQ(byName(devices, "Yard"), nullptr);
}

TEST_F(CloudApi, GroupsACloudUserAddsAtOnceEachGetAnIdOfTheirOwn)
{
    ASSERT_EQ(Tarn_Client_UserLogin("alice", "wonder", Tarn_Login_Cloud, kLoginServer), 1);
    ASSERT_TRUE(allDataRead(1));
    constexpr int kHosts = 4;
    constexpr int kEach = 100;
    std::atomic<int> waiting{kHosts};
    std::vector<std::vector<long>> ids(kHosts);
    std::vector<std::thread> hosts;
    for (int h = 0; h < kHosts; ++h) {
        hosts.emplace_back([&, h] {
            // A starting gate: each thread lowers the counter and then yields until it reaches 0,
            // so all four begin adding together and their calls overlap.
            for (--waiting; waiting.load() > 0;)
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                ids[h].push_back(
                    Tarn_Client_AddGroup(("host " + std::to_string(h) + "/" + std::to_string(i)).c_str()));
        });
    }
    for (std::thread& host : hosts)
        host.join();
    std::set<long> distinct;
    for (const std::vector<long>& own : ids) {
        for (long id : own) {
            EXPECT_GT(id, 0);
            distinct.insert(id);
        }
    }
    // The set drops repeated ids: 4 * 100 calls must leave 400 entries, and one shared id would
    // leave 399.
    EXPECT_EQ(distinct.size(), std::size_t{kHosts * kEach}) << "two groups got one id";
    // Room for 410 groups where 401 are expected, so that surplus groups would show in the result
    // and not be cut off by the buffer. `count` passes this capacity in.
    std::vector<Tarn_DeviceGroupInfo> groups(kHosts * kEach + 10);
    int count = static_cast<int>(groups.size());
    EXPECT_EQ(Tarn_Client_GetGroupList(groups.data(), &count), kHosts * kEach + 1)
        << "with the default group";
}

TEST_F(CloudApi, AnAccountWithMoreDevicesThanTheClientHoldsGetsTheFirstHundred)
{
    QJsonArray many;
    // Serials are padded to four digits and run from SN0000 to SN0119. With the first hundred kept
    // in order, the last one listed is SN0099.
    for (int i = 0; i < 120; ++i)
        many.append(device(QString("SN%1").arg(i, 4, 10, QChar('0')), QString("cam %1").arg(i)));
    sim.reset(); // it holds the service port
    // make_unique builds the new simulator before the assignment would destroy the old one, which
    // is why the reset above has to be a step of its own.
    sim = std::make_unique<CloudSim>(accountsWith({account("bob", "builder", many)}), ServerCert::Trusted,
        SimIdentity(), SimPlacement{kLoginServer, kServicePort});
    ASSERT_TRUE(sim->ready());
    ASSERT_EQ(Tarn_Client_UserLogin("bob", "builder", Tarn_Login_Cloud, kLoginServer), 1);
    // A walk begun before the load ends starts again from the first device
    // when the load resets the cursor: the host walks once all is read.
    ASSERT_TRUE(allDataRead(1));
    const std::vector<Tarn_DeviceInfo> devices = listedDevices();
    ASSERT_EQ(devices.size(), static_cast<std::size_t>(VESK_CLOUD_MAX_DEVICES));
    EXPECT_STREQ(devices.back().CloudID, "SN0099");
    EXPECT_TRUE(std::all_of(
        devices.begin(), devices.end(), [](const Tarn_DeviceInfo& d) { return d.FromCloudList == 1; }));
}

TEST_F(CloudApi, ARefusedLoginLeavesTheLoggedInUserAndItsDevices)
{
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(allDataRead(1));
    // A device of the local user, which each refused login below must leave in the list.
    ASSERT_GT(Tarn_Client_AddDeviceByIP("10.1.0.1", 34567, nullptr, "pw", 0, "local", 0, 0, 2, 1), 0);

    struct Case {
        const char* name;
        const char* password;
        const char* server;
        int result;
    };
    // The cases fail at different points: in the cloud's answer, in the arguments and in the
    // connection. ".." is refused as a name because a cloud user's name also becomes a directory
    // under data/cloudusers, where it would mean the parent.
    const Case refusals[] = {
        {"alice", "wrong", kLoginServer, TARN_CLIENT_ERROR_PASSWORD},
        {"nobody", "x", kLoginServer, TARN_CLIENT_ERROR_NO_USER},
        {"alice", "wonder", nullptr, TARN_CLIENT_ERROR_PARAM},
        {"..", "wonder", kLoginServer, TARN_CLIENT_ERROR_PARAM},
        {"alice", "wonder", "127.0.0.3", TARN_CLIENT_ERROR_NETWORK}, // nobody listens there
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(Tarn_Client_UserLogin(c.name, c.password, Tarn_Login_Cloud, c.server), c.result) << c.name;
        Tarn_UserInfo user{};
        Tarn_Client_GetLoginedUser(&user);
        EXPECT_STREQ(user.Name, "admin") << c.name;
        EXPECT_EQ(user.AccountType, Account_Local) << c.name;
        const std::vector<Tarn_DeviceInfo> devices = listedDevices();
        ASSERT_EQ(devices.size(), 1u) << c.name;
        EXPECT_STREQ(devices[0].Name, "local") << c.name;
    }
    // "alice" was tried three times above, and none of the attempts may leave a user directory
    // behind.
    EXPECT_FALSE(QFileInfo(appDir() + "/data/cloudusers/alice").exists());
}

TEST_F(CloudApi, ADeviceChangeTheCloudRefusesChangesNothingHere)
{
    ASSERT_EQ(Tarn_Client_UserLogin("alice", "wonder", Tarn_Login_Cloud, kLoginServer), 1);
    const std::vector<Tarn_DeviceInfo> before = listedDevices();
    // A copy by value, so its ID and fields stay usable whatever happens to the library's list.
    const Tarn_DeviceInfo gate = *byName(before, "Gate");

    EXPECT_EQ(Tarn_Client_AddDeviceByID("SN0001_001122334455", "admin", "pw", 0, "Again", 0, 0),
        TARN_CLIENT_ERROR_PARAM)
        << "the account has that serial";
    // The cloud forgets the gate behind the library's back.
    ASSERT_EQ(VeskCloudClient_DeleteDevice("SN0001", "alice", "wonder"), VESK_CLOUD_OK);
    Tarn_DeviceInfo values = gate;
    std::strcpy(values.Name, "Renamed");
    // The gate is still in the library's list but no longer on the cloud, so both changes fail
    // with the parameter error and the list keeps it. An ID that is not in the list, such as 999,
    // has a code of its own.
    EXPECT_EQ(Tarn_Client_EditDevice(static_cast<long>(gate.ID), &values), TARN_CLIENT_ERROR_PARAM);
    EXPECT_EQ(Tarn_Client_RemoveDevice(static_cast<long>(gate.ID)), TARN_CLIENT_ERROR_PARAM);
    EXPECT_EQ(Tarn_Client_RemoveDevice(999), TARN_CLIENT_ERROR_DEVICE_NOTEXIST);

    const std::vector<Tarn_DeviceInfo> after = listedDevices();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(byName(after, "Gate"), nullptr);
    EXPECT_EQ(byName(after, "Again"), nullptr);
    EXPECT_EQ(byName(after, "Renamed"), nullptr);
    // Shows that the refused add came from the cloud's answer: the request got there and was
    // turned down as a known serial, which the host sees as the general parameter error.
    EXPECT_EQ(cloudRequest(*sim, "addDevice").value("result").toInt(), VESK_CLOUD_ERROR_DEVICE_EXISTS);
}

TEST_F(CloudApi, UpdateCheckFillsTheBufferAndLeavesTheCloudAtTheLoginServer)
{
    // A second cloud without accounts, on the update server's address. It records its own events,
    // so the test can tell which server got which request.
    CloudSim updates(accountsWith({}, {{"result", 1}, {"version", "2.4.0"}, {"notes", "see the site"}}),
        ServerCert::Trusted, SimIdentity(), SimPlacement{kUpdateServer, kServicePort});
    ASSERT_TRUE(updates.ready());
    ASSERT_EQ(Tarn_Client_UserLogin("alice", "wonder", Tarn_Login_Cloud, kLoginServer), 1);

    // One structure serves both ways: the host fills in Ident, and the call adds Version and Notes
    // while leaving Ident as it was.
    Tarn_AppUpdateInfo info{};
    std::strcpy(info.Ident, "desk-7");
    ASSERT_EQ(Tarn_Client_CheckAppUpdate(reinterpret_cast<char*>(&info)), 1);
    EXPECT_STREQ(info.Ident, "desk-7");
    EXPECT_STREQ(info.Version, "2.4.0");
    EXPECT_STREQ(info.Notes, "see the site");
    EXPECT_EQ(Tarn_Client_CheckAppUpdate(nullptr), TARN_CLIENT_ERROR_PARAM);

    // The account's password goes to the login server, never to the update server.
    const Tarn_DeviceInfo gate = *byName(listedDevices(), "Gate");
    Tarn_DeviceInfo values = gate;
    std::strcpy(values.Name, "Front gate");
    EXPECT_EQ(Tarn_Client_EditDevice(static_cast<long>(gate.ID), &values), 0);
    EXPECT_EQ(cloudRequest(*sim, "changeDevice").value("account").toString(), "alice");
    for (const QJsonObject& event : updates.events("cloud-request"))
        EXPECT_TRUE(event.value("account").isUndefined() || event.value("account").isNull());

    // The temporary QSettings writes the change to the file when it is destroyed at the end of
    // this statement, so before the next check. That check already follows the new value, without
    // another Tarn_Client_Init.
    QSettings(appDir() + "/config.ini", QSettings::IniFormat).setValue("Cloud/UpdateServer", "");
    Tarn_AppUpdateInfo unasked{};
    std::strcpy(unasked.Ident, "desk-8");
    EXPECT_EQ(Tarn_Client_CheckAppUpdate(reinterpret_cast<char*>(&unasked)), TARN_CLIENT_ERROR_PARAM);
    EXPECT_STREQ(unasked.Ident, "desk-8");
    EXPECT_STREQ(unasked.Version, "");
}

TEST_F(CloudApi, EveryRequestFormReachesTheCloudAndItsReplyComesBack)
{
    ASSERT_EQ(Tarn_Client_UserLogin("alice", "wonder", Tarn_Login_Cloud, kLoginServer), 1);
    const QString host = sim->httpsHost();
    // The simulator takes the reply's body from the path, as hex: "plain" becomes 706c61696e and
    // comes back as text.
    const QString status
        = "https://" + host + "/status/200/" + QString::fromLatin1(QByteArray("plain").toHex());

    // One request form per case: `call` sends it and returns the reply, `method` and `signature`
    // are what the simulator must have recorded, and `replyHas` is a part of the reply.
    struct Case {
        const char* label;
        std::function<QString()> call;
        const char* method;
        const char* signature;
        const char* replyHas;
    };
    // The calls capture `host` and `status` by reference and run in the loop below, while both are
    // in scope. Not all forms take a URL and a body: the account token form takes the account's
    // name and password in those places.
    const Case cases[] = {
        {"get signed",
            [&] {
                QString r;
                Tarn_Client_HttpGet(host, r, Tarn_HttpGet_Signed);
                return r;
            },
            "GET", "valid", "ok"},
        {"get plain",
            [&] {
                QString r;
                Tarn_Client_HttpGet(status, r, Tarn_HttpGet_Plain);
                return r;
            },
            "GET", "none", "plain"},
        {"post json",
            [&] {
                QString r;
                Tarn_Client_HttpPost(host, "{}", r, Tarn_HttpPost_SignedJson);
                return r;
            },
            "POST", "valid", "ok"},
        {"post form",
            [&] {
                QString r;
                Tarn_Client_HttpPost(host, "a=1", r, Tarn_HttpPost_SignedForm);
                return r;
            },
            "POST", "valid", "ok"},
        {"post unsigned",
            [&] {
                QString r;
                Tarn_Client_HttpPost(host + "/x", "{}", r, Tarn_HttpPost_Unsigned);
                return r;
            },
            "POST", "none", "ok"},
        {"post caps",
            [&] {
                QString r;
                Tarn_Client_HttpPost(host, "{}", r, Tarn_HttpPost_Capabilities);
                return r;
            },
            "POST", "valid", "ok"},
        {"token of the logged-in user",
            [&] {
                QString r;
                Tarn_Client_HttpPost(host, "", r, Tarn_HttpPost_Token);
                return r;
            },
            "POST", "valid", "token-alice"},
        {"token of an account",
            [&] {
                QString r;
                Tarn_Client_HttpPost("alice", "wonder", r, Tarn_HttpPost_AccountToken);
                return r;
            },
            "POST", "valid", "token-alice"},
    };
    for (const Case& c : cases) {
        // Without this the events of earlier cases would still be there, and the check for exactly
        // one request would fail from the second case on.
        sim->clearEvents();
        EXPECT_TRUE(c.call().contains(c.replyHas)) << c.label;
        ASSERT_TRUE(sim->waitForEvent("request")) << c.label;
        const QList<QJsonObject> requests = sim->events("request");
        ASSERT_EQ(requests.size(), 1) << c.label;
        EXPECT_EQ(requests[0].value("method").toString(), c.method) << c.label;
        EXPECT_EQ(requests[0].value("signature").toString(), c.signature) << c.label;
    }

    sim->clearEvents();
    // In this mode the third argument goes both ways: it brings the value of the Authorization
    // header and is overwritten with the reply.
    QString third = "Bearer t-1";
    EXPECT_EQ(Tarn_Client_HttpPost(host, "a=1", third, Tarn_HttpPost_Authorised), 1);
    EXPECT_EQ(third, "ok");
    ASSERT_TRUE(sim->waitForEvent("request"));
    EXPECT_EQ(sim->events("request")[0].value("headers").toObject().value("authorization").toString(),
        "Bearer t-1");

    QString untouched = "kept";
    // Modes that have no request form still return 1; what shows that nothing was done is the
    // unchanged string and, further down, the number of requests.
    EXPECT_EQ(Tarn_Client_HttpGet(host, untouched, 2), 1);
    EXPECT_EQ(Tarn_Client_HttpPost(host, "{}", untouched, 8), 1);
    EXPECT_EQ(Tarn_Client_HttpGetV2(host, appDir() + "/x", untouched, 1, nullptr, nullptr), 1);
    EXPECT_EQ(untouched, "kept");
    QString encrypted;
    // Here the first two arguments are the text and the key, and the result comes back as Base64.
    // No request belongs to it, as the count at the end confirms.
    EXPECT_EQ(Tarn_Client_HttpPost("secret text", "0123456789abcdef", encrypted, Tarn_HttpPost_AesText), 1);
    EXPECT_FALSE(QByteArray::fromBase64(encrypted.toLatin1()).isEmpty());

    // Events arrive in order: by the time the last request shows, anything
    // the modes above had sent would have shown before it.
    QString last;
    Tarn_Client_HttpGet(host + "/last", last, Tarn_HttpGet_Signed);
    ASSERT_TRUE(sim->waitForEvent(
        "request", [](const QJsonObject& e) { return e.value("path").toString().startsWith("/last/"); }));
    // The two are the authorised post and the /last request, counted since the events were last
    // cleared.
    EXPECT_EQ(sim->events("request").size(), 2) << "modes without a form send nothing";
}

TEST_F(CloudApi, DownloadReportsThroughTheHostsCallback)
{
    // The callback is a plain function pointer, so the object travels as the user pointer and is
    // cast back here. It must stay alive until the last report, which the wait below sees to.
    struct Reports {
        std::vector<int> codes;
        static void callback(int code, void* user) { static_cast<Reports*>(user)->codes.push_back(code); }
    } reports;
    const QString path = appDir() + "/clip.bin";
    // Starts with some text, so that the check after the call shows that the call itself cleared
    // it.
    QString reply = "stale";
    ASSERT_EQ(Tarn_Client_HttpGetV2("https://" + sim->httpsHost() + "/file/clip.bin/4096", path, reply,
                  Tarn_HttpDownload_File, &Reports::callback, &reports),
        1);
    EXPECT_TRUE(reply.isEmpty());
    // The result 1 does not yet mean that the file is there. Other codes may come first; once
    // kWritten is the latest, the file must have the 4096 bytes that the URL asked for.
    ASSERT_TRUE(
        tarn::test::waitFor([&] { return !reports.codes.empty() && reports.codes.back() == kWritten; }));
    EXPECT_EQ(QFileInfo(path).size(), 4096);
}
