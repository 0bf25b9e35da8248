// The saving side of the XML device list: explicit saves, the lazy-save
// thread and the last save at destruction.

#include "xml/XMLDeviceInfo.h"

#include "xml/detail/XmlFile.h"

using namespace tarn::xml;

namespace {

// Ticks from a change to its lazy save.
constexpr int kTicksToSave = 30;

} // namespace

XMLDeviceInfo::~XMLDeviceInfo()
{
    StopSaveThread();
    std::lock_guard lock(m_mutex);
    writeLocked();
}

int XMLDeviceInfo::writeLocked()
{
    if (m_path.empty() || !m_document)
        return TARN_XML_ERROR_PATH;
    return saveDocument(m_path.c_str(), *m_document, FileAccess::OwnerOnly);
}

int XMLDeviceInfo::saveFile()
{
    std::lock_guard lock(m_mutex);
    const int result = writeLocked();
    if (result == TARN_XML_OK)
        m_changed = false;
    return result;
}

void XMLDeviceInfo::SaveSoon()
{
    {
        std::lock_guard lock(m_mutex);
        m_changed = true;
        m_saveNow = true;
    }
    m_wake.notify_all();
}

int XMLDeviceInfo::StopSaveThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    wait();
    std::lock_guard lock(m_mutex);
    m_stop = false; // the thread may be started again
    return TARN_XML_OK;
}

// One tick, under the lock. The flags are cleared before the write, in the
// same hold of the lock, so a change made after it is never taken as saved.
void XMLDeviceInfo::tick()
{
    if (!m_changed) {
        m_saveNow = false; // an explicit save came first
        return;
    }
    if (!m_saveNow && ++m_ticksSinceChange < kTicksToSave)
        return;
    m_ticksSinceChange = 0;
    m_changed = false;
    m_saveNow = false;
    writeLocked();
}

void XMLDeviceInfo::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        tick();
        m_wake.wait_for(lock, m_tick, [this] { return m_stop || m_saveNow; });
    }
}
