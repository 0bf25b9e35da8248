#pragma once

// The login module's address services for devices on the local network:
// the proposal of a free address in the host's subnet (notification 209),
// the change of a device's address by request with the stored device
// re-pointed (notification 210), and the automatic change, a step of the
// relogin thread that re-addresses a device whose address another LAN device
// also uses or that no longer answers. All three name the host's own MAC in
// the change and sweep the host's /24 subnet one ping at a time.

#include "Logic/LoginQueues.h"
#include "api/TarnLan.h"

#include <QByteArray>

#include <atomic>
#include <functional>

class ISocketInterFace;

class LanAddressChange {
public:
    // What the relogin turn does after the automatic step.
    enum class Turn {
        Login,    // the normal login follows
        Requeued, // the device went to the back of the secondary round
        Dropped,  // no connection serves the device: its turn ends
    };

    explicit LanAddressChange(ILoginQueues& queues);

    // The automatic change; off at start.
    void setAutoChange(bool on) { m_autoChange = on; }
    bool autoChange() const { return m_autoChange; }

    // Notification 209: fills `record` (MAC, HostIP, Submask, GateWay) with
    // the host's MAC and the first address after the host's own that does
    // not answer a ping, and sends host message (1, 15).
    void proposeAddress(long deviceId, Tarn_LanDeviceInfo* record);
    // Notification 210: changes the found device of `request` to its new
    // address, re-points the stored device of the same serial and MAC and
    // logs it in again; sends host message (1, 16).
    void changeByRequest(long deviceId, tagTarn_AddrConfig* request);
    // The relogin thread's step for `device` while the automatic change is
    // on. Blocks for the sweep; ends early when `stopped` holds.
    Turn autoChangeStep(const Tarn_DeviceInfo& device, const std::function<bool()>& stopped);

private:
    // The result of host message (1, 16); `movedId` the re-pointed stored device.
    int changeStoredDevice(long deviceId, tagTarn_AddrConfig& request, long& movedId);
    // The automatic change's sweep and change; the found record is recorded
    // under `key` at its new address when the device took it.
    void moveToFreeAddress(const Tarn_DeviceInfo& device, const Tarn_LanDeviceInfo& found,
        const QByteArray& key, ISocketInterFace& connection, const std::function<bool()>& stopped);

    ILoginQueues& m_queues;
    std::atomic<bool> m_autoChange{false};
};
