#pragma once

#include "Global/RecordQueryContext.h"
#include "Logic/PlaybackMode.h"
#include "Logic/ProcessBase.h"
#include "connection/PlaybackListener.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct Tarn_DeviceInfo;
struct tagTarn_RecordInfo;

// Module 3: recorded video of devices. Its thread carries out the playback
// messages (402 to 499): record queries, and the playback and download of
// device recordings by file list and by time with their controls, one
// session per device, channel and PlaybackMode; it hears the sessions'
// reports as their listener and passes them on as notification 7. Record queries run on the record-query
// thread (file type 16 on the device connection's own ring); their pages come back through OnQueryRecordBack
// on that thread, are kept in the playback data store and reach the application one file at a time, 10 ms
// apart.
class CPlayBackMdl : public CProcessBase, public IRecordQueryReceiver, public IPlaybackListener {
public:
    explicit CPlayBackMdl(CProcessBase* parent);
    // Stops and destroys every session; running queries reach nobody from
    // here on. The thread has been joined.
    ~CPlayBackMdl() override;

    // "<device>:<channel>:<mode>".
    static std::string SessionKey(long deviceId, int channel, int mode);
    // Whether the session of the key records a clip; any thread.
    bool GetRecordState(long deviceId, int channel, int mode);
    // Session reports, on the session's heartbeat or the SDK's thread: notification 7.
    int OnRuntimeNotify(EnumPBNotifyType event, CPlaybackSession* session, int value) override;

    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;
    int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request) override;

    // The device connection's query callback; `context` is a RecordQueryContext.
    static int RecordQueryCallback(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count, void* context);
    int OnQueryRecordBack(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count) override;
    void OnQueryRefused(long deviceId, int channel) override;
    void OnQueryReleased(std::int64_t key) override;

    // Sends one notification 402 to the application: the device id (its low
    // 32 bits), the channel, `record` (when given) in szData and `result`;
    // without a record a result of 0 is sent as -1, which the host reads as
    // the end of the query. Returns 1; any thread.
    int NotifyQueryRcordInfo(long deviceId, long channel, const tagTarn_RecordInfo* record, int result);

    // A device file as the host receives it.
    static tagTarn_RecordInfo ToRecordInfo(long deviceId, const TQ_DEVICE_RECORD_INFO& record);

private:
    using SessionPtr = std::shared_ptr<CPlaybackSession>;
    SessionPtr FindPlaybackSession(const std::string& key);
    void AddPlaybackSession(const std::string& key, SessionPtr session);
    void DeletePlaybackSession(const std::string& key);
    void ClearPlaybackSession();
    // The session of the key, created when missing.
    SessionPtr sessionFor(const std::string& key);

    int HandleStartPlayback(Logic_Msg& msg);
    int HandleStopPlayback(Logic_Msg& msg);
    int startByFile(Logic_Msg& msg, PlaybackMode mode);
    int startByTime(Logic_Msg& msg, PlaybackMode mode);
    int stopByFile(Logic_Msg& msg, PlaybackMode mode);
    int stopByTime(Logic_Msg& msg);
    void acknowledge(Logic_Msg& msg, int result);
    void recordPlayHandle(int window, long handle);

    // Controls of a running playback.
    int HandlePauseOrSeek(Logic_Msg& msg);
    int HandleStep(Logic_Msg& msg);
    int HandleLocalFileEnd(Logic_Msg& msg);
    void HandleWindowNotify(Logic_Msg& msg);
    // The session a control names: its play record by `mode`, found by `playId`.
    SessionPtr controlledSession(unsigned playId, int mode, bool fileModesOnly);

    // Clip recording (PlayBackClips.cpp): 417 and 418.
    int HandleStartClip(Logic_Msg& msg);
    int HandleStopClip(Logic_Msg& msg);
    // Ends the session's clip when one runs: the file is finished and
    // indexed, then notification 40 tells the application. Whether one ran.
    bool finishClip(CPlaybackSession& session);

    int HandleQueryRecord(Logic_Msg& msg);
    // Notification 402 of the end or failure of a query: nResult `code`.
    void NotifyQueryEnd(long deviceId, int channel, int code);
    void NotifyFoundFile(long deviceId, const TQ_DEVICE_RECORD_INFO& record);

    std::uint32_t m_lastQueryId = static_cast<std::uint32_t>(-1);
    std::shared_ptr<RecordQueryLink> m_queryLink;
    // Sessions are created and destroyed on the module's thread; a reader on
    // another thread holds the lock, or a share of the session.
    std::mutex m_sessionsMutex;
    std::map<std::string, SessionPtr> m_sessions;
};
