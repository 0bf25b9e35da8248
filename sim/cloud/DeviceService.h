#pragma once

#include "AccountBook.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>

class QSslSocket;

// The cloud-device service: one JSON request a line, one JSON answer a line,
// on a TLS connection. Every account operation checks the password first.
//   {"op":"hello"}
//   {"op":"getDevices","account","password"}        -> {"result": n, "devices": [...]}
//   {"op":"addDevice","account","password","device"}
//   {"op":"changeDevice","account","password","device"}
//   {"op":"deleteDevice","account","password","serial"}
//   {"op":"testUpdate","ident","version","date"}    -> {"result", "ident", "version", "notes"}
class DeviceService : public QObject {
    Q_OBJECT
public:
    explicit DeviceService(AccountBook& book, QObject* parent = nullptr);

    // The next request of `op` is answered with `line` as it stands, in place
    // of the service's own answer.
    void cannedReply(const QString& op, const QByteArray& line) { m_canned.insert(op, line); }

public Q_SLOTS:
    void serve(QSslSocket* socket);

private:
    // Null when the request gets no answer (a silent account).
    QJsonObject answer(const QJsonObject& request, bool& silent);
    QJsonObject accountOperation(const QString& op, const QJsonObject& request);

    AccountBook& m_book;
    QMap<QString, QByteArray> m_canned;
};
