#pragma once

// What a host object bound to a window sees: the pictures and marks that
// reach its slot, copied during the call, and the thread the slot ran on.

#include "StreamBuilder.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tarn::test {

struct SlotCall {
    unsigned long buffer = 0;
    int width = 0;
    int height = 0;
    int length = 0;
    Bytes bytes; // the picture, copied inside the slot; empty for a mark
    QThread* thread = nullptr;

    bool isMark(int value) const
    {
        return buffer == static_cast<unsigned long>(value) && width == value && height == value
            && length == value;
    }
};

class PictureReceiver : public QObject {
    Q_OBJECT
public:
    std::vector<SlotCall> calls() const;
    std::size_t pictureCount() const;
    // The pictures alone, in order.
    std::vector<Bytes> pictures() const;
    // Runs inside the slot, after the copy.
    std::function<void(const SlotCall&)> duringCall;

public Q_SLOTS:
    void slot_BufferChange(unsigned long buffer, int width, int height, int length);

private:
    mutable std::mutex m_mutex;
    std::vector<SlotCall> m_calls;
};

} // namespace tarn::test
