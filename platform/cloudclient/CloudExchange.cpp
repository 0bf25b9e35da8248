#include "CloudExchange.h"

#include "VeskCloudClientAPI.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

constexpr char kLineEnd = '\n';

int connectFailure(const QSslSocket& socket, const QDeadlineTimer& deadline)
{
    if (deadline.hasExpired() || socket.error() == QAbstractSocket::SocketTimeoutError)
        return VESK_CLOUD_ERROR_TIMEOUT;
    if (socket.error() == QAbstractSocket::SslHandshakeFailedError || !socket.sslHandshakeErrors().isEmpty())
        return VESK_CLOUD_ERROR_TLS;
    return VESK_CLOUD_ERROR_CONNECT;
}

int remainingMs(const QDeadlineTimer& deadline) { return static_cast<int>(deadline.remainingTime()); }

} // namespace

int exchangeWithCloud(const CloudEndpoint& endpoint, const QJsonObject& request, QJsonObject& answer)
{
    answer = QJsonObject();
    const QDeadlineTimer deadline(endpoint.timeoutMs);
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.setSslConfiguration(tls);
    socket.setPeerVerifyName(endpoint.server);
    socket.connectToHostEncrypted(endpoint.server, static_cast<quint16>(endpoint.port));
    if (!socket.waitForEncrypted(remainingMs(deadline)))
        return connectFailure(socket, deadline);

    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + kLineEnd);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired())
            return VESK_CLOUD_ERROR_TIMEOUT;
        if (!socket.waitForReadyRead(remainingMs(deadline))) {
            if (socket.state() != QAbstractSocket::ConnectedState && !socket.canReadLine())
                return VESK_CLOUD_ERROR_CLOSED;
        }
    }
    const QJsonDocument document = QJsonDocument::fromJson(socket.readLine());
    socket.disconnectFromHost();
    const QJsonValue result = document.object().value("result");
    if (!document.isObject() || !result.isDouble())
        return VESK_CLOUD_ERROR_PROTOCOL;
    answer = document.object();
    return result.toInt();
}
