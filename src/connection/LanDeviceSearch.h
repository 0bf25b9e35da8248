#pragma once

// The connection layer's LAN services: finding devices on the local network
// into the host's records, and changing a device's network settings without
// a login. Both block their caller for their wait time.

#include "api/TarnLan.h"

#include <mutex>

struct KOSTRA_NET_COMMON;

class CLanDeviceSearch {
public:
    // Searches for `waitMs` milliseconds into `results` (room for `capacity`
    // records); `count` (when not null) receives the number written, which
    // never exceeds `capacity`. One search at a time: a second call waits
    // until the first has ended. Mode kSdkSearchMode asks the device SDK's
    // own search; any other mode uses the LAN protocol. Returns 1 when the
    // search ran and found a device, else 0 (with `count` 0).
    int SearchDevice_V2(Tarn_LanDeviceInfo* results, int capacity, int* count, int waitMs, int mode);

    // The device SDK's own search into a buffer of 500 answers, of which the
    // first `capacity` are converted into `results` and counted in `count`.
    // Returns 1 when a device answered, else 0 with `count` untouched. It
    // does not take the search lock: it keeps no state here.
    int SearchDevice(Tarn_LanDeviceInfo* results, int capacity, int* count, int waitMs);

    // Sends the new address, mask, gateway and ports of `request` to the
    // device named by its MAC and waits up to 10 s for the answer. Returns 1
    // when the device took them, -7 (TARN_CLIENT_ERROR_PASSWORD) for a
    // refused account, -4 when nothing answered, -1 for any other answer or
    // a null request, or another negative client code. One change at a time.
    int ModifyIPWithoutLogin(const tagTarn_AddrConfig* request);

private:
    static void SearchDeviceCallBack(tagTarn_NetworkCommon_V2* reply, void* object);
    static void SdkSearchCallBack(KOSTRA_NET_COMMON* device, void* object);

    // Held for a whole search; the callback runs on the search's threads,
    // one at a time, while it is held.
    std::mutex m_searchMutex;
    Tarn_LanDeviceInfo* m_results = nullptr;
    int m_capacity = 0;
    int m_count = 0;
    int m_mode = 0;

    std::mutex m_changeMutex;
};
