#include "Transfers.h"

#include <FreeName.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quendo::sdk {
namespace {

constexpr unsigned long kPlaybackEnded = static_cast<unsigned long>(-1);

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Under the transfer's lock: a download that did not complete leaves no file.
void abandonLocked(Transfer& transfer)
{
    if (transfer.fd >= 0) {
        ::close(transfer.fd);
        transfer.fd = -1;
        ::unlink(transfer.partPath.c_str());
    }
    transfer.ended = true;
}

} // namespace

Transfer::~Transfer()
{
    std::lock_guard lock(mutex);
    abandonLocked(*this);
}

std::shared_ptr<Transfer> Transfers::add(std::int64_t login, Transfer::Kind kind)
{
    std::lock_guard lock(m_mutex);
    const std::int64_t handle = m_handles.take();
    if (handle == 0)
        return nullptr;
    auto transfer = std::make_shared<Transfer>(handle, login, kind);
    m_transfers.emplace(handle, transfer);
    return transfer;
}

std::shared_ptr<Transfer> Transfers::find(std::int64_t handle)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_transfers.find(handle);
    return it == m_transfers.end() ? nullptr : it->second;
}

void Transfers::retire(CallbackKind kind, std::int64_t owner)
{
    m_runner.retire([kind, owner](const CallbackTag& tag) { return tag.kind == kind && tag.owner == owner; });
}

std::shared_ptr<Transfer> Transfers::remove(std::int64_t handle)
{
    std::shared_ptr<Transfer> transfer;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_transfers.find(handle);
        if (it == m_transfers.end())
            return nullptr;
        transfer = std::move(it->second);
        m_transfers.erase(it);
        m_handles.release(handle);
    }
    {
        std::lock_guard lock(transfer->mutex);
        transfer->onData = nullptr;
        transfer->onPos = nullptr;
        abandonLocked(*transfer);
    }
    retire(CallbackKind::Playback, handle);
    return transfer;
}

void Transfers::dropQueued(std::int64_t handle) { retire(CallbackKind::Playback, handle); }

void Transfers::endLogin(std::int64_t login)
{
    std::vector<std::shared_ptr<Transfer>> ended;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [handle, transfer] : m_transfers)
            if (transfer->login == login)
                ended.push_back(transfer);
        m_pictures.erase(login);
    }
    for (const auto& transfer : ended) {
        std::lock_guard lock(transfer->mutex);
        abandonLocked(*transfer);
    }
}

void Transfers::clear()
{
    std::unordered_map<std::int64_t, std::shared_ptr<Transfer>> all;
    {
        std::lock_guard lock(m_mutex);
        all.swap(m_transfers);
        m_pictures.clear();
    }
    for (const auto& [handle, transfer] : all) {
        std::lock_guard lock(transfer->mutex);
        transfer->onData = nullptr;
        transfer->onPos = nullptr;
        abandonLocked(*transfer);
    }
}

void Transfers::setPictureReceiver(std::int64_t login, KOSTRA_PictureCallback onPicture, void* user)
{
    std::lock_guard lock(m_mutex);
    m_pictures[login] = {onPicture, user};
}

void Transfers::closePictures(std::int64_t login)
{
    {
        std::lock_guard lock(m_mutex);
        m_pictures.erase(login);
    }
    retire(CallbackKind::Picture, login);
}

bool Transfers::onMessage(std::int64_t login, const wire::Message& message)
{
    if (message.name == "picture") {
        onPicture(login, message);
        return true;
    }
    return onMessageInPlace(login, message, message.body);
}

bool Transfers::onMessageInPlace(std::int64_t login, const wire::Message& head, std::string_view body)
{
    if (head.name != "playback.data" && head.name != "playback.end")
        return false;
    const auto transfer = find(wire::intMember(head.json, "id"));
    if (!transfer || transfer->login != login)
        return true;
    if (head.name == "playback.end")
        onEnd(*transfer, static_cast<std::uint64_t>(wire::intMember(head.json, "total")));
    else
        onData(*transfer, head.json, body);
    return true;
}

void Transfers::postPos(Transfer& transfer, unsigned long total, unsigned long done)
{
    // Posted under the transfer's lock, which remove() takes before it
    // retires: a call posted later finds the callback cleared.
    m_runner.post(
        {CallbackKind::Playback, transfer.handle}, [self = transfer.shared_from_this(), total, done] {
            KOSTRA_PosCallback onPos;
            void* user;
            {
                std::lock_guard lock(self->mutex);
                onPos = self->onPos;
                user = self->posUser;
            }
            if (onPos)
                onPos(self->handle, total, done, user);
        });
}

void Transfers::onData(Transfer& transfer, const Json::Value& json, std::string_view body)
{
    std::lock_guard lock(transfer.mutex);
    if (transfer.ended)
        return;
    const auto total = static_cast<unsigned long>(wire::intMember(json, "total"));
    if (transfer.kind == Transfer::Kind::Download) {
        // The bytes go on to the disk as they come, so the sync before the
        // file takes its name waits for the last steps alone.
        if (!writeAll(transfer.fd, body)
            || !transfer.writeBehind.grown(transfer.fd, transfer.done + body.size())) {
            abandonLocked(transfer);
            return;
        }
        transfer.done += body.size();
        // All bytes is told only once the file has its name (onEnd).
        if (transfer.done < total)
            postPos(transfer, total, static_cast<unsigned long>(transfer.done));
        return;
    }
    if (!transfer.onData)
        return;
    m_runner.post({CallbackKind::Playback, transfer.handle},
        [self = transfer.shared_from_this(), body = std::string(body)]() mutable {
            KOSTRA_RealDataCallback onData;
            void* user;
            {
                std::lock_guard guard(self->mutex);
                onData = self->onData;
                user = self->dataUser;
            }
            if (onData)
                onData(self->handle, KOSTRA_DATA_FRAME, reinterpret_cast<unsigned char*>(body.data()),
                    body.size(), user);
        });
}

void Transfers::onEnd(Transfer& transfer, std::uint64_t total)
{
    std::lock_guard lock(transfer.mutex);
    if (transfer.ended)
        return;
    if (transfer.kind == Transfer::Kind::Play) {
        transfer.ended = true;
        postPos(transfer, static_cast<unsigned long>(total), kPlaybackEnded);
        return;
    }
    bool complete = transfer.done == total && ::fsync(transfer.fd) == 0;
    complete = ::close(transfer.fd) == 0 && complete;
    transfer.fd = -1;
    // Never over a file another wrote: one that took the name meanwhile
    // sends this one to the next free name.
    const std::string landed = complete
        ? tarn::wholefile::landUnderFreeName(transfer.partPath, transfer.finalPath)
        : std::string();
    if (landed.empty()) {
        ::unlink(transfer.partPath.c_str());
        transfer.ended = true;
        return;
    }
    transfer.finalPath = landed;
    transfer.ended = true;
    postPos(transfer, static_cast<unsigned long>(total), static_cast<unsigned long>(total));
}

void Transfers::onPicture(std::int64_t login, const wire::Message& message)
{
    const int total = static_cast<int>(wire::intMember(message.json, "total"));
    {
        std::lock_guard lock(m_mutex);
        if (m_pictures.count(login) == 0)
            return;
    }
    m_runner.post({CallbackKind::Picture, login}, [this, login, total, body = message.body]() mutable {
        PictureReceiver receiver;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_pictures.find(login);
            if (it == m_pictures.end())
                return;
            receiver = it->second;
        }
        receiver.onPicture(reinterpret_cast<unsigned char*>(body.data()), body.size(), total, receiver.user);
    });
}

} // namespace quendo::sdk
