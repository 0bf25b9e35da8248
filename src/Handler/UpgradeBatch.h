#pragma once

// The devices of a batch firmware upgrade still waiting for their turn,
// with the file and type they all get. The host starts a batch on its own
// thread while the pump's thread moves it on, so every access is locked.

#include <QList>
#include <QString>

#include <mutex>
#include <optional>

namespace tarn::handler {

class UpgradeBatch {
public:
    struct Item {
        long device = 0;
        QString file;
        int type = 0;
    };

    // Replaces the batch; the first item, taken out, or nothing for an empty list.
    std::optional<Item> start(const QList<long>& devices, const QString& file, int type);
    // Takes the next item out; nothing once the batch is done.
    std::optional<Item> next();

private:
    std::mutex m_mutex;
    QList<long> m_devices;
    QString m_file;
    int m_type = 0;
};

} // namespace tarn::handler
