#include "decode/PictureRoute.h"

#include "decode/DecodeChannel.h"

#include <utility>

namespace tarn::decode {

struct PictureRoute::Shared {
    // Held while a delivery emits; the route's destructor takes it to clear
    // the channel. Recursive, so a host slot may call back into the channel.
    std::recursive_mutex emitting;
    CDecodeChannel* channel = nullptr;
    std::atomic<std::uint64_t> binding{0};
};

PictureRoute::PictureRoute(CDecodeChannel* channel)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->channel = channel;
}

PictureRoute::~PictureRoute()
{
    {
        std::lock_guard lock(m_shared->emitting);
        m_shared->channel = nullptr;
    }
    std::lock_guard lock(m_mutex);
    if (m_courier)
        m_courier->deleteLater();
    QObject::disconnect(m_connection);
}

void PictureRoute::bind(QObject* receiver)
{
    std::lock_guard lock(m_mutex);
    // A receiver deleted since has lost its connection, even when a new
    // object now has its address.
    if (receiver == m_receiver && !m_receiverWatch.isNull() && m_courier)
        return;
    // The courier is made here and moved into the receiver's thread; the old
    // one is deleted in its own thread, which drops what was still posted to
    // it. The new binding gets buffers of its own, so a stalled old receiver
    // cannot starve the new one.
    auto* courier = new QObject;
    courier->moveToThread(receiver->thread());
    m_shared->binding.fetch_add(1);
    if (m_courier)
        m_courier->deleteLater();
    m_courier = courier;
    m_receiver = receiver;
    m_receiverWatch = receiver;
    m_frames = std::make_shared<FramePool>();
    // A handle disconnects even when its receiver is gone, so the old object
    // is never reached through.
    QObject::disconnect(m_connection);
    m_connection
        = QObject::connect(m_shared->channel, SIGNAL(sig_bufferChanged(unsigned long, int, int, int)),
            receiver, SLOT(slot_BufferChange(unsigned long, int, int, int)), Qt::DirectConnection);
}

bool PictureRoute::postPicture(const unsigned char* picture, int width, int height, int length)
{
    std::shared_ptr<FramePool> frames;
    {
        std::lock_guard lock(m_mutex);
        if (!m_courier)
            return false;
        frames = m_frames;
    }
    FramePool::Lease lease = frames->fill(picture, static_cast<std::size_t>(length));
    if (!lease)
        return false;
    const auto address = reinterpret_cast<unsigned long>(lease.data());
    post(std::make_shared<FramePool::Lease>(std::move(lease)), address, width, height, length);
    return true;
}

std::size_t PictureRoute::picturesInFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_frames->leased();
}

void PictureRoute::postMark(unsigned long value)
{
    const int mark = static_cast<int>(value);
    post(nullptr, value, mark, mark, mark);
}

void PictureRoute::post(
    std::shared_ptr<FramePool::Lease> lease, unsigned long buffer, int width, int height, int length)
{
    std::lock_guard lock(m_mutex);
    if (!m_courier)
        return;
    const std::uint64_t binding = m_shared->binding.load();
    // The lease ends with the posted call: after the emission, or unseen when
    // the courier is deleted first.
    QMetaObject::invokeMethod(
        m_courier,
        [shared = m_shared, lease = std::move(lease), binding, buffer, width, height, length] {
            std::lock_guard emitting(shared->emitting);
            if (shared->channel && shared->binding.load() == binding)
                Q_EMIT shared->channel->sig_bufferChanged(buffer, width, height, length);
        },
        Qt::QueuedConnection);
}

} // namespace tarn::decode
