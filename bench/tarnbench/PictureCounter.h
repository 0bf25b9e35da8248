#pragma once

// A host object for a live window: counts the pictures that reach its slot,
// stamps the first one and, when asked, every one. It lives on the
// application's thread, where the library delivers pictures.

#include "BenchHost.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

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

    // From now on every picture's arrival is kept.
    void keepArrivals() { m_keepArrivals = true; }
    // Steady-clock nanoseconds of the pictures kept so far.
    std::vector<std::int64_t> arrivals() const
    {
        std::lock_guard lock(m_mutex);
        return m_arrivals;
    }

public Q_SLOTS:
    void slot_BufferChange(unsigned long buffer, int, int, int)
    {
        if (buffer <= 1)
            return; // the marks of binding and stopping
        const std::int64_t now = Clock::now().time_since_epoch().count();
        if (pictures.fetch_add(1) == 0)
            firstAtNs = now;
        if (m_keepArrivals) {
            std::lock_guard lock(m_mutex);
            m_arrivals.push_back(now);
        }
    }

private:
    std::atomic<bool> m_keepArrivals{false};
    mutable std::mutex m_mutex;
    std::vector<std::int64_t> m_arrivals;
};

// Runs `make` on the application's thread and waits for it.
std::unique_ptr<PictureCounter> makeCounterOnAppThread();

} // namespace tarn::bench
