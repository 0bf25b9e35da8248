#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>

// One HTTPS request on the calling thread, waited for in a local event loop
// that delivers this thread's other events but no user input.
struct HttpExchangeRequest {
    QUrl url;
    bool post = false;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers; // after Content-Type (and Content-Length for POST)
    QByteArray body;
    std::chrono::milliseconds timeout{0};
};

struct HttpExchangeResult {
    QByteArray body; // what had arrived when the wait ended
    bool timedOut = false;
    int networkError = 0; // QNetworkReply::NetworkError
    int status = 0;       // HTTP status, 0 when none arrived
};

// Sends with peer verification under the process's default TLS configuration
// and without following redirects; waits for the reply or the time-out.
HttpExchangeResult exchangeHttp(const HttpExchangeRequest& request);
