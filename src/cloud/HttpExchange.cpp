#include "cloud/HttpExchange.h"

#include "cloud/TlsRequest.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

HttpExchangeResult exchangeHttp(const HttpExchangeRequest& request)
{
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may fire 5% early; the caller was promised the whole wait.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(static_cast<int>(request.timeout.count()));
    auto manager = std::make_unique<QNetworkAccessManager>();

    QNetworkRequest outgoing = verifiedRequest(request.url);
    outgoing.setRawHeader("Content-Type", request.contentType);
    if (request.post)
        outgoing.setRawHeader("Content-Length", QByteArray::number(request.body.size()));
    for (const auto& [name, value] : request.headers)
        outgoing.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply> reply(
        request.post ? manager->post(outgoing, request.body) : manager->get(outgoing));

    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto finished = QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    HttpExchangeResult result;
    result.timedOut = !reply->isFinished();
    // Read before aborting: abort() throws away what is buffered.
    result.body = reply->readAll();
    result.networkError = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QObject::disconnect(finished);
    timer.stop();
    reply->abort();
    return result;
}
