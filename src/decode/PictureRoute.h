#pragma once

#include "decode/FramePool.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CDecodeChannel;

namespace tarn::decode {

// The road from a channel to the host object bound to its window. Pictures
// and marks are posted, in the order they arrive, to a courier that lives in
// the receiver's thread; there the channel's signal is emitted, so the
// receiver's slot runs inside the emission and the buffer's lease ends only
// after the slot has returned. A new binding gets a new courier and a new
// number: what was posted for an earlier binding is dropped unseen.
class PictureRoute {
public:
    explicit PictureRoute(CDecodeChannel* channel);
    // Waits for an emission in progress; later deliveries find no channel.
    ~PictureRoute();
    PictureRoute(const PictureRoute&) = delete;
    PictureRoute& operator=(const PictureRoute&) = delete;

    // Binds `receiver`, whose thread from now on receives the pictures, and
    // connects sig_bufferChanged to its slot in place of the old receiver's.
    // The same receiver again keeps its binding.
    void bind(QObject* receiver);

    // Copies the picture into a free buffer and posts it; false when no
    // buffer is free or no receiver is bound (the picture is dropped).
    bool postPicture(const unsigned char* picture, int width, int height, int length);
    // Posts a mark (1, 1, 1, 1 or 0, 0, 0, 0); marks take no buffer.
    void postMark(unsigned long value);

    // Pictures of the current binding posted and not yet done with.
    std::size_t picturesInFlight() const;

private:
    struct Shared; // what the posted deliveries hold on to

    void post(
        std::shared_ptr<FramePool::Lease> lease, unsigned long buffer, int width, int height, int length);

    std::shared_ptr<Shared> m_shared;

    mutable std::mutex m_mutex; // the binding: courier, receiver, buffers, connection
    std::shared_ptr<FramePool> m_frames = std::make_shared<FramePool>();
    QObject* m_courier = nullptr;
    const void* m_receiver = nullptr;  // compared only, never reached through
    QPointer<QObject> m_receiverWatch; // cleared by the receiver's deletion
    QMetaObject::Connection m_connection;
};

} // namespace tarn::decode
