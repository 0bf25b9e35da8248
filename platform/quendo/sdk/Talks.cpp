#include "Talks.h"

#include "LastError.h"

#include <algorithm>

namespace quendo::sdk {

std::shared_ptr<Talk> TalkTable::add(std::int64_t login, KOSTRA_TalkDataCallback receiver, void* user)
{
    std::lock_guard lock(m_mutex);
    const std::int64_t handle = m_handles.take();
    if (handle == 0)
        return failWith<std::shared_ptr<Talk>>(KOSTRA_ERR_TOO_MANY, nullptr);
    auto talk = std::make_shared<Talk>(handle, login, receiver, user);
    m_talks.emplace(handle, talk);
    return talk;
}

std::shared_ptr<Talk> TalkTable::find(std::int64_t handle)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_talks.find(handle);
    return it == m_talks.end() ? nullptr : it->second;
}

std::shared_ptr<Talk> TalkTable::remove(std::int64_t handle)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_talks.find(handle);
    if (it == m_talks.end())
        return nullptr;
    auto talk = std::move(it->second);
    m_talks.erase(it);
    m_handles.release(handle);
    return talk;
}

std::vector<std::shared_ptr<Talk>> TalkTable::removeOf(std::int64_t login)
{
    std::vector<std::shared_ptr<Talk>> removed;
    std::lock_guard lock(m_mutex);
    for (auto it = m_talks.begin(); it != m_talks.end();) {
        if (it->second->login != login) {
            ++it;
            continue;
        }
        removed.push_back(std::move(it->second));
        m_handles.release(it->first);
        it = m_talks.erase(it);
    }
    return removed;
}

void deliverTalkAudio(CallbackRunner& runner, const std::shared_ptr<Talk>& talk, std::string audio)
{
    std::lock_guard lock(talk->mutex);
    if (!talk->receiver || talk->queuedBytes + audio.size() > Talk::kMaxQueuedBytes)
        return;
    talk->queuedBytes += audio.size();
    runner.post({CallbackKind::Talk, talk->handle}, [talk, audio = std::move(audio)]() mutable {
        KOSTRA_TalkDataCallback receiver;
        void* user;
        {
            std::lock_guard guard(talk->mutex);
            receiver = talk->receiver;
            user = talk->user;
        }
        if (receiver)
            receiver(talk->handle, audio.data(), audio.size(), KOSTRA_TALK_AUDIO, user);
        std::lock_guard guard(talk->mutex);
        talk->queuedBytes -= std::min(talk->queuedBytes, audio.size());
    });
}

void silenceTalk(CallbackRunner& runner, Talk& talk)
{
    {
        std::lock_guard lock(talk.mutex);
        talk.receiver = nullptr;
        talk.user = nullptr;
    }
    const std::int64_t handle = talk.handle;
    runner.retire(
        [handle](const CallbackTag& tag) { return tag.kind == CallbackKind::Talk && tag.owner == handle; });
    std::lock_guard lock(talk.mutex);
    talk.queuedBytes = 0;
}

} // namespace quendo::sdk
