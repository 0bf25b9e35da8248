/*
 * Keeps a record of the slot's calls for a test to read from another thread. The picture is copied
 * first, then the test's callback runs, then the buffer is compared with the copy, and only then
 * is the call stored under the mutex.
 */
#include "PictureReceiver.h"

#include <cstring>

namespace tarn::test {

namespace {

// These two values are marks, not addresses, and must not be dereferenced.
bool isMarkValue(unsigned long buffer) { return buffer == 0 || buffer == 1; }

} // namespace

void PictureReceiver::slot_BufferChange(unsigned long buffer, int width, int height, int length)
{
    SlotCall call{buffer, width, height, length, {}, QThread::currentThread()};
    if (!isMarkValue(buffer)) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer);
        call.bytes.assign(bytes, bytes + length);
    }
    // Runs without the lock, so the callback may call calls() or pictureCount(); the current call
    // is not in them yet.
    if (duringCall)
        duringCall(call);
    // The buffer must not have changed while the slot ran.
    if (!call.bytes.empty()
        && std::memcmp(call.bytes.data(), reinterpret_cast<const void*>(buffer), length) != 0)
        call.bytes.clear();
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<SlotCall> PictureReceiver::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::size_t PictureReceiver::pictureCount() const
{
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const SlotCall& call : m_calls)
        count += isMarkValue(call.buffer) ? 0 : 1;
    return count;
}

std::vector<Bytes> PictureReceiver::pictures() const
{
    std::lock_guard lock(m_mutex);
    std::vector<Bytes> out;
    for (const SlotCall& call : m_calls) {
        if (!isMarkValue(call.buffer))
            out.push_back(call.bytes);
    }
    return out;
}

} // namespace tarn::test
