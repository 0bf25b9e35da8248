#include "TlsServer.h"

#include "Events.h"

TlsServer::TlsServer(QList<QSslCertificate> chain, QSslKey key, QString name, QObject* parent)
    : QTcpServer(parent)
    , m_chain(std::move(chain))
    , m_key(std::move(key))
    , m_name(std::move(name))
{
}

void TlsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificateChain(m_chain);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients carry no certificate
    connect(socket, &QSslSocket::encrypted, this, [this, socket] { Q_EMIT secured(socket); });
    connect(
        socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
            if (!socket->isEncrypted())
                emitEvent({{"event", "tls-failed"}, {"service", m_name}, {"error", static_cast<int>(error)}});
        });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}
