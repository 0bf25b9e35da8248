#pragma once

// The playbacks, downloads and picture searches of all logins. Data of a
// playback and pictures go to the callback thread; a download is written on
// the network thread into its part file, which goes on to the disk as it
// grows (the thread keeps to the disk's pace), takes its final name when
// complete and is removed when the download ends any other way.

#include "CallbackRunner.h"
#include "Handles.h"
#include "kostra.h"
#include "wire/Frame.h"

#include <WriteBehind.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quendo::sdk {

struct Transfer : std::enable_shared_from_this<Transfer> {
    enum class Kind { Play, Download };

    Transfer(std::int64_t handle, std::int64_t login, Kind kind)
        : handle(handle)
        , login(login)
        , kind(kind)
    {
    }
    ~Transfer();

    const std::int64_t handle;
    const std::int64_t login;
    const Kind kind;

    std::mutex mutex;
    KOSTRA_RealDataCallback onData = nullptr;
    void* dataUser = nullptr;
    KOSTRA_PosCallback onPos = nullptr;
    void* posUser = nullptr;
    // Download only.
    int fd = -1;
    std::string partPath;
    std::string finalPath;
    std::uint64_t done = 0;
    tarn::writebehind::WriteBehind writeBehind;
    bool ended = false; // complete, failed or stopped: nothing more is reported
};

class Transfers {
public:
    explicit Transfers(CallbackRunner& runner)
        : m_runner(runner)
    {
    }

    // A new entry under a fresh handle; null when none is free.
    std::shared_ptr<Transfer> add(std::int64_t login, Transfer::Kind kind);
    std::shared_ptr<Transfer> find(std::int64_t handle);
    // Takes the entry out and ends it: a part file is removed, and no callback
    // of it runs once this returns (unless called from one).
    std::shared_ptr<Transfer> remove(std::int64_t handle);
    // Drops queued data callbacks of a playback (after a seek).
    void dropQueued(std::int64_t handle);
    // The login's link is gone or it logged out: its entries end.
    void endLogin(std::int64_t login);
    void clear();

    // A picture search of the login; replaces the running one.
    void setPictureReceiver(std::int64_t login, KOSTRA_PictureCallback onPicture, void* user);
    void closePictures(std::int64_t login);

    // Network thread: "playback.data", "playback.end" and "picture" of a login.
    // False for other messages.
    bool onMessage(std::int64_t login, const wire::Message& message);
    // Network thread: the same with the body where it was received. True
    // when the message was taken; false leaves it for onMessage().
    bool onMessageInPlace(std::int64_t login, const wire::Message& head, std::string_view body);

private:
    struct PictureReceiver {
        KOSTRA_PictureCallback onPicture = nullptr;
        void* user = nullptr;
    };
    void onData(Transfer& transfer, const Json::Value& json, std::string_view body);
    void onEnd(Transfer& transfer, std::uint64_t total);
    void onPicture(std::int64_t login, const wire::Message& message);
    void postPos(Transfer& transfer, unsigned long total, unsigned long done);
    void retire(CallbackKind kind, std::int64_t owner);

    CallbackRunner& m_runner;
    std::mutex m_mutex;
    HandleAllocator m_handles;
    std::unordered_map<std::int64_t, std::shared_ptr<Transfer>> m_transfers;
    std::unordered_map<std::int64_t, PictureReceiver> m_pictures; // by login
};

} // namespace quendo::sdk
