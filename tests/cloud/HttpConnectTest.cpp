#include "CloudClientFixture.h"

#include "Global/AppConfig.h"
#include "Global/AppPaths.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

using namespace cloud_test;

namespace {

constexpr int kTimeoutMs = 5000;

const QString kSignedRs = QStringLiteral("/[0-9]{8,}/[0-9a-f]{32}\\.rs$");
const QString kSignedCaps = QStringLiteral("/[0-9]{8,}/[0-9a-f]{32}\\.caps$");
const QString kJson = QStringLiteral("application/json");
const QString kForm = QStringLiteral("application/x-www-form-urlencoded");

struct FormCase {
    const char* name;
    std::function<QString(CHttpConnect&, const QString& host)> call;
    QString method;
    QString path; // regular expression
    QString contentType;
    bool identity;
    QString signature; // simulator's verdict
    QString body;
    QString extraHeader; // name of the caller's header that must arrive, or empty
    QString extraValue;
};

} // namespace

TEST_F(CloudClientTest, EveryRequestFormArrivesWithItsUrlHeadersAndBody)
{
    const QString body = QString::fromUtf8("{\"größe\":1}");
    const FormCase cases[] = {
        {"GetByHttp",
            [](CHttpConnect& c, const QString& h) { return c.GetByHttp(h + "/dev", "", kTimeoutMs); }, "GET",
            "^/dev" + kSignedRs, kForm, true, "valid", "", "", ""},
        {"GetByHttp with token",
            [](CHttpConnect& c, const QString& h) { return c.GetByHttp(h + "/dev", "tk-1", kTimeoutMs); },
            "GET", "^/dev" + kSignedRs, kForm, true, "valid", "", "token", "tk-1"},
        {"GetByHttpV2",
            [](CHttpConnect& c, const QString& h) {
                return c.GetByHttpV2("https://" + h + "/v2?a=1", "x", kTimeoutMs);
            },
            "GET", "^/v2\\?a=1$", kJson, false, "none", "", "", ""},
        {"PostByHttp",
            [&](CHttpConnect& c, const QString& h) { return c.PostByHttp(h + "/p", body, kTimeoutMs); },
            "POST", "^/p" + kSignedRs, kJson, true, "valid", body, "", ""},
        {"PostByHttpV2",
            [&](CHttpConnect& c, const QString& h) { return c.PostByHttpV2(h, body, kTimeoutMs); }, "POST",
            "^" + kSignedRs, kForm, true, "valid", body, "", ""},
        {"PostByHttpV3",
            [&](CHttpConnect& c, const QString& h) {
                return c.PostByHttpV3(h + "/plain/path", body, kTimeoutMs);
            },
            "POST", "^/plain/path$", kJson, false, "none", body, "", ""},
        {"PostByHttpV4",
            [&](CHttpConnect& c, const QString& h) {
                return c.PostByHttpV4(h, body, "Bearer z", kTimeoutMs);
            },
            "POST", "^" + kSignedRs, kForm, true, "valid", body, "authorization", "Bearer z"},
        {"PostByHttpV4 without authorisation",
            [&](CHttpConnect& c, const QString& h) { return c.PostByHttpV4(h, body, "", kTimeoutMs); },
            "POST", "^" + kSignedRs, kForm, true, "valid", body, "", ""},
        {"PostByHttpCaps",
            [&](CHttpConnect& c, const QString& h) { return c.PostByHttpCaps(h + "/c", body, kTimeoutMs); },
            "POST", "^/c" + kSignedCaps, kJson, true, "valid", body, "", ""},
    };
    const SimIdentity identity;
    for (const FormCase& form : cases) {
        SCOPED_TRACE(form.name);
        sim->clearEvents();
        EXPECT_EQ(form.call(*client, sim->httpsHost()), "ok");
        const QJsonObject request = onlyRequest();
        const QJsonObject headers = request.value("headers").toObject();
        EXPECT_EQ(request.value("method").toString(), form.method);
        EXPECT_TRUE(QRegularExpression(form.path).match(request.value("path").toString()).hasMatch())
            << request.value("path").toString().toStdString();
        EXPECT_EQ(headers.value("content-type").toString(), form.contentType);
        EXPECT_EQ(request.value("signature").toString(), form.signature);
        EXPECT_EQ(headers.contains("uuid"), form.identity);
        EXPECT_EQ(headers.contains("appkey"), form.identity);
        if (form.identity) {
            EXPECT_EQ(headers.value("uuid").toString(), identity.id);
            EXPECT_EQ(headers.value("appkey").toString(), identity.key);
        }
        EXPECT_EQ(request.value("body").toString(), form.body);
        if (form.method == "POST") {
            EXPECT_EQ(headers.value("content-length").toString().toInt(), form.body.toUtf8().size());
        }
        for (const char* optional : {"token", "authorization"}) {
            const bool expected = form.extraHeader == optional;
            EXPECT_EQ(headers.contains(optional), expected) << optional;
            if (expected) {
                EXPECT_EQ(headers.value(optional).toString(), form.extraValue);
            }
        }
    }
}

