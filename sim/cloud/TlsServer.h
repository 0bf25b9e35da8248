#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

// Accepts TCP connections and starts server-side TLS on each with the
// simulator's certificate. A handshake the client refuses is reported as the
// event "tls-failed" and the connection dropped.
class TlsServer : public QTcpServer {
    Q_OBJECT
public:
    TlsServer(QList<QSslCertificate> chain, QSslKey key, QString name, QObject* parent = nullptr);

Q_SIGNALS:
    void secured(QSslSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QList<QSslCertificate> m_chain; // the server's certificate first
    QSslKey m_key;
    QString m_name;
};
