#pragma once

#include "api/TarnDevice.h"
#include "connection/RecordCallbacks.h"

#include <cstdint>
#include <map>
#include <mutex>

struct Tarn_LanDeviceInfo;
struct tagTarn_AddrConfig;

// Receiver of one live stream's frames: called on the SDK's callback thread
// with (stream handle, data type, data, length, user).
struct __Real_Func {
    using Callback = void (*)(
        long realHandle, unsigned long dataType, unsigned char* data, unsigned long length, void* user);
    Callback callback = nullptr;
    void* user = nullptr;
};

// The parameters of a PTZ command: three values whose meaning the command
// gives, and the stop flag (1 ends the movement).
struct PtzCmdParams {
    std::int64_t p1 = 0;
    std::int64_t p2 = 0;
    std::int64_t p3 = 0;
    std::uint8_t stop = 0;
};

// The device callbacks a caller may register (RegisterAllCallback).
enum CALLBACK_TYPE : int {
    CALLBACK_ALARM_MESSAGE = 0,     // AlarmMessageCallback
    CALLBACK_DEVICE_DISCONNECT = 1, // DisconnectCallback
    CALLBACK_SUB_DISCONNECT = 2,    // SubDisconnectCallback
};

// (login, alarm code, vendor (always 0), the device's alarm record, its length, user)
using AlarmMessageCallback
    = void (*)(long login, long alarmCode, int vendor, unsigned char* data, unsigned long length, void* user);
// (kind (always 0), login, user)
using DisconnectCallback = void (*)(int kind, long login, void* user);
// (login, type (always 1), channel, user)
using SubDisconnectCallback = void (*)(long login, int type, long channel, void* user);
// (cloud serial, state: 1 online, else offline, user)
using P2PStateCallback = void (*)(const char* serial, int state, void* user);
// The device's audio of a talk: (talk handle, data, length, data type, user),
// one audio frame of the framed stream per call, on the SDK's callback thread.
using TalkDataCallback = void (*)(long talkHandle, char* data, unsigned long length, char type, void* user);

struct tagTarn_LogQuery;

// Room for the name of a download by time's file, suffix and terminator included.
inline constexpr std::size_t kDownloadNameBytes = 64;

// All traffic of the library with devices goes through this interface. There
// is one object per process for the vendors the device SDK serves; callers
// never keep it but ask the factory again at every call site and skip the
// call when it answers null.
//
// Results: operations that translate return 1 or a negative client error
// code (TarnErrors.h); those named "SDK result" return the SDK's value.
class ISocketInterFace {
public:
    virtual ~ISocketInterFace() = default;

    // The connection object for a device of this type and vendor: the one
    // SDK connection for vendors 0, 8, 9 and 10 (created, and the SDK
    // started, on the first call), null for any other vendor. Any thread.
    static ISocketInterFace* CreateObject(tagTarn_DeviceType type, tagTarn_DeviceVendor vendor);
    // Destroys the SDK connection for vendors 0, 8, 9 and 10 (logging every
    // device out); nothing for others. Only after every user has stopped.
    static void DeleteObject(tagTarn_DeviceType type, tagTarn_DeviceVendor vendor);

    // ----- Login (blocking up to the connect time-outs) -----

    // Logs in with a copy of the stored record and writes what the login
    // found out into `out` (LastError 1 or the error, LoginFlag, DeviceType,
    // channel counts, CloudID, SocketKind, LoginReply, the capability fields,
    // the status block text). Returns the login handle (> 0) or a negative
    // client error: -7 for a refused user name, -3 for a host name that does
    // not resolve, -25 for an impossible channel count or unreadable abilities.
    virtual long ConnectDevice(Tarn_DeviceInfo device, Tarn_DeviceInfo* out) = 0;
    // A reduced login by cloud serial (login type 2 only; -1 for others): no
    // channel check, abilities or language. Handle or negative client error.
    virtual long AlarmCloudConnectDevice(Tarn_DeviceInfo device, Tarn_DeviceInfo* out) = 0;
    // Logs out; 1 when the SDK did (also for a lost link and handle 0), else 0.
    virtual int DisconnectDevice(long login) = 0;

    // ----- Live stream -----

    // Opens a live stream and routes its frames to `callback` before the
    // first can arrive. Returns the stream handle; below 1 is a failure, with
    // the SDK error in *error when given. Blocks up to 5 s.
    virtual long ConnectChanel(long login, long channel, int stream, void* window, int* error,
        __Real_Func::Callback callback, void* user)
        = 0;
    // How the stream reaches its device (SDK value).
    virtual long GetConnectType(long unused, long realHandle, int kind) = 0;
    // Stops the stream; no frame reaches its receiver afterwards. 1 or 0.
    virtual int DisconnectChannel(long realHandle, long, long, int) = 0;
    // SDK result.
    virtual long MakeKeyFrame(long login, int channel, int stream) = 0;

