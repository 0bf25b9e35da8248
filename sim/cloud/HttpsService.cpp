#include "HttpsService.h"

#include "Events.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QUrlQuery>

#include <memory>

namespace {

constexpr int kHeaderLimit = 64 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;
constexpr qint64 kQueueBytes = 1024 * 1024;
constexpr int kCloudTokenOk = 2000;
constexpr int kCloudTokenRefused = 4100;
constexpr int kCloudBadSignature = 4000;

QByteArray response(int status, const QByteArray& body, const QList<QByteArray>& extraHeaders = {})
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nConnection: close\r\n";
    for (const QByteArray& header : extraHeaders)
        head += header + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return head + body;
}

// Bytes of a served file: a pattern that shows misplaced or lost chunks.
QByteArray fileBytes(qint64 offset, qint64 length)
{
    QByteArray bytes(static_cast<int>(length), '\0');
    for (qint64 i = 0; i < length; ++i)
        bytes[static_cast<int>(i)] = static_cast<char>('a' + (offset + i) % 26);
    return bytes;
}

// Sends `total` pattern bytes as the socket drains, then closes; stops after
// `limit` bytes (leaving the peer waiting) when limit < total.
void streamPattern(QSslSocket* socket, qint64 total, qint64 limit)
{
    auto sent = std::make_shared<qint64>(0);
    auto pump = [socket, total, limit, sent] {
        while (*sent < limit && socket->bytesToWrite() < kQueueBytes) {
            const qint64 chunk = std::min(kChunkBytes, limit - *sent);
            socket->write(fileBytes(*sent, chunk));
            *sent += chunk;
        }
        if (*sent == total && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, pump);
    pump();
}

} // namespace

HttpsService::HttpsService(AccountBook& book, AppIdentity app, QObject* parent)
    : QObject(parent)
    , m_book(book)
    , m_app(std::move(app))
{
}

void HttpsService::serve(QSslSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QIODevice::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        Request request;
        if (parse(*buffer, request))
            handle(socket, request);
        else if (buffer->size() > kHeaderLimit && !buffer->contains("\r\n\r\n"))
            socket->disconnectFromHost();
    });
}

bool HttpsService::parse(QByteArray& buffer, Request& request)
{
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    request.path = start.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(
                lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int length = request.headers.value("content-length", "0").toInt();
    if (buffer.size() < end + 4 + length)
        return false;
    request.body = buffer.mid(end + 4, length);
    buffer.clear();
    return true;
}

void HttpsService::handle(QSslSocket* socket, const Request& request)
{
    const QByteArray path
        = request.path.left(request.path.indexOf('?') < 0 ? request.path.size() : request.path.indexOf('?'));
    QList<QByteArray> segments = path.split('/');
    segments.removeAll(QByteArray());

    QString signature = "none";
    QByteArray timeText;
    const QByteArray last = segments.value(segments.size() - 1);
    if (segments.size() >= 2 && (last.endsWith(".rs") || last.endsWith(".caps"))) {
        timeText = segments[segments.size() - 2];
        const QByteArray given = last.left(last.lastIndexOf('.'));
        const bool valid = given == expectedSignature(m_app, timeText)
            && request.headers.value("uuid") == m_app.id && request.headers.value("appkey") == m_app.key;
        signature = valid ? "valid" : "invalid";
    }

    QString credentials = "none";
    QByteArray reply;
    if (request.method == "POST" && request.body.startsWith("account=") && !timeText.isEmpty())
        reply = tokenReply(request, timeText, signature == "valid", credentials);

    QJsonObject headers;
    for (auto it = request.headers.begin(); it != request.headers.end(); ++it)
        headers.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    emitEvent({{"event", "request"}, {"method", QString::fromLatin1(request.method)},
        {"path", QString::fromUtf8(request.path)}, {"headers", headers},
        {"body", QString::fromUtf8(request.body)}, {"bodyBytes", request.body.size()},
        {"signature", signature}, {"credentials", credentials}});

    if (!reply.isEmpty()) {
        socket->write(response(200, reply));
        socket->disconnectFromHost();
        return;
    }
    const QByteArray route = segments.value(0);
    if (route == "silent")
        return;
    if (route == "file" || route == "stall") {
        sendFile(socket, segments);
        return;
    }
    if (route == "status")
        socket->write(response(segments.value(1).toInt(), QByteArray::fromHex(segments.value(2))));
    else if (route == "redirect")
        socket->write(response(302, "moved", {"Location: " + QByteArray::fromHex(segments.value(1))}));
    else
        socket->write(response(200, "ok"));
    socket->disconnectFromHost();
}

QByteArray HttpsService::tokenReply(
    const Request& request, const QByteArray& timeText, bool signatureValid, QString& verdict)
{
    const QUrlQuery form(QString::fromLatin1(request.body));
    const QByteArray key = requestKey(m_app, timeText);
    const auto account = decryptField(form.queryItemValue("account").toLatin1(), key);
    const auto password = decryptField(form.queryItemValue("pass").toLatin1(), key);
    int code = kCloudBadSignature;
    if (!signatureValid || !account || !password) {
        verdict = "undecryptable";
    } else {
        const int check = m_book.check(QString::fromUtf8(*account), QString::fromUtf8(*password));
        verdict = check == kCloudOk ? "accepted" : "refused";
        code = check == kCloudOk ? kCloudTokenOk : kCloudTokenRefused - check;
    }
    QJsonObject body{{"code", code}};
    if (code == kCloudTokenOk)
        body.insert("token", "token-" + QString::fromUtf8(*account));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

void HttpsService::sendFile(QSslSocket* socket, const QList<QByteArray>& segments)
{
    const bool stall = segments.value(0) == "stall";
    const QByteArray name = stall ? QByteArray("stall.bin") : segments.value(1);
    const qint64 total = segments.value(stall ? 1 : 2).toLongLong();
    const QByteArray announced = segments.value(3, name);
    QByteArray head
        = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(total) + "\r\n";
    if (announced != "-")
        head += "Content-disposition: attachment; filename=\"" + announced + "\"\r\n";
    socket->write(head + "\r\n");
    streamPattern(socket, total, stall ? total / 2 : total);
}
