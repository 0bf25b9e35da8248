#pragma once

// The process-wide state of the SDK between KOSTRA_Init and KOSTRA_Cleanup:
// settings, registered callbacks, the network and callback threads, and the
// table of logins. Exported functions hold a reference while they run, so
// KOSTRA_Cleanup never frees what a call on another thread still uses.

#include "CallbackRunner.h"
#include "FileJobs.h"
#include "Handles.h"
#include "LanSearch.h"
#include "Talks.h"
#include "Transfers.h"
#include "kostra.h"
#include "wire/EventLoop.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace quendo::sdk {

class Session;
struct LiveStream;

struct ConnectSettings {
    std::chrono::milliseconds wait{5000};
    int tries = 1;
    std::string p2pServer;
    bool skipP2P = false;
};

class Sdk {
public:
    Sdk();
    ~Sdk();

    // Null (and the last error set) when the SDK is not started.
    static std::shared_ptr<Sdk> current();
    static bool init(KOSTRA_DisconnectCallback onDisconnect, void* user);
    static void cleanup();

    ConnectSettings connectSettings() const;
    void setConnectTime(std::chrono::milliseconds wait, int tries);
    void setP2PServer(std::string server);
    void setSkipP2P(bool skip);
    void setEncrypt(bool encrypt) { m_encrypt = encrypt; }
    void setAppInfo(const void* info);

    void setDisconnectCallback(KOSTRA_DisconnectCallback callback, void* user);
    void setMessageCallback(KOSTRA_MessageCallback callback, void* user);
    void setSubDisconnectCallback(KOSTRA_SubDisconnectCallback callback, void* user);
    // Runner thread only.
    void callDisconnect(std::int64_t login, const std::string& address, int port);
    void callMessage(std::int64_t login, KOSTRA_ALARM_INFO alarm);

    wire::EventLoop& loop() { return m_loop; }
    CallbackRunner& runner() { return m_runner; }
    // Playbacks, downloads and picture searches.
    Transfers& transfers() { return m_transfers; }
    FileJobs& fileJobs() { return m_fileJobs; }
    int cancelFd() const { return m_cancelFd; }
    bool cancelled() const { return m_cancelled.load(); }
    // The LAN searches running now, for KOSTRA_StopSearch.
    SearchStops& searchStops() { return m_searchStops; }
    // Ends the searches running now: those of the LAN and the recorders'
    // searches of their cameras.
    void stopSearches();

    // Enters a new session under a fresh handle; 0 when none is free or the
    // SDK is being cleaned up.
    std::shared_ptr<Session> addSession(const std::string& address, int port);
    std::shared_ptr<Session> session(std::int64_t handle);
    // Takes the session out of the table; null when the handle names none.
    std::shared_ptr<Session> removeSession(std::int64_t handle);

    // Streams, by their own handles.
    std::shared_ptr<LiveStream> addStream(std::int64_t login);
    std::shared_ptr<LiveStream> stream(std::int64_t handle);
    std::shared_ptr<LiveStream> removeStream(std::int64_t handle);
    // Removes the receiver and waits until none of its frames is being delivered.
    void silence(LiveStream& stream);
    // Closes every stream of a login (at its logout).
    void removeStreamsOf(std::int64_t login);
    // Loop thread: hands one frame of the framed stream to the stream's receiver.
    void deliverFrame(const std::shared_ptr<LiveStream>& stream, std::string frame);

    TalkTable& talks() { return m_talks; }

private:
    bool start();
    void shutdown();
    void keepAlive();

    wire::EventLoop m_loop;
    CallbackRunner m_runner;
    Transfers m_transfers{m_runner};
    // File transfers and firmware upgrades, on a thread of their own.
    FileJobs m_fileJobs{*this};
    int m_cancelFd = -1;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_encrypt{true};
    SearchStops m_searchStops;

    mutable std::mutex m_settingsMutex;
    ConnectSettings m_settings;
    std::vector<unsigned char> m_appInfo;

    std::mutex m_callbackMutex;
    KOSTRA_DisconnectCallback m_onDisconnect = nullptr;
    void* m_disconnectUser = nullptr;
    KOSTRA_MessageCallback m_onMessage = nullptr;
    void* m_messageUser = nullptr;
    KOSTRA_SubDisconnectCallback m_onSubDisconnect = nullptr;
    void* m_subDisconnectUser = nullptr;

    std::mutex m_sessionsMutex;
    HandleAllocator m_loginHandles;
    std::unordered_map<std::int64_t, std::shared_ptr<Session>> m_sessions;

    std::mutex m_streamsMutex;
    HandleAllocator m_streamHandles;
    std::unordered_map<std::int64_t, std::shared_ptr<LiveStream>> m_streams;

    TalkTable m_talks;
};

} // namespace quendo::sdk
