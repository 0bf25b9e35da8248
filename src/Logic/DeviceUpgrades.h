#pragma once

// Firmware upgrades (request 272). Each upgrade opens a login of its own to
// the device, sends the file on it through the device SDK and reports every
// step as notification 33. Every upgrade, also one that succeeded, ends by
// closing its upgrade handle and its own login, so neither outlives it.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

class CProcessBase;
struct Logic_Msg;

namespace tarn::configure {

// States of notification 33.
enum UpgradeState : int {
    kUpgradeEnded = 0,    // ended without success, or nothing to report
    kUpgradeFinished = 1, // value 100
    kUpgradeStarted = 2,
    kUpgradeStage = 3,    // a device stage; value the SDK's figure
    kUpgradeProgress = 4, // value percent sent
    kUpgradeWriting = 5,  // the device writes the firmware; value its figure
    kUpgradeSent = 6,     // the whole file arrived; value 100
};

// Kinds of request 272.
enum UpgradeKind : int { kUpgradeLocal = 0, kUpgradeCloud = 1, kUpgradeBatchItem = 2 };

class DeviceUpgrades {
public:
    explicit DeviceUpgrades(CProcessBase& module)
        : m_module(module)
    {
    }
    // Closes the upgrades still running and their logins.
    ~DeviceUpgrades();
    DeviceUpgrades(const DeviceUpgrades&) = delete;
    DeviceUpgrades& operator=(const DeviceUpgrades&) = delete;

    // Request 272: lDeviceID, nParam2 the kind, szData the file path. Module
    // thread; blocks for the own login. Never acknowledged: returns 0.
    int start(const Logic_Msg& msg);

    // The SDK's progress callback; `user` is this object. SDK callback thread.
    static void UpgradeDataCallBack(long login, long upgrade, int total, int sent, void* user);

    // Closes every upgrade still held and its login.
    void CloseUpgradeHandle();

private:
    void progress(long login, long upgrade, int total, int sent);
    // Whether `upgrade` is running; waits while start() announces one.
    bool held(long upgrade);
    void notify(long deviceId, long upgrade, int value, int state, int error);
    // Closes the upgrade handle and its own login, and forgets them.
    void finish(long upgrade);

    CProcessBase& m_module;
    // The kind of the last request: reported for every running transfer.
    std::atomic<int> m_kind{kUpgradeLocal};
    // Guards m_logins; held by start() until a new upgrade is announced.
    std::mutex m_mutex;
    std::map<long, long> m_logins; // own login by upgrade handle
};

} // namespace tarn::configure