    // ----- Configuration by command number (blocking up to the command's wait) -----

    // Reads one setting into `buffer`; `returned` gets its length. With `raw`
    // the SDK's value, else 1 or a negative client error. Commands 65534,
    // 65535 and 65536 instead have a recorder search the cameras on its
    // network (kinds 1, 7 and 2; up to 10, 30 and 30 s): `buffer` receives
    // KOSTRA_NET_COMMON records of what it found, `returned` stays 0, and the
    // result is 1 whatever was found (raw: the search's 1 or 0).
    virtual long GetDevConfig(long login, long unused, long command, int channel, char* buffer,
        unsigned long size, unsigned long& returned, int raw)
        = 0;
    // The devices of this family answer neither of these two requests: both
    // give 0 and leave the buffers as they are.
    virtual long GetDevinfo(
        long login, long, long, int, char* buffer, char*, unsigned long size, unsigned long& returned, int)
        = 0;
    virtual long QuerySystemInfo(
        long login, long, long, int, char* buffer, unsigned long size, unsigned long& returned)
        = 0;
    // Writes one setting; as GetDevConfig.
    virtual int SetDevConfig(
        long login, long unused, long command, int channel, char* buffer, unsigned long size, int raw)
        = 0;

    // ----- Device operations -----

    // Sets the device clock to this machine's time (local time for a device
    // in the same zone, else universal time with the device's daylight
    // saving). 1 when every read and the write succeeded, else 0.
    virtual long SynDeviceTime(long login) = 0;
    // Subscribes to (1 or 0) or ends (SDK result) the device's alarms.
    virtual long SetAlarmEnable(long login, bool enable) = 0;
    // Asks for the online state of the ";"-joined cloud serials; `callback`
    // later gets each serial once. SDK result.
    virtual long QueryP2PDevState(const char* serials, P2PStateCallback callback, void* user) = 0;
    // SDK results; each blocks up to 4 s.
    virtual long RebootDevice(long login) = 0;
    virtual long ClearDevLog(long login) = 0;
    // Reads one page of the device's log (a tagTarn_DeviceLogPage) into `out`,
    // which holds at least its 20484 bytes; `returned` (may be null) gets the
    // bytes filled. 1, or a negative client error (never 1 for a failure the
    // SDK gave no code). Blocks up to 4 s.
    virtual long QueryDeviceLogInfo(
        long login, const tagTarn_LogQuery* condition, char* out, unsigned long size, unsigned long* returned)
        = 0;

    // Whether the camera behind a recorder's channel reports the flag
    // [section][key] among its functions ("OtherFunction",
    // "SupportGunBallTwoSensorCamera"): 1, or 0 also when it cannot be read.
    // Blocks up to 5 s.
    virtual int GetBypassSystemFunctionEn(long login, int channel, const char* section, const char* key) = 0;
    // How a multi-lens camera splits the picture of this stream for zooming:
    // the zoom range (min, max) and the step between its lenses (div); 1, 8
    // and 3 where the camera tells none. The SDK result of the focal-length
    // read. Blocks up to 10 s.
    virtual long GetMultilensSplitParam(
        long login, int channel, int stream, float& min, float& max, float& div)
        = 0;

    // ----- Talk -----

    // Starts a talk with the device itself; the device's audio reaches
    // `callback` from then on. The talk handle, or 0. Blocks up to 5 s.
    virtual long StartTalk(long login, char* unused, TalkDataCallback callback, void* user) = 0;
    // The same with the camera on a recorder's channel (-1: every camera).
    virtual long StartTalkIpc(long login, int channel, char* unused, TalkDataCallback callback, void* user)
        = 0;
    // Ends a talk; no audio of it reaches its callback once this has
    // returned. SDK result: 1 (also for a talk already ended), or 0.
    virtual long StopTalk(long talkHandle, long unused) = 0;
    // Sends one audio frame without waiting; 1 or 0.
    virtual long SendTalkData(long talkHandle, char* data, unsigned long length) = 0;
    // A PTZ command of a channel: commands 0 to 13 (directions, zoom,
    // focus, iris) send the stop flag and p1 as the speed; 31 an absolute
    // position; any other command the three values and the stop flag. The
    // last three arguments are not used. SDK result (1 or 0); blocks up to 2 s.
    virtual long PtzCmdCtrl(long login, long channel, int command, const PtzCmdParams* params, char* buffer,
        unsigned long length, bool flag)
        = 0;

    // ----- Settings of the connection -----