TEST_F(CloudClientTest, HostTextKeepsAnEscapedSlashAndEverySignatureIsFresh)
{
    client->GetByHttp(sim->httpsHost() + "/a%2Fb", "", kTimeoutMs);
    client->GetByHttp(sim->httpsHost() + "/a%2Fb", "", kTimeoutMs);
    const QList<QJsonObject> requests = sim->events("request");
    ASSERT_EQ(requests.size(), 2);
    const QString first = requests[0].value("path").toString();
    const QString second = requests[1].value("path").toString();
    EXPECT_TRUE(first.startsWith("/a%2Fb/")) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_NE(first.section('/', -2, -2), second.section('/', -2, -2)) << "time-stamp texts";
    EXPECT_NE(first.section('/', -1), second.section('/', -1)) << "signatures";
}

TEST_F(CloudClientTest, ReplyBodiesComeBackDecodedWhateverTheirStatus)
{
    const QString host = sim->httpsHost();
    const QByteArray percent = "a%41b%zz%4";
    // Percent pairs become bytes; a "%" without two hex digits stays.
    EXPECT_EQ(client->PostByHttp(host + "/status/200/" + hex(percent), "", kTimeoutMs), "aAb%zz%4");
    EXPECT_EQ(client->GetByHttpV2("https://" + host + "/status/200/" + hex(percent), "", kTimeoutMs),
        QString::fromLatin1(percent));
    EXPECT_EQ(
        client->GetByHttp(host + "/status/200/" + hex(QByteArray("cut%00here", 10)), "", kTimeoutMs), "cut");
    EXPECT_EQ(client->GetByHttpV2(
                  "https://" + host + "/status/200/" + hex(QByteArray("cut\0here", 8)), "", kTimeoutMs),
        "cut");
    EXPECT_EQ(client->PostByHttpV2(host + "/status/404/" + hex("missing"), "", kTimeoutMs), "missing");
    EXPECT_EQ(QString::fromUtf8("größe"),
        client->PostByHttpV3(
            host + "/status/200/" + hex(QString::fromUtf8("größe").toUtf8()), "", kTimeoutMs));

    sim->clearEvents();
    const QString target = "https://" + host + "/never";
    EXPECT_EQ(client->GetByHttp(host + "/redirect/" + hex(target.toUtf8()), "", kTimeoutMs), "moved");
    EXPECT_EQ(sim->events("request").size(), 1) << "a redirect is not followed";
}

TEST_F(CloudClientTest, SilentServerGivesAnEmptyTextAfterTheTimeOut)
{
    // Long enough for the handshake on a loaded machine under a sanitizer.
    constexpr int kShortTimeoutMs = 3000;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(client->PostByHttp(sim->httpsHost() + "/silent", "x", kShortTimeoutMs).isEmpty());
    EXPECT_GE(elapsed.elapsed(), kShortTimeoutMs);
    EXPECT_TRUE(sim->waitForEvent("request"));
    EXPECT_EQ(sim->events("request").size(), 1);
}

