#pragma once

#include <QJsonObject>
#include <QString>

// One request to the cloud-device service and its answer, over a TLS
// connection verified under the process's default configuration. Returns the
// answer's "result", or a VeskCloudResult error (the answer is then empty).
struct CloudEndpoint {
    QString server;
    int port = 0;
    int timeoutMs = 0;
};

int exchangeWithCloud(const CloudEndpoint& endpoint, const QJsonObject& request, QJsonObject& answer);
