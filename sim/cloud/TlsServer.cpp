#include "TlsServer.h"

#include "Events.h"

TlsServer::TlsServer(QSslCertificate certificate, QSslKey key, QString name, QObject* parent)
    : QTcpServer(parent)
    , m_certificate(std::move(certificate))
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
    socket->setLocalCertificate(m_certificate);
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