TEST_F(CloudClientTest, TimeOutStillReturnsTheBytesThatArrived)
{
    // The server announces 1000 bytes, sends 500 and falls silent. The
    // time-out leaves room for the handshake on a loaded machine.
    const QString text = client->GetByHttpV2("https://" + sim->httpsHost() + "/stall/1000", "", 3000);
    ASSERT_EQ(text.size(), 500);
    EXPECT_TRUE(text.startsWith("abcdefghijklmnopqrstuvwxyza"));
}

TEST_F(CloudClientTest, UntrustedOrWrongHostCertificateGetsNoRequest)
{
    for (const ServerCert cert : {ServerCert::Stranger, ServerCert::OtherHost}) {
        startSim(cert);
        EXPECT_TRUE(client->PostByHttp(sim->httpsHost(), "secret body", kTimeoutMs).isEmpty());
        EXPECT_TRUE(client->GetTokenByPost(sim->httpsHost(), "", kTimeoutMs).isEmpty());
        EXPECT_TRUE(sim->waitForEvent("tls-failed"));
        EXPECT_TRUE(sim->events("request").isEmpty());
    }
}

TEST_F(CloudClientTest, OnlyHttpAndHttpsUrlsAreFetched)
{
    EXPECT_TRUE(client->GetByHttpV2("file:///etc/hostname", "", kTimeoutMs).isEmpty());
    EXPECT_TRUE(client->GetByHttpV2("ftp://127.0.0.1/x", "", kTimeoutMs).isEmpty());
}

TEST_F(CloudClientTest, TokenRequestsCarryCredentialsTheCloudCanDecrypt)
{
    QSettings(tarn::applicationConfigPath(), QSettings::IniFormat)
        .setValue(tarn::appSettingKey(tarn::AppSetting::CloudLoginServer), sim->httpsHost());

    EXPECT_EQ(
        client->GetTokenByUserInfo("alice", "wonder", kTimeoutMs), R"({"code":2000,"token":"token-alice"})");
    EXPECT_TRUE(client->GetTokenByUserInfo("alice", "wrong", kTimeoutMs).contains("4122"));

    Tarn_UserInfo user{};
    std::strcpy(user.Name, "alice");
    std::strcpy(user.Password, "wonder");
    client->setLoggedInUserSource([user] { return user; });
    EXPECT_TRUE(
        client->GetTokenByPost(sim->httpsHost() + "/tok", "ignored", kTimeoutMs).contains("token-alice"));

    const QList<QJsonObject> requests = sim->events("request");
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[0].value("path").toString().startsWith("/login/va1/"));
    EXPECT_TRUE(requests[2].value("path").toString().startsWith("/tok/"));
    EXPECT_EQ(requests[0].value("credentials").toString(), "accepted");
    EXPECT_EQ(requests[1].value("credentials").toString(), "refused");
    EXPECT_EQ(requests[2].value("credentials").toString(), "accepted");
    // The same password under two request keys: different bodies.
    EXPECT_NE(requests[0].value("body"), requests[2].value("body"));
    EXPECT_TRUE(QRegularExpression("^account=[0-9A-F]{32}&pass=[0-9A-F]{32}$")
                    .match(requests[0].value("body").toString())
                    .hasMatch());
}

TEST_F(CloudClientTest, EmptyLoginServerSendsNoTokenRequest)
{
    EXPECT_TRUE(client->GetTokenByUserInfo("alice", "wonder", kTimeoutMs).isEmpty());
    EXPECT_TRUE(sim->events("request").isEmpty());
}

TEST_F(CloudClientTest, WaitingRequestDoesNotHoldTheSigningLock)
{
    std::atomic<bool> done{false};
    std::thread waiting([&] {
        client->PostByHttp(sim->httpsHost() + "/silent", "x", 1500);
        done = true;
    });
    // Once the simulator has the request, its sender is waiting for the reply.
    EXPECT_TRUE(sim->waitForEvent("request"));
    EXPECT_FALSE(client->GetAesEncCode("x", "k").isEmpty());
    EXPECT_FALSE(done) << "encryption had to wait for another caller's network wait";
    waiting.join();
}
