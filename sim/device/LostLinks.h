#pragma once

// A recorder's log of the times it lost its cameras, by channel: what it
// answers to "GetIpcLog". Any thread.

#include <json/value.h>

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::devsim {

class LostLinks {
public:
    // The most lost times the device keeps per camera; older ones go.
    static constexpr std::size_t kTimesPerCamera = 4096;

    void add(int channel, std::time_t deviceTime);
    // Forgets the camera with this MAC address; false when none has it.
    bool reset(const std::string& mac);
    // The "LostConetLogInfo" list: per camera "chnal", "LostTime", "ipAddr",
    // "GetwayAddr", "MacAddr" and its "time" texts, oldest first.
    Json::Value entries() const;

    // The addresses of the camera on a channel.
    static std::string macOf(int channel);

private:
    mutable std::mutex m_mutex;
    std::map<int, std::vector<std::string>> m_times;
};

} // namespace tarn::devsim