    // The client language pushed to each device at its login (local 8-bit name).
    virtual void setCurLanguage(const char* name) = 0;
    // Registers (null: switches off) one of the callbacks of CALLBACK_TYPE.
    // Register before devices log in; a callback may run until it is replaced.
    virtual void RegisterAllCallback(CALLBACK_TYPE kind, void* function, void* user) = 0;

    // ----- LAN search and address change without login (blocking) -----

    // The device SDK's own search into `results` (room for `capacity`);
    // `count` gets the number written. 1 when it found something, else 0.
    virtual int SearchDevice(Tarn_LanDeviceInfo* results, int capacity, int* count, unsigned long waitMs) = 0;
    // Mode 1 the device SDK's search, any other the LAN protocol's; blocks
    // for `waitMs`. 1 and the number written (never above `capacity`), or 0
    // and a count of 0. One search at a time: a second call waits.
    virtual int SearchDevice_V2(
        Tarn_LanDeviceInfo* results, int capacity, int* count, unsigned long waitMs, int mode)
        = 0;
    // Sends the request's new settings to the device named by its MAC and
    // waits up to 10 s: 1 taken, -7 refused account, -4 no answer, -1 any
    // other answer or a null request, another negative client code.
    virtual int ModifyIPWithoutLogin(const tagTarn_AddrConfig* request) = 0;
    // ----- Recordings -----

    // The callback of QueryRecordFile (and of QueryRecrodFile until it sets its own).
    virtual void SetQueryCallBack(RecordQueryCallback callback) = 0;
    // Searches on a thread of the connection's ring of 64 and returns 0 at
    // once. The callback hears every page and then exactly one end (0 nothing
    // found, -2, or a failure: -1 also when the ring thread is still busy
    // with an earlier search).
    virtual int QueryRecrodFile(TQ_QUERY_RECORD condition, RecordQueryCallback callback, void* context) = 0;
    // The same search on the caller's thread with the stored callback; 0
    // once every page and the end were reported.
    virtual int QueryRecordFile(TQ_QUERY_RECORD condition, void* context) = 0;
    // Plays a device file (its FilePath, Channel, times and size); `window`
    // is not used. The play handle, or 0. Blocks up to 5 s.
    virtual long PlaybackByRecordFile(long login, int channel, TQ_RECORD_INFO* record,
        RecordPosCallback onPos, RecordDataCallback onData, void* user, void* window)
        = 0;
    // Downloads a device file to `path` (complete under that name only at
    // its last progress report). The download handle, or 0.
    virtual long DownLoadByRecordFile(long login, int channel, TQ_RECORD_INFO* record, const char* path,
        RecordPosCallback onPos, void* user)
        = 0;
    // Plays a channel's span; `window` is not used. The play handle, or 0.
    virtual long PlaybackByTime(long login, int channel, long begin, long end, RecordPosCallback onPos,
        RecordDataCallback onData, void* user, int stream, void* window)
        = 0;
    // Downloads a channel's span into the folder `path`; the name of the file
    // (channel and times, with a suffix when another file had them) goes to
    // `nameOut`, which holds kDownloadNameBytes bytes, terminated. The download
    // handle, or 0.
    virtual long DownloadByTime(long login, int channel, long begin, long end, char* nameOut,
        const char* path, RecordPosCallback onPos, RecordDataCallback unused, void* user)
        = 0;
    // Controls of a playback at the device: 1 or 0. Each blocks up to 5 s.
    virtual int PausePlayback(long handle, long, long, bool pause) = 0;
    // Goes on from `seconds` into what is played (`bytes` is not used).
    virtual int SeekPlayBack(long handle, long seconds, long bytes, long, long) = 0;
    // Speed steps of two away from normal (level 0).
    virtual int Fast(long handle, int channel, int level) = 0;
    virtual int Slow(long handle, int channel, int level) = 0;
    // Ends a playback or download; no callback of it runs once it returns
    // (unless called from one). 0 without an SDK call for handle 0.
    virtual int StopPlayback(long handle, long, long) = 0;
    virtual int StopDownLoad(long handle, long, long) = 0;
    // 0: positions come from the decode channel.
    virtual long GetPlayBackPos(long handle) = 0;

    // ----- Receivers of live streams -----

    // Inserts or replaces the receiver of a stream handle; 0.
    int AddRealFuncByHandle(long handle, __Real_Func receiver);
    // Copies the receiver out; 0, or -1 when the handle has none.
    int FindRealFuncByHandle(long handle, __Real_Func& receiver);
    // Removes it; 0, or -1 when the handle had none.
    int DelRealFuncByHandle(long handle);

private:
    std::map<long, __Real_Func> m_realFuncs;
    std::mutex m_realFuncsMutex;
};

// Whether the device SDK serves devices of this vendor.
bool isSdkVendor(int vendor);
