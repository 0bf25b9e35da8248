#include "Global/MyApplication.h"

#include "Global/Log.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTextStream>
#include <QTimer>

namespace {

const QString kApplicationName = QStringLiteral("Corvan_Stelvane");
const QString kAutoWord = QStringLiteral("-Auto");
constexpr int kConnectWaitMs = 500;
constexpr int kSendWaitMs = 30'000;
constexpr int kReceiveWaitMs = 1'000;

void send(QLocalSocket& socket, const QByteArray& word)
{
    socket.write(word);
    socket.flush();
    socket.waitForBytesWritten(kSendWaitMs);
}

} // namespace

CMyApplication::CMyApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(kApplicationName);
    if (!handOverToRunningInstance())
        listen();
}

CMyApplication::~CMyApplication() = default;

QString CMyApplication::instanceName() { return kApplicationName; }

// True when another instance answered; it then has this instance's word.
bool CMyApplication::handOverToRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(kApplicationName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectWaitMs))
        return false;
    const QStringList words = arguments();
    if (words.size() < 2) {
        send(socket, QByteArray());
        // exit() takes effect only inside a running event loop, so it waits
        // for the host's exec().
        QTimer::singleShot(0, this, [] { QCoreApplication::exit(kSecondInstanceExitCode); });
    } else {
        for (const QString& word : words) {
            if (word == kAutoWord)
                send(socket, words.last().toLocal8Bit());
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSendWaitMs);
    return true;
}

void CMyApplication::listen()
{
    m_localServer = new QLocalServer(this);
    m_localServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_localServer, &QLocalServer::newConnection, this, &CMyApplication::newLocalSocketConnection);
    if (m_localServer->listen(kApplicationName))
        return;
    if (m_localServer->serverError() == QAbstractSocket::AddressInUseError) {
        // An instance that started meanwhile answers now; a file nobody
        // answers on is a leftover of one that died.
        if (handOverToRunningInstance()) {
            delete m_localServer;
            m_localServer = nullptr;
            return;
        }
        QLocalServer::removeServer(kApplicationName);
        if (m_localServer->listen(kApplicationName))
            return;
    }
    qCWarning(lcCore) << "single-instance socket not listening:" << m_localServer->errorString();
}

void CMyApplication::newLocalSocketConnection()
{
    QLocalSocket* connection = (m_localServer != nullptr) ? m_localServer->nextPendingConnection() : nullptr;
    if (connection == nullptr)
        return;
    connection->waitForReadyRead(kReceiveWaitMs);
    QByteArray received = connection->readAll();
    QString word;
    QTextStream(&received, QIODevice::ReadOnly) >> word;
    if (word != kAutoWord)
        Q_EMIT resetApp(word);
    delete connection;
}
