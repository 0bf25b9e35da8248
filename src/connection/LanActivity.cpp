#include "connection/LanActivity.h"

#include "cloud/UdpMsgCenter.h"

#include <kostra.h>

#include <chrono>

namespace {

// How often a close cancels again while work remains: a protocol call that
// was admitted before the close but started after a cancel is caught by the
// next one.
constexpr std::chrono::milliseconds kRecancelSlice{50};

} // namespace

LanActivity& LanActivity::instance()
{
    static LanActivity activity;
    return activity;
}

LanActivity::Scope::Scope()
{
    LanActivity& activity = instance();
    std::lock_guard lock(activity.m_mutex);
    m_admitted = !activity.m_closing;
    if (m_admitted)
        ++activity.m_running;
}

LanActivity::Scope::~Scope()
{
    if (!m_admitted)
        return;
    LanActivity& activity = instance();
    std::lock_guard lock(activity.m_mutex);
    if (--activity.m_running == 0)
        activity.m_idle.notify_all();
}

bool LanActivity::closing()
{
    LanActivity& activity = instance();
    std::lock_guard lock(activity.m_mutex);
    return activity.m_closing;
}

void LanActivity::cancelSearches()
{
    CUdpMsgCenter::Instance()->CancelRunning();
    KOSTRA_StopSearch();
}

void LanActivity::closeAndWait()
{
    LanActivity& activity = instance();
    std::unique_lock lock(activity.m_mutex);
    activity.m_closing = true;
    // Work admitted before the flag was raised may still be about to start
    // its protocol call; cancelling while the count is above zero reaches
    // every such call once it runs.
    while (activity.m_running > 0) {
        cancelSearches();
        activity.m_idle.wait_for(lock, kRecancelSlice);
    }
}

void LanActivity::reopen()
{
    LanActivity& activity = instance();
    std::lock_guard lock(activity.m_mutex);
    activity.m_closing = false;
}
