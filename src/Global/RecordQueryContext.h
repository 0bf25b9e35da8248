#pragma once

// What travels with a device record query, from the playback module through
// the record-query thread and the device connection back to the module's
// callback. The link outlives the module: a query still running when the
// module goes reaches nobody instead of freed memory.

#include "Global/PlaybackRecords.h"

#include <cstdint>
#include <memory>
#include <mutex>

// The side that hears a query's pages and its end.
class IRecordQueryReceiver {
public:
    virtual ~IRecordQueryReceiver() = default;
    // One page (count above 0) or the end (count 0 or below) of a query.
    virtual int OnQueryRecordBack(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count) = 0;
    // A query that could not be run: its device is unknown or not logged in.
    virtual void OnQueryRefused(long deviceId, int channel) = 0;
    // The query of this key has ended; what was kept for it may go.
    virtual void OnQueryReleased(std::int64_t key) = 0;
};

// Held by every context; the receiver clears it, under the mutex, when it goes.
struct RecordQueryLink {
    std::mutex mutex;
    IRecordQueryReceiver* receiver = nullptr;
};

struct RecordQueryContext {
    RecordQueryContext(std::int64_t key, std::shared_ptr<RecordQueryLink> link)
        : key(key)
        , link(std::move(link))
    {
    }
    ~RecordQueryContext()
    {
        std::lock_guard lock(link->mutex);
        if (link->receiver)
            link->receiver->OnQueryReleased(key);
    }
    RecordQueryContext(const RecordQueryContext&) = delete;
    RecordQueryContext& operator=(const RecordQueryContext&) = delete;

    const std::int64_t key; // of the kept copy of the request
    const std::shared_ptr<RecordQueryLink> link;
    // Set for a query run on the device connection's own ring, which has no
    // owner that frees the context: the callback frees it at the end.
    bool releasedAtEnd = false;
};
