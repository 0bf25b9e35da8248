#include "Handler/UpgradeBatch.h"

namespace tarn::handler {

std::optional<UpgradeBatch::Item> UpgradeBatch::start(
    const QList<long>& devices, const QString& file, int type)
{
    {
        std::lock_guard lock(m_mutex);
        m_devices = devices;
        m_file = file;
        m_type = type;
    }
    return next();
}

std::optional<UpgradeBatch::Item> UpgradeBatch::next()
{
    std::lock_guard lock(m_mutex);
    if (m_devices.isEmpty())
        return std::nullopt;
    return Item{m_devices.takeFirst(), m_file, m_type};
}

} // namespace tarn::handler
