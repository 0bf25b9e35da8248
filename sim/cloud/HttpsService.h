#pragma once

#include "AccountBook.h"
#include "RequestCheck.h"

#include <QByteArray>
#include <QMap>
#include <QObject>

class QSslSocket;

// The cloud's HTTPS interface. Every request is reported as the event
// "request" (method, path, headers, body, signature verdict, credentials
// verdict). A signed path ends in "/<time>/<signature>.rs" (or ".caps"); its
// signature and the "uuid" and "appKey" headers are checked. A signed POST
// whose body is "account=<hex>&pass=<hex>" is a token request: the fields are
// decrypted under the request's key and checked against the accounts.
//
// The first path segment chooses the answer:
//   /silent/...                  never answers
//   /status/<code>/<hex body>    that status and body
//   /redirect/<hex URL>          302 to the URL
//   /file/<name>/<bytes>[/<announced name>|-]  a file with Content-disposition
//   /stall/<bytes>               announces the bytes, sends half, then nothing
//   anything else                200 "ok"
class HttpsService : public QObject {
    Q_OBJECT
public:
    HttpsService(AccountBook& book, AppIdentity app, QObject* parent = nullptr);

public Q_SLOTS:
    void serve(QSslSocket* socket);

private:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    static bool parse(QByteArray& buffer, Request& request);
    void handle(QSslSocket* socket, const Request& request);
    QByteArray tokenReply(
        const Request& request, const QByteArray& timeText, bool signatureValid, QString& verdict);
    void sendFile(QSslSocket* socket, const QList<QByteArray>& segments);

    AccountBook& m_book;
    AppIdentity m_app;
};
