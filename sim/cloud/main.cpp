// tarn-cloudsim: the cloud service on this machine, for tests and trials.
#include "AccountBook.h"
#include "DeviceService.h"
#include "Events.h"
#include "HttpsService.h"
#include "TlsServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>

#include <cstdio>

namespace {

constexpr quint16 kDefaultDevicePort = 15010;

bool readPem(const QString& path, QByteArray& pem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    pem = file.readAll();
    return true;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "tarn-cloudsim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tarn-cloudsim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The cloud service for tests: the cloud-device service (accounts and their devices) and the HTTPS "
        "interface (signed requests, token requests, files), both over TLS. Prints {\"event\":\"ready\", "
        "\"devicePort\":N, \"httpsPort\":M} on stdout when listening, then one JSON event a line.");
    parser.addHelpOption();
    const QCommandLineOption accounts(
        "accounts", "JSON file of the accounts and their devices (rewritten on change).", "file");
    const QCommandLineOption cert("cert", "PEM certificate (chain) of the server.", "file");
    const QCommandLineOption key("key", "PEM private key of the server.", "file");
    const QCommandLineOption listen(
        "listen", "Address to listen on (default 127.0.0.1).", "address", "127.0.0.1");
    const QCommandLineOption devicePort("device-port",
        "Port of the cloud-device service (default 15010, 0 any).", "port",
        QString::number(kDefaultDevicePort));
    const QCommandLineOption httpsPort(
        "https-port", "Port of the HTTPS interface (default 0: any).", "port", "0");
    const QCommandLineOption appId("app-id", "Application id expected in the \"uuid\" header.", "text");
    const QCommandLineOption appKey("app-key", "Application key expected in the \"appKey\" header.", "text");
    const QCommandLineOption appSecret("app-secret", "Application secret of the signatures.", "text");
    const QCommandLineOption modulus(
        "modulus", "Scramble modulus of the signatures (default 8).", "number", "8");
    const QCommandLineOption reply("reply",
        "Answer the first cloud-device request of OP with the first line of FILE as it stands "
        "(any number of times).",
        "op=file");
    parser.addOptions(
        {accounts, cert, key, listen, devicePort, httpsPort, appId, appKey, appSecret, modulus, reply});
    parser.process(app);

    for (const QCommandLineOption& required : {accounts, cert, key}) {
        if (!parser.isSet(required))
            return fail("--" + required.names().first() + " is required (see --help)");
    }
    AccountBook book;
    QString error;
    if (!book.load(parser.value(accounts), error))
        return fail("cannot read the accounts: " + error);
    QByteArray certPem;
    QByteArray keyPem;
    if (!readPem(parser.value(cert), certPem) || !readPem(parser.value(key), keyPem))
        return fail("cannot read the certificate or key");
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certPem, QSsl::Pem);
    const QSslKey privateKey(keyPem, QSsl::Rsa, QSsl::Pem);
    if (chain.isEmpty() || privateKey.isNull())
        return fail("the certificate or key is not PEM");

    const AppIdentity identity{parser.value(appId).toUtf8(), parser.value(appKey).toUtf8(),
        parser.value(appSecret).toUtf8(), parser.value(modulus).toInt()};
    DeviceService devices(book);
    for (const QString& canned : parser.values(reply)) {
        const int equals = canned.indexOf('=');
        QFile file(canned.mid(equals + 1));
        if (equals <= 0 || !file.open(QIODevice::ReadOnly))
            return fail("--reply wants OP=FILE, a file that can be read: " + canned);
        devices.cannedReply(canned.left(equals), file.readLine().trimmed());
    }
    HttpsService https(book, identity);
    TlsServer deviceServer(chain, privateKey, "device");
    TlsServer httpsServer(chain, privateKey, "https");
    QObject::connect(&deviceServer, &TlsServer::secured, &devices, &DeviceService::serve);
    QObject::connect(&httpsServer, &TlsServer::secured, &https, &HttpsService::serve);

    const QHostAddress address(parser.value(listen));
    if (!deviceServer.listen(address, static_cast<quint16>(parser.value(devicePort).toUInt())))
        return fail("cannot listen for the cloud-device service: " + deviceServer.errorString());
    if (!httpsServer.listen(address, static_cast<quint16>(parser.value(httpsPort).toUInt())))
        return fail("cannot listen for HTTPS: " + httpsServer.errorString());

    emitEvent({{"event", "ready"}, {"devicePort", deviceServer.serverPort()},
        {"httpsPort", httpsServer.serverPort()}});
    return app.exec();
}
