#pragma once

// A device for the configuration library's callbacks: it keeps every
// configuration it is given as bytes under its id and channel, answers a
// fetch from them (zeros for one it was never given) and can be told to
// refuse an id.

#include "Praxen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace tarn::test {

class FakeConfigDevice {
public:
    using Key = std::pair<unsigned long, int>;

    std::map<Key, std::vector<char>> stored;
    std::map<unsigned long, int> refusal; // id or ability type -> the result it answers
    std::vector<Key> fetched;
    std::vector<Key> stores;
    std::vector<unsigned long> abilitySizes;

    int registerAs(unsigned long devId) { return Praxen_init(&fetch, &store, &ability, this, devId); }

    static int fetch(
        unsigned long id, int channel, char* buffer, unsigned long size, void* user, unsigned long* out)
    {
        auto* self = static_cast<FakeConfigDevice*>(user);
        std::lock_guard lock(self->mutex);
        self->fetched.emplace_back(id, channel);
        if (auto r = self->refusal.find(id); r != self->refusal.end())
            return r->second;
        self->copyOut({id, channel}, buffer, size);
        *out = size;
        return 1;
    }

    static int store(unsigned long id, int channel, char* buffer, void* size, void* user, unsigned long*)
    {
        auto* self = static_cast<FakeConfigDevice*>(user);
        std::lock_guard lock(self->mutex);
        self->stores.emplace_back(id, channel);
        if (auto r = self->refusal.find(id); r != self->refusal.end())
            return r->second;
        const auto bytes = reinterpret_cast<std::uintptr_t>(size);
        self->stored[{id, channel}].assign(buffer, buffer + bytes);
        return 1;
    }

    // Ability types: 22 answers the flags kept under (22, channel) after a
    // 144-byte header with result 100; 21 stores what 20 reads; 23 reads
    // what the car-shape store (65540) keeps.
    static int ability(
        unsigned long type, int channel, char* record, unsigned long size, void* user, unsigned long*)
    {
        auto* self = static_cast<FakeConfigDevice*>(user);
        std::lock_guard lock(self->mutex);
        self->abilitySizes.push_back(size);
        if (auto r = self->refusal.find(type); r != self->refusal.end())
            return r->second;
        switch (type) {
        case PRAXEN_ABILITY_SYSTEM_FUNCTION:
            self->copyOut(
                {type, channel}, record + PRAXEN_ABILITY_HEADER_SIZE, size - PRAXEN_ABILITY_HEADER_SIZE);
            return 100;
        case PRAXEN_ABILITY_WHITE_LIGHT_STORE:
            self->stored[{PRAXEN_ABILITY_WHITE_LIGHT, channel}].assign(record, record + size);
            return 1;
        case PRAXEN_ABILITY_WHITE_LIGHT:
            self->copyOut({type, channel}, record, size);
            return 1;
        case PRAXEN_ABILITY_CAR_SHAPE:
            self->copyOut({PRAXEN_CFG_CAR_SHAPE_STORE, channel}, record, size);
            return 1;
        default:
            return 1;
        }
    }

private:
    void copyOut(const Key& key, char* buffer, unsigned long size)
    {
        std::memset(buffer, 0, size);
        if (auto found = stored.find(key); found != stored.end())
            std::memcpy(buffer, found->second.data(), std::min<std::size_t>(size, found->second.size()));
    }

    std::mutex mutex;
};

} // namespace tarn::test
