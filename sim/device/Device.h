#pragma once

// One simulated device: its listening socket, its identity, its settings and
// the links of the clients connected to it. Runs on the simulator's loop.

#include "ConfigStore.h"
#include "DeviceLog.h"
#include "DeviceUsers.h"
#include "LostLinks.h"
#include "Options.h"
#include "Recovery.h"
#include "wire/Link.h"

#include <atomic>
#include <bitset>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace tarn::devsim {

class MediaSource;
class RecordTransfer;
class Recordings;
class Simulator;

struct Identity {
    std::string serial;
    std::string mac;
    std::string user;
    std::string passwordKey; // SHA-256 of the password; the password itself is not kept
    DeviceKind kind = DeviceKind::Camera;
    int channels = 1;
};

// A live stream a client opened: which channel and which of its two streams.
struct StreamChoice {
    int channel = 0;
    int stream = 0;
    bool started = false;
};

// Inputs of the main and sub streams; empty: the test picture.
struct MediaInputs {
    std::string main;
    std::string sub;
};

// A file a client is sending, announced by "OPFile" or "upgrade.start".
enum class FilePurpose {
    None = -1,
    AlarmVoice = 0,
    ImportAll = 1,
    ImportChannel = 4,
    Upgrade = 100,
    CloudUpgrade = 101
};
struct IncomingFile {
    FilePurpose purpose = FilePurpose::None;
    int channel = -1;
    std::int64_t size = 0;
    std::string bytes;
};

// A talk a client runs on its link: the audio it sent so far.
struct TalkState {
    std::int64_t id = 0; // the client's talk id; 0 when none runs
    int channel = -1;
    int codec = 0;
    std::uint64_t packets = 0;
    std::uint64_t bytes = 0;
    std::uint64_t refused = 0; // frames that were not one audio frame
    std::bitset<256> values;   // payload byte values heard: silence has one or two
};

// The state of one client link. Only the loop thread changes it; commands
// read the two flags from another thread, and set `trickling` under the
// device's mutex.
struct Peer {
    std::shared_ptr<quendo::wire::Link> link;
    std::string nonce; // of the last hello
    std::string user;  // set once logged in
    std::atomic<bool> loggedIn{false};
    std::atomic<bool> alarms{false};
    bool trickling = false;                       // under the device's mutex
    std::map<std::int64_t, StreamChoice> streams; // by the client's stream id
    IncomingFile incoming;
    std::string prepared; // the file an "OPFile" with "Action" "Recv" prepared for reading
    TalkState talk;
    std::map<std::int64_t, std::shared_ptr<RecordTransfer>> transfers; // playbacks and downloads, by id
    std::chrono::steady_clock::time_point connectedAt = std::chrono::steady_clock::now();
};

struct Reply {
    int ret = 0;
    Json::Value json{Json::objectValue};
    std::string body;
};

class Device : public std::enable_shared_from_this<Device> {
public:
    Device(Simulator& simulator, int index, Identity identity, MediaInputs inputs, std::string statePath);
    ~Device();

    // Binds and starts accepting; the port actually bound when `port` is 0.
    bool listen(const std::string& address, int port, std::string& error);
    // Any thread but the loop's: listens at `address` and `port` instead, as
    // after a network change; the old address serves on when the new one
    // cannot be bound. Links already open stay. True when it listens there.
    bool moveTo(const std::string& address, int port);
    int port() const { return m_port.load(); }
    std::string address() const;
    const Identity& identity() const { return m_identity; }
    int index() const { return m_index; }
    Simulator& simulator() { return m_simulator; }
    ConfigStore& config() { return m_config; }
    DeviceLog& log() { return m_log; }
    // Loop thread: the password recovery in progress.
    RecoveryState& recovery() { return m_recovery; }
    // The users that may log in, with their passwords' keys and groups.
    DeviceUsers& users() { return m_users; }
    // A recorder's log of the times its cameras were lost.
    LostLinks& lostLinks() { return m_lostLinks; }
    // A recovery's new password: it is the identity user's.
    void setPasswordKey(std::string key);
    // Loop thread: whether a link other than `peer`'s talks.
    bool talksElsewhere(const Peer& peer) const;
    // Loop thread: ends the peer's talk, reporting what it carried.
    void endTalk(Peer& peer);
    // The files and pictures the device has recorded (docs/device-protocol.md).
    Recordings& recordings() { return *m_recordings; }

    // Device clock: the host clock plus an offset that time settings change.
    std::time_t now() const;
    void setClock(std::time_t utc);

    void raiseAlarm(int channel, int event, int status);
    // The shared source of a channel's stream, made on first use; null with
    // the reason when its feed cannot be made.
    std::shared_ptr<MediaSource> source(int channel, int stream, std::string& error);
    void dropAll();
    void setSilent(bool silent);
    // Logged-in links send from now on one byte a tick, starting with a
    // message too long ever to arrive whole; off, they send the rest at once.
    void setTrickling(bool trickling);
    // Loop thread, every tick: each trickling link sends its next byte.
    void trickle();
    // Closes every link a little later, as a rebooting device does.
    void reboot();
    // Loop thread: closes links that never logged in or fell idle.
    void sweep();
    std::size_t linkCount() const;

    // Loop thread: a request of a peer, answered through the handler table.
    void handle(Peer& peer, const quendo::wire::Message& request);
    void accepted(int fd);
    void closed(quendo::wire::Link& link);

private:
    class Acceptor;
    class PeerListener;

    Simulator& m_simulator;
    const int m_index;
    const Identity m_identity;
    ConfigStore m_config;
    DeviceLog m_log;
    RecoveryState m_recovery;
    DeviceUsers m_users;
    LostLinks m_lostLinks;
    // Loop thread: a listening socket at the address, or -1 with the reason.
    static int openListener(const std::string& address, int port, std::string& error);

    int m_listenFd = -1;
    std::atomic<int> m_port{0};
    mutable std::mutex m_addressMutex;
    std::string m_address;
    std::shared_ptr<Acceptor> m_acceptor;
    quendo::wire::EventLoop::WatchId m_acceptId = 0;
    std::atomic<std::int64_t> m_clockOffset{0};
    const MediaInputs m_inputs;
    std::mutex m_sourcesMutex;
    std::map<std::pair<int, int>, std::shared_ptr<MediaSource>> m_sources;
    std::unique_ptr<Recordings> m_recordings;

    mutable std::mutex m_mutex;
    std::map<quendo::wire::Link*, std::shared_ptr<Peer>> m_peers;
    std::shared_ptr<PeerListener> m_listener;
};

} // namespace tarn::devsim
