#pragma once

#include <QJsonObject>
#include <QString>

#include <json/value.h>

// One request to the cloud-device service and its answer, over a TLS
// connection verified under the process's default configuration. Returns the
// answer's "result", or a VeskCloudResult error (the answer is then empty);
// an answer that is no JSON object with an integer "result" is a protocol
// error.
struct CloudEndpoint {
    QString server;
    int port = 0;
    int timeoutMs = 0;
};

int exchangeWithCloud(const CloudEndpoint& endpoint, const QJsonObject& request, Json::Value& answer);
