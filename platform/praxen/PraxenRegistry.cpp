#include "PraxenRegistry.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace praxen {

namespace {

struct Device {
    std::optional<Callbacks> callbacks;
    unsigned generation = 0; // rises with every registration and removal
    int running = 0;         // leases alive, on any thread
    int removers = 0;        // Praxen_UnInit calls waiting; the entry outlives them
};

struct Registry {
    std::mutex mutex;
    std::condition_variable idle;
    std::map<unsigned long, Device> devices;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Leases this thread holds, one entry per lease: a callback that unregisters
// its own device must not wait for the call it runs in.
thread_local std::vector<unsigned long> t_held;

int heldHere(unsigned long devId)
{
    return static_cast<int>(std::count(t_held.begin(), t_held.end(), devId));
}

} // namespace

std::optional<Lease> Lease::acquire(unsigned long devId)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.devices.find(devId);
    if (found == r.devices.end() || !found->second.callbacks)
        return std::nullopt;
    ++found->second.running;
    t_held.push_back(devId);
    return Lease(devId, *found->second.callbacks);
}

Lease::Lease(unsigned long devId, const Callbacks& callbacks)
    : m_devId(devId)
    , m_callbacks(callbacks)
{
}

Lease::Lease(Lease&& other) noexcept
    : m_devId(other.m_devId)
    , m_callbacks(other.m_callbacks)
{
    other.m_held = false;
}

Lease::~Lease()
{
    if (!m_held)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    t_held.erase(std::find(t_held.begin(), t_held.end(), m_devId));
    Device& device = r.devices[m_devId];
    --device.running;
    r.idle.notify_all();
}

void registerDevice(unsigned long devId, const Callbacks& callbacks)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Device& device = r.devices[devId];
    device.callbacks = callbacks;
    ++device.generation;
}

void unregisterDevice(unsigned long devId)
{
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    auto found = r.devices.find(devId);
    if (found == r.devices.end())
        return;
    Device& device = found->second;
    device.callbacks.reset();
    const unsigned generation = ++device.generation;
    const int own = heldHere(devId);
    ++device.removers;
    r.idle.wait(lock, [&] { return device.running <= own; });
    --device.removers;
    // A registration made while we waited stays.
    if (device.generation == generation && device.running == 0 && device.removers == 0)
        r.devices.erase(found);
}

} // namespace praxen
