#pragma once

// The SDK's LAN search: a broadcast request through each IPv4 interface and
// the answers read into device records. Answers come from anyone on the
// segment, so each is read as hostile: bounded texts, checked types.

#include "kostra.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace quendo::sdk {

// Where an answer came from, as the socket reported it.
struct AnswerOrigin {
    std::uint32_t address = 0; // network order
    std::uint16_t port = 0;    // host order
    unsigned interfaceIndex = 0;
};

// Reads one device's description (the members of wire/Search.h, "address"
// included) into a record; false when it is no object or has no service port.
bool readDeviceDescription(const Json::Value& json, KOSTRA_NET_COMMON& out);

// Reads one datagram as the answer to the search `seq`; false when it is
// none (not a frame of the protocol, another name or seq, no service port).
bool readSearchAnswer(const char* data, std::size_t length, std::uint32_t seq, const AnswerOrigin& origin,
    KOSTRA_NET_COMMON& out);

using DeviceSink = std::function<void(KOSTRA_NET_COMMON& device)>;

// Searches for waitMs; calls `onDevice` once per device, on this thread.
// Returns the number of devices delivered, or a negative KOSTRA_ERR_* code
// when no request could go out. A readable `cancelFd` or `stopFd` (either
// may be -1) ends the wait early.
int searchLan(int cancelFd, int stopFd, int waitMs, const DeviceSink& onDevice);

// The LAN searches running now, so that a stop reaches each of them and
// none that starts after it.
class SearchStops {
public:
    // One running search: its own event, readable once a stop came.
    class Entry {
    public:
        explicit Entry(SearchStops& stops);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        int fd() const { return m_fd; }

    private:
        SearchStops& m_stops;
        int m_fd;
    };

    // Ends every search that runs now.
    void stopRunning();

private:
    std::mutex m_mutex;
    std::set<int> m_running;
};

} // namespace quendo::sdk
