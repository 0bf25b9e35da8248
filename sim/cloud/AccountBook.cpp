#include "AccountBook.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
const QString kAccounts = QStringLiteral("accounts");
const QString kDevices = QStringLiteral("devices");
const QString kSerial = QStringLiteral("serial");
} // namespace

bool AccountBook::load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!document.isObject()) {
        error = parse.errorString();
        return false;
    }
    m_path = path;
    m_root = document.object();
    return true;
}

int AccountBook::accountIndex(const QString& account) const
{
    const QJsonArray accounts = m_root.value(kAccounts).toArray();
    for (int i = 0; i < accounts.size(); ++i) {
        if (accounts[i].toObject().value("name").toString() == account)
            return i;
    }
    return -1;
}

int AccountBook::check(const QString& account, const QString& password) const
{
    const int index = accountIndex(account);
    if (index < 0)
        return kCloudNoSuchAccount;
    const QJsonObject entry = m_root.value(kAccounts).toArray()[index].toObject();
    return entry.value("password").toString() == password ? kCloudOk : kCloudWrongPassword;
}

bool AccountBook::isSilent(const QString& account) const
{
    const int index = accountIndex(account);
    return index >= 0 && m_root.value(kAccounts).toArray()[index].toObject().value("silent").toBool();
}

QJsonArray AccountBook::devices(const QString& account) const
{
    const int index = accountIndex(account);
    if (index < 0)
        return {};
    return m_root.value(kAccounts).toArray()[index].toObject().value(kDevices).toArray();
}

int AccountBook::deviceIndex(const QJsonArray& devices, const QString& serial) const
{
    for (int i = 0; i < devices.size(); ++i) {
        if (devices[i].toObject().value(kSerial).toString() == serial)
            return i;
    }
    return -1;
}

void AccountBook::setDevices(int account, const QJsonArray& devices)
{
    QJsonArray accounts = m_root.value(kAccounts).toArray();
    QJsonObject entry = accounts[account].toObject();
    entry.insert(kDevices, devices);
    accounts[account] = entry;
    m_root.insert(kAccounts, accounts);
    save();
}

int AccountBook::addDevice(const QString& account, const QJsonObject& device)
{
    QJsonArray list = devices(account);
    if (deviceIndex(list, device.value(kSerial).toString()) >= 0)
        return kCloudDeviceExists;
    list.append(device);
    setDevices(accountIndex(account), list);
    return kCloudOk;
}

int AccountBook::changeDevice(const QString& account, const QJsonObject& device)
{
    QJsonArray list = devices(account);
    const int index = deviceIndex(list, device.value(kSerial).toString());
    if (index < 0)
        return kCloudNoSuchDevice;
    QJsonObject merged = list[index].toObject();
    for (auto it = device.begin(); it != device.end(); ++it)
        merged.insert(it.key(), it.value());
    list[index] = merged;
    setDevices(accountIndex(account), list);
    return kCloudOk;
}

int AccountBook::removeDevice(const QString& account, const QString& serial)
{
    QJsonArray list = devices(account);
    const int index = deviceIndex(list, serial);
    if (index < 0)
        return kCloudNoSuchDevice;
    list.removeAt(index);
    setDevices(accountIndex(account), list);
    return kCloudOk;
}

void AccountBook::save() const
{
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(m_root).toJson());
        file.commit();
    }
}
