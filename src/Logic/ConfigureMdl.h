#pragma once

#include "Global/InnerMsg.h"
#include "Logic/DeviceLogPages.h"
#include "Logic/DeviceUpgrades.h"
#include "Logic/DigitalStatusPoller.h"
#include "Logic/ProcessBase.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CDeviceConfigSession;

// Module 4: device configuration. Its thread reads and writes configuration
// records by type number, moves PTZ cameras and carries out the other
// requests of ids 252 to 349 through one configuration session per device,
// created on first use for any device id and kept until request 274 or the
// module's end.
//
// Requests are dispatched by a table of id ranges (ConfigureMdl.cpp); each
// family of requests lives in a file of its own. A request that needs a
// logged-in device may be kept while a login runs and is carried out once
// when the login answers 1 or 100.
//
// Locks: the session map's mutex guards lookups, insertions and removals
// only; a session is used after it is released, and only this module's
// thread removes sessions.
class CConfigureMdl : public CProcessBase {
public:
    using BitRateTable = std::array<int, 32>;

    explicit CConfigureMdl(CProcessBase* parent);
    // Destroys every session. The thread has been joined by the owner.
    ~CConfigureMdl() override;

    // Ends a running pause at once, then stops the thread as the base does.
    void StopThread(int limitMs) override;

    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;
    int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request) override;

    // The running module (between its construction and destruction), for
    // the handler's calls on the host's thread that need a device's session
    // to exist; null otherwise.
    static CConfigureMdl* running();

    // The session filed under `key`, created when missing; with an empty key
    // the first session of the device, or a new one under "<device id>".
    CDeviceConfigSession* DeclareSession(const std::string& key, long deviceId, int channel, int second);
    CDeviceConfigSession* FindSession(const std::string& key);
    CDeviceConfigSession* FindSession(long deviceId);
    void AddSession(const std::string& key, CDeviceConfigSession* session);
    void DeleteSession(const std::string& key);
    void ClearRealSession();

    // A notification of this module to the application, with its fields set
    // by the caller.
    Logic_Msg notification(LogicMsgId id, long deviceId) const;
    void notify(Logic_Msg& msg) { SendMsg(msg, nullptr); }
    // Acknowledges `request` now with `result`.
    void acknowledge(const Logic_Msg& request, int result);

    // Keeps `request` while the login module logs its device in; 0 (the
    // request is answered later).
    int waitForLogin(const Logic_Msg& request);

    // Waits `length` to pace a device, or less when the module stops.
    void pause(std::chrono::milliseconds length);

    // The tables of type 42's bit-rate notifications; the application reads
    // them through the notifications' pointers.
    BitRateTable& bitRates(int stream) { return stream == 0 ? m_mainBitRates : m_extraBitRates; }

    // The fisheye mode (0 to 4) a device's fisheye record stands for, into
    // `mode`: -1 when the record could not be read. The read's result; 0
    // for a device that is not a logged-in one of the maker's own. Blocks
    // for the device; any thread.
    int GetFishEyeMode(long deviceId, int unused, int* mode);

    // The digital-channel status poller; nothing in the library starts it.
    // GetDevDigitalStatusThread starts it for the module `module`.
    tarn::configure::DigitalStatusPoller& digitalStatus() { return m_digitalStatus; }
    static void GetDevDigitalStatusThread(void* module);

    // A zeroed channel-name record of a decoder of another maker's, for the
    // names its status read hands over with notification 20. One per
    // device, kept (and overwritten by its next read) until the module ends.
    tarTarn_ChannelNames* decoderNames(long deviceId);

    // The device log's kept pages and the running firmware upgrades.
    tarn::configure::DeviceLogPages& logPages() { return m_logPages; }
    tarn::configure::DeviceUpgrades& upgrades() { return m_upgrades; }

private:
    void resumeAfterLogin(const Logic_Msg& answer, Logic_Msg& kept);

    std::mutex m_sessionsMutex;
    std::map<std::string, std::unique_ptr<CDeviceConfigSession>> m_sessions;
    bool m_resuming = false; // a kept request is being carried out after its login
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseEnd;
    bool m_stopping = false;
    BitRateTable m_mainBitRates{};
    BitRateTable m_extraBitRates{};
    tarn::configure::DeviceLogPages m_logPages;
    tarn::configure::DeviceUpgrades m_upgrades{*this};
    std::map<long, std::unique_ptr<tarTarn_ChannelNames>> m_decoderNames; // module thread only
    tarn::configure::DigitalStatusPoller m_digitalStatus{*this};
};

// The request families: each answers as CProcessBase expects of a request
// handler (non-zero: acknowledge with it; 0: answered or kept).
namespace tarn::configure {
int handlePtz(CConfigureMdl& module, Logic_Msg& msg);
int handleGetDeviceConfig(CConfigureMdl& module, Logic_Msg& msg);
int handleSetDeviceConfig(CConfigureMdl& module, Logic_Msg& msg);
int handleDeviceUpgrade(CConfigureMdl& module, Logic_Msg& msg);
int handleGetChannelNames(CConfigureMdl& module, Logic_Msg& msg);
int handleGetDecoderStatus(CConfigureMdl& module, Logic_Msg& msg);
int handleGetOemStatus(CConfigureMdl& module, Logic_Msg& msg);
int handleGetByFunction(CConfigureMdl& module, Logic_Msg& msg);
int handleSetByFunction(CConfigureMdl& module, Logic_Msg& msg);
int handleSetFishEye(CConfigureMdl& module, Logic_Msg& msg);
int handleCacheChannelNames(CConfigureMdl& module, Logic_Msg& msg);
int handleDigitalTour(CConfigureMdl& module, Logic_Msg& msg);
int handleGetScreenDivision(CConfigureMdl& module, Logic_Msg& msg);
int handleEncodeCheck(CConfigureMdl& module, Logic_Msg& msg);
int fishEyeMode(long deviceId, int* mode);
int runDeviceSearch(CConfigureMdl& module);
int handleDeviceLogPage(CConfigureMdl& module, Logic_Msg& msg);
int handleExportDeviceLog(CConfigureMdl& module, Logic_Msg& msg);
} // namespace tarn::configure
