#pragma once

#include "TarnAlarm.h"

#include <QList>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace tarn {
template <typename T> class SingletonSlot;
}

// The alarm settings of device channels in memory, keyed by the pair of
// device id and channel. The loader fills it from the alarm-settings store at
// each login; the data store changes an entry only after the store took the
// change, so the cache never holds what the database does not.
//
// Entries are handed out as copies: nobody keeps a pointer into the cache.
// The cache lock guards the map only; no SQL runs under it.
class CAlarmData {
public:
    static CAlarmData* Instance();
    static void UnInstance();

    std::optional<AlarmSettings> find(long deviceId, int channel) const;
    // Enters or replaces the entry of the record's DevID and Channel.
    void put(const AlarmSettings& settings);
    // Adds the loaded channels; an entry already cached is replaced.
    void load(const QList<AlarmSettings>& settings);
    void removeDevice(long deviceId);
    void clear();
    int size() const;

    // Serialises the writers of the data store, so that two first writes of
    // one channel do not both insert its rows. Held around SQL, so it is
    // never taken by a thread that only reads.
    std::mutex& writeMutex() { return m_writeMutex; }

private:
    friend class tarn::SingletonSlot<CAlarmData>;
    CAlarmData() = default;
    ~CAlarmData() = default;

    using Key = std::pair<long, int>;

    mutable std::mutex m_mutex;
    std::map<Key, AlarmSettings> m_settings;
    std::mutex m_writeMutex;
};
