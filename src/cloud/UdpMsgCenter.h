#pragma once

// The devices' local-network protocol on UDP port 34569: the search, which
// broadcasts a request and collects the devices' self-descriptions, and the
// network change, which broadcasts a device's new network settings so that
// the device takes them without a login.
//
// Every call blocks its caller: it runs one thread per local IPv4 address (at
// most 21), each with its own socket sending through that address's
// interface, and joins them all before it returns. Each call has its own
// address list, found devices and result, so calls may overlap from any
// threads; the connection layer runs one search and one change at a time.
// The waits are on the sockets, by the monotonic clock: a waiting call uses
// next to no CPU.
//
// The protocol has no authentication: any host on the LAN can answer a
// search with any description, answer a change with any result, or read the
// change message (docs/lan-protocol.md). Nothing here logs a password, its
// hash or the credentials of an answer.

#include "api/TarnLan.h"

#include <atomic>
#include <cstdint>

class CUdpMsgCenter {
public:
    using SearchCallback = void (*)(tagTarn_NetworkCommon_V2* record, void* user);

    // Results of Tarn_KOSTRA_SetConfigOverNet beside the client codes 1, -1,
    // -4 and -7.
    static constexpr int kChangeSocketError = -11600; // no thread could open its socket

    // The process-wide object, created on first use (thread-safe).
    static CUdpMsgCenter* Instance();
    // Deletes it; only when no call is running.
    static void UnInstance();

    // Searches for `waitMs` milliseconds; each device (by its MAC text) is
    // delivered once, by `callback(record, user)` on a search thread, while
    // the call's delivery lock is held: the callback must not call into this
    // object. The record is valid during the call only. Nothing is delivered
    // when the callback or the user pointer is null. True when at least one
    // device was found; false when there is no local IPv4 address. The whole
    // wait time passes unless CancelRunning() ends it early.
    bool Tarn_KOSTRA_SearchDevice_V2(SearchCallback callback, void* user, int waitMs);

    // The same search into `buffer`, which holds bufferSize / 536 records one
    // after the other; `returnedBytes` (when not null) receives 536 times the
    // number stored. The search ends early when the buffer is full.
    bool Tarn_KOSTRA_SearchDevice(char* buffer, int bufferSize, int* returnedBytes, int waitMs);

    // Broadcasts the new settings of the `NetCommonRecord` in `record`
    // (`recordSize` bytes, at least 400) to the device whose MAC is the
    // record's `MAC`, and waits up to `waitMs` for the first answer. `command`
    // is not used; `channel` 254 or 1 is marked in the header. Returns:
    //   1   the device took the settings ("Ret" 100)
    //  -7   the device refused the password ("Ret" 606)
    //  -4   the message went out and no answer came in time
    //  -1   any other answer, no local IPv4 address, a null or short record,
    //       or no thread could send
    //  kChangeSocketError  no thread could open its socket
    // A device's answer is never overwritten by a thread that heard nothing.
    int Tarn_KOSTRA_SetConfigOverNet(
        unsigned long command, int channel, char* record, unsigned long recordSize, int waitMs);

    // Makes every running search and change end within a short slice, as if
    // its wait time had passed; calls started later are not affected.
    void CancelRunning();

private:
    CUdpMsgCenter() = default;

    std::atomic<std::uint64_t> m_cancelGeneration{0};
};
