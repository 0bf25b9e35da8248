#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the service knows of the application that signs its requests.
struct AppIdentity {
    QByteArray id;
    QByteArray key;
    QByteArray secret;
    int modulus = 0;
};

// The expected signature of a time-stamp text (32 lower-case hex digits).
QByteArray expectedSignature(const AppIdentity& app, const QByteArray& timeText);

// The 16-character key that encrypts the credentials of a request signed with
// this time-stamp text.
QByteArray requestKey(const AppIdentity& app, const QByteArray& timeText);

// One credential field: upper-case hex of AES-128-ECB blocks with PKCS#7
// padding. Nothing when the text or its padding is malformed.
std::optional<QByteArray> decryptField(const QByteArray& hex, const QByteArray& key);
