#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Result codes of the cloud service; success is always positive and no
// answer is ever -1.
enum CloudResult : int {
    kCloudOk = 1,
    kCloudDeviceExists = -13,
    kCloudNoSuchDevice = -14,
    kCloudNoSuchAccount = -21,
    kCloudWrongPassword = -22,
    kCloudBadRequest = -30,
};

// The accounts and their devices, kept in a JSON file that every change
// rewrites (atomically), so changes outlive the simulator:
//   {"accounts": [{"name": "...", "password": "...", "silent": false,
//                  "devices": [{"serial", "name", "user", "password",
//                               "address", "port"}]}],
//    "update": {"result": 1, "ident": "...", "version": "...", "notes": "..."}}
// An account marked "silent" gets no answer at all, like a server that hangs.
class AccountBook {
public:
    bool load(const QString& path, QString& error);

    // kCloudOk, kCloudNoSuchAccount or kCloudWrongPassword.
    int check(const QString& account, const QString& password) const;
    bool isSilent(const QString& account) const;

    QJsonArray devices(const QString& account) const;
    int addDevice(const QString& account, const QJsonObject& device);
    int changeDevice(const QString& account, const QJsonObject& device);
    int removeDevice(const QString& account, const QString& serial);

    QJsonObject update() const { return m_root.value("update").toObject(); }

private:
    int accountIndex(const QString& account) const;
    int deviceIndex(const QJsonArray& devices, const QString& serial) const;
    void setDevices(int account, const QJsonArray& devices);
    void save() const;

    QString m_path;
    QJsonObject m_root;
};
