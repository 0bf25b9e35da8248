#pragma once

#include "Global/Singleton.h"
#include "connection/LanDeviceSearch.h"
#include "connection/SocketInterFace.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace tarn::connection {
class RecordQueries;
}

// The connection over the device SDK: the one ISocketInterFace of the maker's
// own devices. Its files by duty: VeskConnect.cpp start-up, callbacks and the
// language; VeskLogin.cpp the login; VeskDevice.cpp streams and device
// operations; VeskConfig.cpp configuration by number; VeskTalk.cpp talk and
// the device log; VeskLan.cpp the LAN search and the address change;
// VeskCameraAbilities.cpp abilities of the cameras behind a device;
// ConnectionLog.cpp the connection log.
//
// Callbacks registered here are called on the SDK's callback thread, one at a
// time; a registration takes effect for the next event.
class CVeskConnect : public ISocketInterFace {
public:
    // The process-wide object, created (and the SDK started) on first call.
    static CVeskConnect* Instance();
    // Destroys it: every device is logged out and the SDK's threads joined.
    static void UnInstace();

    long ConnectDevice(Tarn_DeviceInfo device, Tarn_DeviceInfo* out) override;
    long AlarmCloudConnectDevice(Tarn_DeviceInfo device, Tarn_DeviceInfo* out) override;
    int DisconnectDevice(long login) override;

    long ConnectChanel(long login, long channel, int stream, void* window, int* error,
        __Real_Func::Callback callback, void* user) override;
    long GetConnectType(long unused, long realHandle, int kind) override;
    int DisconnectChannel(long realHandle, long, long, int) override;
    long MakeKeyFrame(long login, int channel, int stream) override;

    long GetDevConfig(long login, long unused, long command, int channel, char* buffer, unsigned long size,
        unsigned long& returned, int raw) override;
    long GetDevinfo(long, long, long, int, char*, char*, unsigned long, unsigned long&, int) override
    {
        return 0;
    }
    long QuerySystemInfo(long, long, long, int, char*, unsigned long, unsigned long&) override { return 0; }
    int SetDevConfig(long login, long unused, long command, int channel, char* buffer, unsigned long size,
        int raw) override;

    long SynDeviceTime(long login) override;
    long SetAlarmEnable(long login, bool enable) override;
    long QueryP2PDevState(const char* serials, P2PStateCallback callback, void* user) override;
    long RebootDevice(long login) override;
    long ClearDevLog(long login) override;
    long QueryDeviceLogInfo(long login, const tagTarn_LogQuery* condition, char* out, unsigned long size,
        unsigned long* returned) override;

    int GetBypassSystemFunctionEn(long login, int channel, const char* section, const char* key) override;
    long GetMultilensSplitParam(
        long login, int channel, int stream, float& min, float& max, float& div) override;

    long StartTalk(long login, char* unused, TalkDataCallback callback, void* user) override;
    long StartTalkIpc(long login, int channel, char* unused, TalkDataCallback callback, void* user) override;
    long StopTalk(long talkHandle, long unused) override;
    long SendTalkData(long talkHandle, char* data, unsigned long length) override;
    long PtzCmdCtrl(long login, long channel, int command, const PtzCmdParams* params, char* buffer,
        unsigned long length, bool flag) override;

    void setCurLanguage(const char* name) override;
    void RegisterAllCallback(CALLBACK_TYPE kind, void* function, void* user) override;
    // The three registrations of RegisterAllCallback one by one, typed:
    // alarm messages (kind 0), a lost device (kind 1) and a lost
    // sub-connection (kind 2). A null function unregisters. Each returns 1,
    // and returns once a callback it replaces has finished.
    int RegisterCallbackFuncAlarmInfo(AlarmMessageCallback function, void* user);
    int RegisterCallbackFuncDisDevc(DisconnectCallback function, void* user);
    int RegistrCallbackFuncSubDisConnect(SubDisconnectCallback function, void* user);
    // Gives the SDK this object's message callback again (start-up gives it
    // once): the SDK's result, 1 when taken. The registered alarm callback
    // stays as it is.
    int InitALARMcallback();

