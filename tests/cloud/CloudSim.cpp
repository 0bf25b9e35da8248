#include "CloudSim.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <gtest/gtest.h>

namespace cloud_test {
namespace {

bool runOpenssl(const QStringList& arguments, const QString& folder)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start("openssl", arguments);
    const bool ok = openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit
        && openssl.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ": "
                      << openssl.readAllStandardError().toStdString();
    return ok;
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A key and a certificate request for `subjectAltName`, signed by the test
// authority (or by itself when `selfSigned`).
bool makeCertificate(const QString& folder, const QString& name, const QString& altNames, bool selfSigned)
{
    const QString ext = name + ".ext";
    if (!writeText(QDir(folder).filePath(ext), "subjectAltName=" + altNames.toUtf8() + "\n"))
        return false;
    if (selfSigned)
        return runOpenssl(
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".pem",
                "-days", "2", "-subj", "/CN=" + name, "-addext", "subjectAltName=" + altNames},
            folder);
    return runOpenssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out",
                          name + ".csr", "-subj", "/CN=" + name},
               folder)
        && runOpenssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                          "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", ext},
            folder);
}

TestCertificates makeCertificates()
{
    static QTemporaryDir dir;
    const QString folder = dir.path();
    TestCertificates made;
    const bool ok
        = runOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem",
                         "-days", "2", "-subj", "/CN=Test Authority", "-addext",
                         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=keyCertSign,cRLSign"},
              folder)
        && makeCertificate(folder, "server", "IP:127.0.0.1,IP:127.0.0.2,DNS:localhost", false)
        && makeCertificate(folder, "stranger", "IP:127.0.0.1,DNS:localhost", true)
        && makeCertificate(folder, "otherhost", "DNS:other.example", false);
    if (!ok)
        return made;
    const auto path = [&](const char* file) { return QDir(folder).filePath(file); };
    made = {path("ca.pem"), path("server.pem"), path("server.key"), path("stranger.pem"),
        path("stranger.key"), path("otherhost.pem"), path("otherhost.key")};
    return made;
}

} // namespace

const TestCertificates& testCertificates()
{
    static const TestCertificates certificates = makeCertificates();
    return certificates;
}

void trustTestAuthority()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(testCertificates().authority));
    QSslConfiguration::setDefaultConfiguration(tls);
}

CloudSim::CloudSim(
    const QJsonObject& accounts, ServerCert cert, const SimIdentity& identity, const SimPlacement& placement)
{
    const TestCertificates& certs = testCertificates();
    if (!writeText(accountsPath(), QJsonDocument(accounts).toJson()))
        return;
    const QString certPath = cert == ServerCert::Trusted ? certs.serverCert
        : cert == ServerCert::Stranger                   ? certs.strangerCert
                                                         : certs.otherHostCert;
    const QString keyPath = cert == ServerCert::Trusted ? certs.serverKey
        : cert == ServerCert::Stranger                  ? certs.strangerKey
                                                        : certs.otherHostKey;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] { readEvents(); });
    QStringList arguments{"--accounts", accountsPath(), "--cert", certPath, "--key", keyPath, "--listen",
        placement.address, "--device-port", QString::number(placement.devicePort), "--app-id", identity.id,
        "--app-key", identity.key, "--app-secret", identity.secret, "--modulus",
        QString::number(identity.modulus)};
    for (const QString& reply : placement.replies)
        arguments << "--reply" << reply;
    m_process->start(TARN_CLOUDSIM_PATH, arguments);
    m_ready = waitForEvent("ready");
    if (m_ready) {
        const QJsonObject ready = events("ready").first();
        m_httpsPort = ready.value("httpsPort").toInt();
        m_devicePort = ready.value("devicePort").toInt();
    }
}

CloudSim::~CloudSim()
{
    if (m_process != nullptr) {
        m_process->disconnect();
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

void CloudSim::readEvents()
{
    m_pending += m_process->readAllStandardOutput();
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        m_events.append(QJsonDocument::fromJson(m_pending.left(end)).object());
        m_pending.remove(0, end + 1);
    }
}

QList<QJsonObject> CloudSim::events(const QString& kind) const
{
    QList<QJsonObject> found;
    for (const QJsonValue& event : m_events) {
        if (event.toObject().value("event").toString() == kind)
            found.append(event.toObject());
    }
    return found;
}

bool CloudSim::waitForEvent(const QString& kind, const std::function<bool(const QJsonObject&)>& match,
    std::chrono::milliseconds limit)
{
    return tarn::test::waitFor(
        [&] {
            for (const QJsonObject& event : events(kind)) {
                if (!match || match(event))
                    return true;
            }
            return false;
        },
        limit);
}

QJsonObject accountsWith(const QJsonArray& accounts, const QJsonObject& update)
{
    QJsonObject file{{"accounts", accounts}};
    if (!update.isEmpty())
        file.insert("update", update);
    return file;
}

QJsonObject account(const QString& name, const QString& password, const QJsonArray& devices, bool silent)
{
    return {{"name", name}, {"password", password}, {"devices", devices}, {"silent", silent}};
}

QJsonObject device(const QString& serial, const QString& name, const QString& user, const QString& password)
{
    return {{"serial", serial}, {"name", name}, {"user", user}, {"password", password}};
}

} // namespace cloud_test
