#pragma once

// The simulated devices' answer to the device SDK's own LAN search: a
// `search` frame that arrives by broadcast on the search port is answered to
// its sender with one `search.reply` per device. Several simulators in one
// network share the port. One thread waits on the socket; nothing polls.

#include "DatagramThread.h"

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

namespace tarn::devsim {

class SdkSearchResponder {
public:
    // The members of each device's answer ("seq" is added here); called on
    // the responder's thread for every search.
    using Describe = std::function<std::vector<Json::Value>()>;
    // Called on the responder's thread after each search was answered.
    using Answered = std::function<void(std::size_t devices)>;

    SdkSearchResponder(Describe describe, Answered answered);
    ~SdkSearchResponder();
    SdkSearchResponder(const SdkSearchResponder&) = delete;
    SdkSearchResponder& operator=(const SdkSearchResponder&) = delete;

    // Binds the search port and starts the thread; false with the reason.
    bool start(std::string& error);
    void stop();

private:
    void answer(const char* data, std::size_t length, const sockaddr_in& from);

    Describe m_describe;
    Answered m_answered;
    lansim::DatagramThread m_receiver;
};

} // namespace tarn::devsim
