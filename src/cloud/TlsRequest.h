#pragma once

#include <QNetworkRequest>
#include <QUrl>

// A GET or POST request for the URL that verifies the server's certificate
// chain and host name under the process's default TLS configuration and does
// not follow redirects by itself.
QNetworkRequest verifiedRequest(const QUrl& url);
