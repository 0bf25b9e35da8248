#pragma once

#include "Logic/AlarmMdl.h"
#include "Logic/LoginQueues.h"
#include "Logic/ProcessBase.h"
#include "Logic/RecordMdl.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

// Called on the router's thread with every message addressed to the
// application; the result is not used.
using LogicMsgCallback = int (*)(Inner_Msg& msg, void* user);

// The root of the logic modules. It owns the worker modules, starts their
// threads and runs its own, which routes every Logic_Msg by destination
// module: into a module's inbox, to the application through the logic
// callback, or to its own handlers. There is one, owned by CGlobalAppData.
class CLogicMdl : public CProcessBase {
public:
    // Creates the modules and starts their threads and its own.
    CLogicMdl();
    // Stops every module thread (each within its limit), joins them all and
    // only then deletes the modules.
    ~CLogicMdl() override;

    // The module that handles an application message with this id.
    static LogicModuleId DestinationOf(LogicMsgId id);

    // Replaces the logic callback and its user pointer.
    void SetLogicCallback(LogicMsgCallback callback, void* user);
    // Queues an application message for routing by its id, from module 6; 0.
    // Runs on the caller's thread; routing happens on the router's thread.
    int PushAppMsg(const Inner_Msg& msg);
    // Stops the module threads in order, each within the default limit.
    void StopAllThread();

    // Puts `module`, built with this router as parent, into the slot of `id`
    // and starts its thread. This is the one way to stand a module in for one
    // of this router's own (tests do): the module the router built there is
    // stopped and kept, unused, until the router goes. False when `id` names
    // no module or a module was attached there before; the module is then
    // not kept.
    bool AttachModule(LogicModuleId id, std::unique_ptr<CProcessBase> module);

    // Direct calls into the login module on the caller's thread (see
    // ILoginQueues); nothing while the login slot holds no such module.
    void addDeviceToLoginFirst(long deviceId);
    void addDeviceToLoginSecondary(long deviceId);
    void addDeviceToQueryP2PState(long deviceId);
    void reconnectDevice(long deviceId);
    // Starts a link check of every stored device (CLoginDeviceMdl::StartCheckAllDevLinkStatus).
    void startCheckAllDevLinkStatus();
    // Switches the login module's automatic address change of LAN devices.
    void EnableAutoModDevIP(bool on);
    // Starts the local-recording supervision's workers once the loader has
    // read everything (CRecordMdl::startRecordThread).
    void startAllRecordMdl() { m_recordMdl->startRecordThread(); }
    // Whether the camera's plan recording runs in its live view; on the
    // caller's thread (LogicRecording.cpp).
    bool isRecording(long deviceId, int channel);
    // Whether the playback session of the camera and mode (0 by file, 1 by
    // time) records a clip; on the caller's thread (LogicPlayback.cpp).
    bool isPlaybackRecroding(long deviceId, int channel, int mode);

    int DispatchMsg(Logic_Msg& msg) override;
    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;
    int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request) override;

private:
    static constexpr size_t kModuleSlots = static_cast<size_t>(LogicModuleId::Login) + 1;
    static size_t slotOf(LogicModuleId id) { return static_cast<size_t>(id); }
    static bool isModuleSlot(LogicModuleId id);

    // A module stays in its slot until the destructor, so the pointer may be
    // used after the lock is released.
    CProcessBase* moduleAt(LogicModuleId id);
    // Appends to the inbox of the module of `id`; false when there is none.
    bool deliver(LogicModuleId id, const Logic_Msg& msg);
    void callApplication(Logic_Msg& msg);
    ILoginQueues* loginQueues();

    // Worker modules by number; the modules' threads are joined before the
    // table is emptied. Guarded, since AttachModule may run beside routing.
    std::mutex m_modulesMutex;
    std::array<std::unique_ptr<CProcessBase>, kModuleSlots> m_modules;
    std::array<bool, kModuleSlots> m_attached{};
    // Modules replaced by attached ones: stopped, and deleted with the router,
    // since a message being delivered may still name them.
    std::vector<std::unique_ptr<CProcessBase>> m_replaced;
    std::unique_ptr<CAlarmMdl> m_alarmMdl;
    // Runs no thread of the module base; its workers stop first at shutdown.
    std::unique_ptr<CRecordMdl> m_recordMdl;

    std::mutex m_callbackMutex;
    LogicMsgCallback m_callback = nullptr;
    void* m_callbackUser = nullptr;
};
