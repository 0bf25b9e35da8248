#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace cloud_test {

// Certificates made at run time by the openssl command: a test authority and
// server certificates it signed. Nothing of them is kept after the program.
struct TestCertificates {
    QString authority;  // CA certificate (PEM)
    QString serverCert; // for 127.0.0.1, 127.0.0.2 and localhost, signed by the authority
    QString serverKey;
    QString strangerCert; // self-signed for 127.0.0.1: no trusted authority
    QString strangerKey;
    QString otherHostCert; // signed by the authority, for another host name
    QString otherHostKey;
};

// Made once per test program; empty paths when openssl failed.
const TestCertificates& testCertificates();

// Adds the test authority to the process's default TLS configuration, the
// only trust the cloud clients use.
void trustTestAuthority();

enum class ServerCert { Trusted, Stranger, OtherHost };

// The identity the simulator checks signatures with.
struct SimIdentity {
    QString id = QStringLiteral("lumaro");
    QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    QString secret = QStringLiteral("fedcba9876543210fedcba9876543210");
    int modulus = 8;
};

// Where the simulator listens. The trusted certificate also names
// 127.0.0.2, so that two simulators can share a fixed port.
struct SimPlacement {
    QString address = QStringLiteral("127.0.0.1");
    int devicePort = 0; // 0: any free port
    // Canned answers of the cloud-device service, "OP=FILE" (--reply).
    QStringList replies;
};

// tarn-cloudsim as a child process on 127.0.0.1, with an accounts file of
// its own. Its events (one JSON object a line on stdout) are collected while
// any event loop of this thread runs.
class CloudSim {
public:
    explicit CloudSim(const QJsonObject& accounts, ServerCert cert = ServerCert::Trusted,
        const SimIdentity& identity = SimIdentity(), const SimPlacement& placement = SimPlacement());
    ~CloudSim();

    bool ready() const { return m_ready; }
    int httpsPort() const { return m_httpsPort; }
    int devicePort() const { return m_devicePort; }
    QString httpsHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_httpsPort); }
    QString accountsPath() const { return m_dir.filePath("accounts.json"); }

    // Events of the given kind so far ("request", "cloud-request", "tls-failed").
    QList<QJsonObject> events(const QString& kind) const;
    // Waits (running the event loop) until an event of that kind matches.
    bool waitForEvent(const QString& kind, const std::function<bool(const QJsonObject&)>& match = {},
        std::chrono::milliseconds limit = std::chrono::seconds(10));
    void clearEvents() { m_events = QJsonArray(); }

private:
    void readEvents();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_pending;
    QJsonArray m_events;
    bool m_ready = false;
    int m_httpsPort = 0;
    int m_devicePort = 0;
};

// An accounts file: {"accounts":[{name, password, devices}]}.
QJsonObject accountsWith(const QJsonArray& accounts, const QJsonObject& update = {});
QJsonObject account(
    const QString& name, const QString& password, const QJsonArray& devices = {}, bool silent = false);
QJsonObject device(
    const QString& serial, const QString& name, const QString& user = "admin", const QString& password = "");

} // namespace cloud_test
