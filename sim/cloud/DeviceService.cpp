#include "DeviceService.h"

#include "Events.h"

#include <QJsonDocument>
#include <QSslSocket>

DeviceService::DeviceService(AccountBook& book, QObject* parent)
    : QObject(parent)
    , m_book(book)
{
}

void DeviceService::serve(QSslSocket* socket)
{
    connect(socket, &QIODevice::readyRead, this, [this, socket] {
        while (socket->canReadLine()) {
            const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
            const QString op = request.value("op").toString();
            if (m_canned.contains(op)) {
                emitEvent({{"event", "canned"}, {"op", op}});
                socket->write(m_canned.take(op) + '\n');
                continue;
            }
            bool silent = false;
            const QJsonObject reply = answer(request, silent);
            emitEvent({{"event", "cloud-request"}, {"op", request.value("op")},
                {"account", request.value("account")},
                {"result", silent ? QJsonValue() : reply.value("result")}});
            if (!silent)
                socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        }
    });
}

QJsonObject DeviceService::answer(const QJsonObject& request, bool& silent)
{
    const QString op = request.value("op").toString();
    if (op == "hello")
        return {{"result", kCloudOk}};
    if (op == "testUpdate") {
        QJsonObject update = m_book.update();
        if (!update.contains("result"))
            update.insert("result", 0);
        update.insert("askedBy", request.value("ident"));
        return update;
    }
    const QString account = request.value("account").toString();
    silent = m_book.isSilent(account);
    const int verdict = m_book.check(account, request.value("password").toString());
    if (verdict != kCloudOk)
        return {{"result", verdict}};
    return accountOperation(op, request);
}

QJsonObject DeviceService::accountOperation(const QString& op, const QJsonObject& request)
{
    const QString account = request.value("account").toString();
    if (op == "getDevices") {
        const QJsonArray devices = m_book.devices(account);
        return {{"result", devices.size()}, {"devices", devices}};
    }
    if (op == "addDevice")
        return {{"result", m_book.addDevice(account, request.value("device").toObject())}};
    if (op == "changeDevice")
        return {{"result", m_book.changeDevice(account, request.value("device").toObject())}};
    if (op == "deleteDevice")
        return {{"result", m_book.removeDevice(account, request.value("serial").toString())}};
    return {{"result", kCloudBadRequest}};
}
