#pragma once

// The simulated devices of one process: options, devices, the loop that
// serves all their links, the commands of standard input and the JSON event
// lines of standard output. Tests may link it and drive it directly.

#include "CannedReplies.h"
#include "Options.h"
#include "ReplyFaults.h"
#include "SendLog.h"
#include "wire/EventLoop.h"

#include <json/value.h>

#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::devsim {

class Device;
class SdkSearchResponder;

} // namespace tarn::devsim

namespace tarn::lansim {
class LanResponder;
}

namespace tarn::devsim {

class Simulator {
public:
    // Receives each event as one line of JSON text without the line end.
    using EventSink = std::function<void(const std::string& line)>;

    Simulator(Options options, EventSink sink);
    ~Simulator();

    // Listens with every device and writes the ready event; false with the reason.
    bool start(std::string& error);
    void stop();

    // One command line of standard input; false with the reason.
    bool command(const std::string& line, std::string& error);

    std::vector<int> ports() const;
    const Options& options() const { return m_options; }
    quendo::wire::EventLoop& loop() { return m_loop; }
    bool silent() const { return m_silent.load(); }
    // Whether log searches answer from the first item, whatever position they ask.
    bool logStuck() const { return m_logStuck.load(); }
    // How many pictures the next picture search sends, once; -1 for all.
    int takePictureCut() { return m_pictureCut.exchange(-1); }
    // Null unless --send-log asks for one.
    SendLog* sendLog() const { return m_sendLog.get(); }

    void emit(Json::Value event);
    // The code the next `operation` must answer with, once; 0 when none,
    // kNoAnswer when it is to go unanswered.
    static constexpr int kNoAnswer = std::numeric_limits<int>::min();
    int takeFailure(const std::string& operation);
    CannedReplies& cannedReplies() { return m_canned; }
    // Cut bodies and replaced members set by command, spent reply by reply.
    ReplyFaults& replyFaults() { return m_replyFaults; }
    // Where the device with this serial listens; false when none has it.
    bool locate(const std::string& serial, std::string& address, int& port) const;

private:
    bool prepareStateDir(std::string& error) const;
    bool startLan(std::string& error);
    bool startSdkSearch(std::string& error);
    bool raiseAlarm(const std::vector<std::string>& args, Json::Value& event, std::string& error);

    Options m_options;
    EventSink m_sink;
    std::unique_ptr<SendLog> m_sendLog;
    quendo::wire::EventLoop m_loop;
    std::vector<std::shared_ptr<Device>> m_devices;
    std::vector<std::unique_ptr<lansim::LanResponder>> m_lanResponders;
    std::unique_ptr<SdkSearchResponder> m_sdkSearch;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_logStuck{false};
    std::atomic<int> m_pictureCut{-1};
    std::mutex m_sinkMutex;
    std::mutex m_failMutex;
    std::map<std::string, int> m_failures;
    CannedReplies m_canned;
    ReplyFaults m_replyFaults;
};

} // namespace tarn::devsim
