#pragma once

// A host object for a live window: counts the pictures that reach its slot
// and stamps the first one. It lives on the application's thread, where the
// library delivers pictures.

#include "BenchHost.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace tarn::bench {

class PictureCounter : public QObject {
    Q_OBJECT
public:
    std::atomic<long> pictures{0};
    std::atomic<std::int64_t> firstAtNs{0}; // steady clock, 0 before the first picture

    void reset()
    {
        pictures = 0;
        firstAtNs = 0;
    }

public Q_SLOTS:
    void slot_BufferChange(unsigned long buffer, int, int, int)
    {
        if (buffer <= 1)
            return; // the marks of binding and stopping
        if (pictures.fetch_add(1) == 0)
            firstAtNs = Clock::now().time_since_epoch().count();
    }
};

// Runs `make` on the application's thread and waits for it.
std::unique_ptr<PictureCounter> makeCounterOnAppThread();

} // namespace tarn::bench
