#pragma once

// The host object bound to a window: it counts the pictures that reach its
// slot. It lives on the application's thread, where pictures are delivered.

#include <QObject>

#include <atomic>

namespace tarn::soak {

class PictureSink : public QObject {
    Q_OBJECT
public:
    std::atomic<long> pictures{0};

public Q_SLOTS:
    void slot_BufferChange(unsigned long buffer, int, int, int)
    {
        if (buffer > 1) // 1 and 0 mark binding and stopping
            pictures.fetch_add(1, std::memory_order_relaxed);
    }
};

} // namespace tarn::soak
