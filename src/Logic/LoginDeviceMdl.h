#pragma once

#include "Logic/LanAddressChange.h"
#include "Logic/LoginQueues.h"
#include "Logic/LoginRounds.h"
#include "Logic/ProcessBase.h"
#include "api/TarnDevice.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// One device alarm waiting to be decoded.
struct AlarmMessageInfo {
    int64_t deviceId = 0;
    int64_t loginId = 0;
    char name[64] = {};
    int64_t alarmType = 0;
    unsigned char data[256] = {}; // the first bytes of the device's alarm record, zero-filled
    uint32_t dataLength = 0;      // the length the SDK gave, also beyond 256
};

// Module 7: logs devices in through the device connection, keeps them logged
// in, logs them in again after a loss, logs them out, takes in their alarms
// and reports each change of a device's state. Its files by duty:
// LoginDeviceMdl.cpp messages and callbacks, DeviceLogin.cpp one login and
// logout, ReloginThread.cpp the relogin rounds, AlarmIntake.cpp the alarms,
// LinkCheck.cpp the link check and the P2P state queries; LanAddressChange
// the address proposal and the address changes of LAN devices.
//
// Threads: its message thread, the relogin thread and the alarm thread (from
// construction), the link-check thread (per check) and the P2P thread (from
// the first check); the SDK's callback thread enters through the callbacks.
// Logins of one device are serialised.
class CLoginDeviceMdl : public CProcessBase, public ILoginQueues {
public:
    explicit CLoginDeviceMdl(CProcessBase* parent);
    // Switches the callbacks off, then stops and joins its threads.
    ~CLoginDeviceMdl() override;

    // Logs one device in. 100 logged in, 1 already online, 0 no connection
    // for its vendor, -1 no data store, -2 no record (also when it was
    // removed meanwhile), else the negative client error of the login.
    // `changed` tells whether its channel counts changed. Blocks for the
    // login's time-outs; sends host message (1, 3) unless the record is gone.
    int LoginDevice(long deviceId, bool& changed);
    // loginId 0: logout by the system (state 0), -1: by the user (state 4),
    // any other: the device side lost that login (state 3, queued again).
    // 1 done, 0 nothing to do, -1 no record, no connection or a failed logout.
    int LogoutDevice(long deviceId, long loginId);

    void AddDeviceToLoginFirst(long deviceId) override;
    void AddDeviceToLoginSecondary(long deviceId) override;
    void AddDeviceToQueryP2PState(long deviceId) override;
    void ReConnectDevice(long deviceId) override;

    // Starts one pass of the link check over every stored device; nothing
    // while one runs. The P2P state queries start after the first pass.
    void StartCheckAllDevLinkStatus();

    // Switches the automatic address change of LAN devices in the relogin
    // rounds (LanAddressChange); off at start.
    void EnableAutoModDevIP(bool on) { m_lanAddress.setAutoChange(on); }

    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;

    // Callbacks given to the device connection, with the module as user.
    static void DevDisconnectCallback(int kind, long loginId, void* user);
    static void DevSubDisconnectCallback(long loginId, int type, long channel, void* user);
    static void DevAlarmMsgCallback(
        long loginId, long alarmType, int kind, unsigned char* data, unsigned long length, void* user);
    static void QueryDevP2PStateCallback(const char* serial, int state, void* user);

private:
    // ----- messages and callbacks (LoginDeviceMdl.cpp) -----
    void HandelLoginDevice(Logic_Msg& msg, int& result);
    int HandelLogoutDevice(const Logic_Msg& msg);
    int HandelLogoutDeviceByLgoinHandle(const Logic_Msg& msg);
    void HandelReconnectDevice(const Logic_Msg& msg);
    int HandelDelDevice(const Logic_Msg& msg);
    void DealWithDevDisConnect(long loginId);
    void DealWithDevSubDisConnect(long loginId, long channel);
    void registerCallbacks(bool on);
    // Sends a notification from this module to the application.
    void notifyApplication(LogicMsgId id, long deviceId, long param1 = 0);

    // ----- one login (DeviceLogin.cpp) -----
    std::mutex& loginLockOf(long deviceId);
    int loginLocked(long deviceId, bool& changed);
    void requeue(const Tarn_DeviceInfo& device, LoginRounds::Round round);

    // ----- relogin rounds (ReloginThread.cpp) -----
    void Heartbeat_Login();
    void reloginTurn(const LoginRounds::Taken& taken);

    // ----- alarms (AlarmIntake.cpp) -----
    void DealWithOneAlarm(
        long loginId, long alarmType, unsigned char* data, unsigned long length, bool ownVendor);
    void AlarmParaseThread();
    bool Heartbeat_Alarm();
    void ParaseAlarm(const AlarmMessageInfo& alarm);

    // ----- link check and P2P state (LinkCheck.cpp) -----
    void readAllDevLink();
    void Heartbeat_QueryP2PState();
    // One round over the ids queued at its start, in batches of 64 serials.
    void queryP2PRound();
    void DealWithQueryP2PState(const char* serial, int state);

    LoginRounds m_rounds;
    DeviceIdQueue m_p2pQueue;
    LanAddressChange m_lanAddress{*this};

    std::mutex m_loginLocksMutex;
    std::map<long, std::unique_ptr<std::mutex>> m_loginLocks;

    StopSignal m_reloginStop;
    std::thread m_reloginThread;

    std::mutex m_alarmMutex;
    std::condition_variable m_alarmReady;
    std::deque<AlarmMessageInfo> m_alarmQueue;
    bool m_alarmStop = false; // guarded by m_alarmMutex
    std::thread m_alarmThread;

    std::mutex m_checkMutex; // guards the link-check thread while it is started or joined
    StopSignal m_linkCheckStop;
    std::thread m_linkCheckThread;
    std::atomic<bool> m_linkCheckRunning{false};
    std::mutex m_p2pStartMutex; // guards the P2P thread while it is started or joined
    StopSignal m_p2pStop;
    std::thread m_p2pThread;
};