    int SearchDevice(Tarn_LanDeviceInfo* results, int capacity, int* count, unsigned long waitMs) override;
    int SearchDevice_V2(
        Tarn_LanDeviceInfo* results, int capacity, int* count, unsigned long waitMs, int mode) override;
    int ModifyIPWithoutLogin(const tagTarn_AddrConfig* request) override;
    // VeskRecords.cpp: record queries, playback and download.
    void SetQueryCallBack(RecordQueryCallback callback) override;
    int QueryRecrodFile(TQ_QUERY_RECORD condition, RecordQueryCallback callback, void* context) override;
    int QueryRecordFile(TQ_QUERY_RECORD condition, void* context) override;
    long PlaybackByRecordFile(long login, int channel, TQ_RECORD_INFO* record, RecordPosCallback onPos,
        RecordDataCallback onData, void* user, void* window) override;
    long DownLoadByRecordFile(long login, int channel, TQ_RECORD_INFO* record, const char* path,
        RecordPosCallback onPos, void* user) override;
    long PlaybackByTime(long login, int channel, long begin, long end, RecordPosCallback onPos,
        RecordDataCallback onData, void* user, int stream, void* window) override;
    long DownloadByTime(long login, int channel, long begin, long end, char* nameOut, const char* path,
        RecordPosCallback onPos, RecordDataCallback unused, void* user) override;
    int PausePlayback(long handle, long, long, bool pause) override;
    int SeekPlayBack(long handle, long seconds, long bytes, long, long) override;
    int Fast(long handle, int channel, int level) override;
    int Slow(long handle, int channel, int level) override;
    int StopPlayback(long handle, long, long) override;
    int StopDownLoad(long handle, long, long) override;
    long GetPlayBackPos(long handle) override;

    // Writes the current language's number to the device (setting 164).
    void ChangeLanguage(long login);
    // Reads the device's abilities after a login into `out`; false when the
    // ability text cannot be read or parsed.
    bool DealWithFunction(long login, Tarn_DeviceInfo* out);

    // Whether the SDK started.
    bool started() const { return m_started; }

private:
    template <typename T> friend class tarn::SingletonSlot;

    CVeskConnect();
    ~CVeskConnect() override;

    // Reads the server settings, starts the SDK and registers the
    // trampolines; true when KOSTRA_Init succeeded.
    bool InitQuendo();

    // Trampolines given to the SDK with this object as user pointer.
    static void disconnectTrampoline(int64_t login, const char* address, int port, void* user);
    static void subDisconnectTrampoline(int64_t login, int type, int64_t channel, void* user);
    static int messageTrampoline(
        int64_t login, char* buffer, unsigned long length, void* user, int type, void* extra);
    static void realDataTrampoline(
        int64_t realHandle, unsigned long dataType, unsigned char* data, unsigned long length, void* user);
    static void p2pStateTrampoline(const char* serial, int state, void* user);

    // One registered callback with its user pointer, both replaced together
    // under the callback lock.
    template <typename F> struct Registered {
        F function = nullptr;
        void* user = nullptr;
    };

    // Held around every logout and stream stop, so a stop never runs beside a logout.
    std::mutex m_loginMutex;

    // Held while a registered callback runs, so that a registration returns
    // only when the function it replaces has finished.
    mutable std::mutex m_callbackMutex;
    Registered<AlarmMessageCallback> m_alarm;
    Registered<DisconnectCallback> m_disconnect;
    Registered<SubDisconnectCallback> m_subDisconnect;
    Registered<P2PStateCallback> m_p2pState;

    mutable std::mutex m_languageMutex;
    QByteArray m_language;

    // The LAN search and the address change, each under its own lock.
    CLanDeviceSearch m_lan;

    bool m_started = false;
    void* m_parser = nullptr; // the stream parser, created when the SDK started

    tarn::connection::RecordQueries& records();
    std::once_flag m_recordsOnce;
    std::unique_ptr<tarn::connection::RecordQueries> m_records;
};

namespace tarn::connection {

// Appends `text` unchanged (no time stamp, no line end) to the connection log
// "VeskConnectDeviceLog.txt" in the application folder; nothing when the file
// cannot be opened. Any thread.
void write_log(const QString& text);

} // namespace tarn::connection
