#include "PraxenTransfer.h"

#include "PraxenRegistry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace praxen {

namespace {

using Bytes = std::vector<char>;

int channelOf(const Part& part, int channel) { return part.deviceWide ? -1 : channel; }

// A callback's answer as a library result: above 0 is success.
int outcome(int callbackResult)
{
    if (callbackResult > 0)
        return PRAXEN_OK;
    return callbackResult == 0 ? PRAXEN_ERROR_DECLINED : callbackResult;
}

// The ability callback fills a record that may begin with a reply header;
// the part is the payload after it.
int askAbility(const Callbacks& cb, const Part& part, const Route& route, int channel, char* bytes)
{
    Bytes record(part.abilityHeader + part.size);
    std::memcpy(record.data() + part.abilityHeader, bytes, part.size);
    unsigned long length = 0;
    const int result = cb.ability(route.id, channel, record.data(), record.size(), cb.user, &length);
    std::memcpy(bytes, record.data() + part.abilityHeader, part.size);
    return outcome(result);
}

int travel(const Callbacks& cb, const Part& part, const Route& route, int channel, char* bytes)
{
    const int ch = channelOf(part, channel);
    switch (route.via) {
    case Via::Fetch: {
        unsigned long returned = 0;
        return outcome(cb.fetch(route.id, ch, bytes, part.size, cb.user, &returned));
    }
    case Via::Store:
        return outcome(cb.store(route.id, ch, bytes,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(part.size)), cb.user, nullptr));
    case Via::Ability:
        return askAbility(cb, part, route, ch, bytes);
    case Via::None:
        break;
    }
    return PRAXEN_OK;
}

template <class RouteOf>
int transfer(const RecordLayout& layout, Bytes& bytes, int channel, unsigned long devId, RouteOf routeOf)
{
    const bool offered = std::any_of(
        layout.parts.begin(), layout.parts.end(), [&](const Part& p) { return routeOf(p).via != Via::None; });
    if (!offered)
        return PRAXEN_ERROR_NOT_SUPPORTED;
    auto lease = Lease::acquire(devId);
    if (!lease)
        return PRAXEN_ERROR_NOT_REGISTERED;
    for (const Part& part : layout.parts) {
        const int result
            = travel(lease->callbacks(), part, routeOf(part), channel, bytes.data() + part.offset);
        if (result != PRAXEN_OK)
            return result;
    }
    return PRAXEN_OK;
}

} // namespace

int readRecord(const RecordLayout& layout, void* record, int channel, unsigned long devId)
{
    if (record == nullptr)
        return PRAXEN_ERROR_PARAM;
    auto* caller = static_cast<char*>(record);
    Bytes bytes(caller, caller + layout.size);
    const int result = transfer(layout, bytes, channel, devId, [](const Part& p) { return p.read; });
    if (result == PRAXEN_OK)
        std::memcpy(caller, bytes.data(), layout.size);
    return result;
}

int writeRecord(const RecordLayout& layout, const void* record, int channel, unsigned long devId)
{
    if (record == nullptr)
        return PRAXEN_ERROR_PARAM;
    const auto* caller = static_cast<const char*>(record);
    Bytes bytes(caller, caller + layout.size);
    return transfer(layout, bytes, channel, devId, [](const Part& p) { return p.write; });
}

} // namespace praxen
