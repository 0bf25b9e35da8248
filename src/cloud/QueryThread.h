#pragma once

// Runs device record queries one at a time, away from the playback module's
// thread: the oldest queued query gets the device's current login handle and
// runs on this thread, which also delivers its pages to the module. So
// queries never overlap, and the pacing of their results holds up the next.

#include "Global/RecordQueryContext.h"
#include "Global/Singleton.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// One queued query; the item owns its context.
struct QueryThreadParam {
    TQ_QUERY_RECORD condition{};
    RecordQueryContext* context = nullptr;
};

class QueryThread : public QThread {
    Q_OBJECT
public:
    // Created on first use, not started.
    static QueryThread* Instance();
    // Stops the thread, waiting for the query it runs, drops what is queued
    // and deletes the object.
    static void Uninstance();

    // Takes over the item's context.
    void addQueryInfo(QueryThreadParam item);
    // Raises the stop flag without waiting.
    void stopThread();
    // Paces a query's results: waits `ms`, or less when the thread stops.
    static void pace(int ms);

protected:
    void run() override;

private:
    template <typename T> friend class tarn::SingletonSlot;
    struct Item {
        TQ_QUERY_RECORD condition;
        std::unique_ptr<RecordQueryContext> context;
    };
    QueryThread() = default;
    ~QueryThread() override;
    void runOne(Item& item);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_queue;
    bool m_stop = false;
};
