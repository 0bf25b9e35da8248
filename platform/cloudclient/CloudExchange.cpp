#include "CloudExchange.h"

#include "JsonRead.h"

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

int exchangeWithCloud(const CloudEndpoint& endpoint, const QJsonObject& request, Json::Value& answer)
{
    answer = Json::Value(Json::objectValue);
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
    const QByteArray line = socket.readLine();
    socket.disconnectFromHost();
    auto document
        = tarn::json::parseObject(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    const auto result = document ? tarn::json::intMember(*document, "result") : std::nullopt;
    if (!result)
        return VESK_CLOUD_ERROR_PROTOCOL;
    answer = std::move(*document);
    return *result;
}
