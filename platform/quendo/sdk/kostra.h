/*
 * kostra.h: the device network SDK.
 *
 * One process talks to many devices through this plain C interface: it logs
 * in over TCP, keeps each login alive, notices lost links, receives device
 * alarms and reads or writes device settings. The wire protocol is described
 * in docs/device-protocol.md.
 *
 * Contract
 * - Start: KOSTRA_Init before any other call, KOSTRA_Cleanup at the end. After
 *   KOSTRA_Cleanup every call fails with KOSTRA_ERR_NOT_INITIALIZED until the
 *   next KOSTRA_Init.
 * - Results. Calls that make a handle return a value above 0, or 0 on failure.
 *   Calls used as a yes/no return exactly 1 or 0. Configuration calls return
 *   exactly 1 or a negative KOSTRA_ERR_* code, never 0. Every failure also sets
 *   the calling thread's last error (KOSTRA_GetLastError); a success sets it to
 *   0. The codes are those of enum KostraError below.
 * - Handles. Login handles lie in 1..32767 and are not handed out again until
 *   the counter has gone round, so a stale handle does not name a new login
 *   soon. Stream handles follow the same rule. A handle stays valid after its
 *   link was lost, until it is stopped (KOSTRA_Logout, KOSTRA_StopRealPlay).
 * - Threads. The SDK runs one network thread for all links and one callback
 *   thread; no thread is made per login or per device. Every callback runs on
 *   the callback thread, one at a time, in the order the events arrived. A
 *   callback may call any function of this header except KOSTRA_Cleanup;
 *   blocking calls made from a callback delay the callbacks behind it.
 * - Stop calls (KOSTRA_Logout, KOSTRA_CloseAlarmChan, KOSTRA_StopRealPlay,
 *   KOSTRA_DelRealDataCallBack, and setting a callback to NULL) accept stale or
 *   unknown handles, and return only when no callback of what they stop is
 *   running (unless they are called from that callback itself); after they
 *   return, no such callback starts.
 * - Blocking. Calls that talk to a device block the caller up to the wait they
 *   are given (logins: the connect time of KOSTRA_SetConnectTime per try).
 *   KOSTRA_Cleanup cuts every wait short.
 * - Passwords never travel in the clear: the device sends a random challenge
 *   and the SDK answers with a keyed hash of it. The SDK never logs them.
 * - Texts are NUL-terminated UTF-8; text fields of records are filled with at
 *   most their size minus one bytes and always terminated.
 */
#ifndef KOSTRA_H
#define KOSTRA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KOSTRA_API __attribute__((visibility("default")))

typedef int KOSTRA_BOOL;

/* Result codes of the SDK (the last error of a thread). */
enum KostraError {
    KOSTRA_OK = 0,
    KOSTRA_ERR_NOT_SUPPORTED = -10000,   /* the device does not offer the operation */
    KOSTRA_ERR_NOT_INITIALIZED = -10001, /* no KOSTRA_Init, or KOSTRA_Cleanup ran meanwhile */
    KOSTRA_ERR_BAD_ARGUMENT = -10002,    /* a NULL pointer, a bad address, a buffer too small */
    KOSTRA_ERR_CONNECT = -10005,         /* the device could not be reached (refused, timed out) */
    KOSTRA_ERR_PROTOCOL = -11200,        /* the peer sent something that is not this protocol */
    KOSTRA_ERR_TOO_MANY = -11201,        /* the device takes no further login or stream */
    KOSTRA_ERR_PASSWORD = -11301,        /* wrong password */
    KOSTRA_ERR_NO_USER = -11302,         /* no such user on the device */
    KOSTRA_ERR_OFFLINE = -11306,         /* the cloud serial is not online at the server */
    KOSTRA_ERR_NOT_LOGGED_IN = -11307,   /* no login with that handle, or its link was lost */
    KOSTRA_ERR_NO_ANSWER = -12001        /* the device took longer than the wait to answer */
};

/* Callbacks. Each gets back the user pointer it was registered with. */
typedef void (*KOSTRA_DisconnectCallback)(int64_t login, const char* address, int port, void* user);
typedef void (*KOSTRA_SubDisconnectCallback)(int64_t login, int type, int64_t channel, void* user);
typedef KOSTRA_BOOL (*KOSTRA_MessageCallback)(
    int64_t login, char* buffer, unsigned long length, void* user, int type, void* extra);
typedef void (*KOSTRA_RealDataCallback)(
    int64_t realHandle, unsigned long dataType, unsigned char* data, unsigned long length, void* user);
typedef void (*KOSTRA_P2PStateCallback)(const char* serial, int state, void* user);

/* Message types of KOSTRA_MessageCallback. */
enum KostraMessageType {
    KOSTRA_MSG_ALARM = 1 /* buffer: one KOSTRA_ALARM_INFO */
};

/* States of KOSTRA_P2PStateCallback. */
enum KostraP2PState { KOSTRA_P2P_OFFLINE = 0, KOSTRA_P2P_ONLINE = 1 };

/* Socket modes of the login calls. */
enum KostraSocketMode {
    KOSTRA_SOCKET_TCP = 0,      /* address is a dotted IPv4 address */
    KOSTRA_SOCKET_CLOUD = 2,    /* address is a cloud serial, resolved by the P2P server */
    KOSTRA_SOCKET_CLOUD_ALT = 6 /* the same, for the second cloud kind */
};

/* Login kinds of KOSTRA_LoginEx and KOSTRA_LoginEx_V2. */
enum KostraLoginKind {
    KOSTRA_LOGIN_NORMAL = 0,
    KOSTRA_LOGIN_TOKEN = 8,       /* user holds a cloud token; devices without cloud accounts refuse it */
    KOSTRA_LOGIN_ALARM_ONLY = 102 /* a login that only takes alarms (treated as a normal login) */
};

/* KOSTRA_UserData types. */
enum KostraUserDataType {
    KOSTRA_USERDATA_P2P_SERVER = 0 /* data: "ADDRESS" or "ADDRESS:PORT" of the P2P server */
};

/* Default port of a device and of the P2P server. */
#define KOSTRA_DEFAULT_PORT 34567

/* Actions of KOSTRA_ControlDVR. */
enum KostraControl { KOSTRA_CONTROL_REBOOT = 0, KOSTRA_CONTROL_CLEAR_LOG = 1 };

/* What a login learns about the device (832 bytes). */
typedef struct KOSTRA_DEVICEINFO {
    char sSoftwareVersion[64]; /* 0 */
    char sHardwareVersion[64]; /* 64 */
    char sMacAddress[64];      /* 128 */
    char sBuildTime[32];       /* 192 */
    char sSerialNumber[64];    /* 224 */
    int32_t nAnalogChannels;   /* 288 */
    int32_t nTalkInChannels;   /* 292 */
    int32_t nAlarmInPorts;     /* 296 */
    int32_t nAlarmOutPorts;    /* 300 */
    int32_t nTalkOutChannels;  /* 304 */
    int32_t nExtraChannels;    /* 308 */
    int32_t nAudioInChannels;  /* 312 */
    int32_t nCombineSwitch;    /* 316 */
    int32_t nDecodeChannels;   /* 320 */
    int32_t nDigitalChannels;  /* 324 */
    int32_t nVideoStandard;    /* 328: 0 PAL, 1 NTSC */
    int32_t nDeviceType;       /* 332: 0 recorder, 2 camera */
    char sProductModel[64];    /* 336 */
    int32_t nReserved[11];     /* 400 */
    char sCloudError[384];     /* 444: why a cloud login failed, else empty */
    int32_t nRequestWord;      /* 828: set by the caller before a login, passed to the device */
} KOSTRA_DEVICEINFO;

/* Device types of KOSTRA_DEVICEINFO.nDeviceType. */
enum KostraDeviceType { KOSTRA_DEVICE_RECORDER = 0, KOSTRA_DEVICE_CAMERA = 2 };

/* A broken-down device clock (32 bytes). */
typedef struct SDK_SYSTEM_TIME {
    int32_t year;   /* e.g. 2024 */
    int32_t month;  /* 1..12 */
    int32_t day;    /* 1..31 */
    int32_t wday;   /* 0 = Sunday .. 6 */
    int32_t hour;   /* 0..23 */
    int32_t minute; /* 0..59 */
    int32_t second; /* 0..59 */
    int32_t isdst;  /* daylight-saving flag */
} SDK_SYSTEM_TIME;

/* A broken-down time without weekday (24 bytes). */
typedef struct KOSTRA_TIME {
    int32_t dwYear;
    int32_t dwMonth;
    int32_t dwDay;
    int32_t dwHour;
    int32_t dwMinute;
    int32_t dwSecond;
} KOSTRA_TIME;

/* One device alarm, the buffer of message type KOSTRA_MSG_ALARM (40 bytes). */
typedef struct KOSTRA_ALARM_INFO {
    int32_t nChannel; /* 0 */
    int32_t nEvent;   /* 4: event number, e.g. 4 motion, 5 video loss */
    int32_t nStatus;  /* 8: the alarm's state, e.g. 1 start, 0 stop */
    int32_t nYear;    /* 12: device clock when it was raised */
    int32_t nMonth;   /* 16 */
    int32_t nDay;     /* 20 */
    int32_t nWeekday; /* 24 */
    int32_t nHour;    /* 28 */
    int32_t nMinute;  /* 32 */
    int32_t nSecond;  /* 36 */
} KOSTRA_ALARM_INFO;

/* A live stream to open (24 bytes). */
typedef struct KOSTRA_CLIENTINFO {
    int32_t nChannel; /* 0-based */
    int32_t nStream;  /* 0 main, 1 sub */
    int64_t reserved[2];
} KOSTRA_CLIENTINFO;

/* Data types of KOSTRA_RealDataCallback. */
enum KostraDataType {
    KOSTRA_DATA_FRAME = 0 /* one whole frame of the framed stream format, header included */
};

/* Size of the application-identity record of KOSTRA_InitAppInfo. */
#define KOSTRA_APP_INFO_SIZE 196

/* ---- Start-up ---------------------------------------------------------- */

/* Starts the SDK's threads and registers the callback for lost logins: it
 * runs once per lost login (never for a logout) with the login handle and the
 * device's address and port. A link that falls silent counts as lost within
 * 10 s. Returns 1; a second call only replaces the callback. */
KOSTRA_API KOSTRA_BOOL KOSTRA_Init(KOSTRA_DisconnectCallback onDisconnect, void* user);

/* Logs every login out (no disconnect callback), cuts short every blocking
 * call, and joins the SDK's threads. Called from a callback it does nothing. */
KOSTRA_API void KOSTRA_Cleanup(void);

/* The last error of the calling thread (a KOSTRA_ERR_* code, 0 after a success). */
KOSTRA_API int KOSTRA_GetLastError(void);

/* Wait per try and number of tries of the login calls. Defaults: 5000 ms, 1.
 * Waits are bounded to 100..60000 ms, tries to 1..10. */
KOSTRA_API void KOSTRA_SetConnectTime(long waitMs, long tries);

/* Type KOSTRA_USERDATA_P2P_SERVER: data names the server that resolves cloud
 * serials; length is its length, or 0 for a NUL-terminated text of at most 63
 * bytes. Returns 1, or 0 for another type or a bad text. */
KOSTRA_API long KOSTRA_UserData(int type, const char* data, int length);

/* With 1, cloud serials are not resolved: cloud logins fail with
 * KOSTRA_ERR_NOT_SUPPORTED and KOSTRA_QueryP2PState answers every serial offline. */
KOSTRA_API void KOSTRA_SkipP2P(int skip);

/* Stored for the device's media; the password exchange is protected whatever it says. */
KOSTRA_API void KOSTRA_Encrypt(int encrypt);

/* Keeps a copy of the application's identity record (KOSTRA_APP_INFO_SIZE
 * bytes) for cloud accounts; the P2P questions of this version do not send
 * it. Returns 1, or 0 for NULL. */
KOSTRA_API int KOSTRA_InitAppInfo(const void* info);

/* Device messages (alarms) of every login whose alarm channel is set up. The
 * callback's result is ignored. NULL switches it off. */
KOSTRA_API KOSTRA_BOOL KOSTRA_SetDVRMessCallBack(KOSTRA_MessageCallback onMessage, void* user);

/* Lost sub-connections of a login. The devices served so far have none, so
 * the callback is stored and not called. NULL switches it off. */
KOSTRA_API KOSTRA_BOOL KOSTRA_SetSubDisconnectCallBack(KOSTRA_SubDisconnectCallback onLost, void* user);

/* ---- Login ------------------------------------------------------------- */

/* Logs into a device: address is a dotted IPv4 address with its TCP port
 * (socket mode KOSTRA_SOCKET_TCP), or a cloud serial (KOSTRA_SOCKET_CLOUD,
 * KOSTRA_SOCKET_CLOUD_ALT; the port is ignored) that the P2P server resolves.
 * Fills info (its nRequestWord is sent to the device) and returns the login
 * handle; or returns 0, with the SDK error in *error (may be NULL) and as the
 * thread's last error: KOSTRA_ERR_PASSWORD, KOSTRA_ERR_NO_USER, KOSTRA_ERR_CONNECT,
 * KOSTRA_ERR_OFFLINE, KOSTRA_ERR_PROTOCOL, KOSTRA_ERR_NO_ANSWER,
 * KOSTRA_ERR_BAD_ARGUMENT, KOSTRA_ERR_NOT_SUPPORTED, KOSTRA_ERR_TOO_MANY.
 * A refused password is not tried again. Blocks up to the connect time per
 * try. A device takes several logins at once; each has its own handle. */
KOSTRA_API int64_t KOSTRA_Login(const char* address, int port, const char* user, const char* password,
    KOSTRA_DEVICEINFO* info, int* error, int socketMode);

/* KOSTRA_Login over TCP with a login kind (enum KostraLoginKind). */
KOSTRA_API int64_t KOSTRA_LoginEx(const char* address, int port, const char* user, const char* password,
    KOSTRA_DEVICEINFO* info, int kind, int* error);

/* KOSTRA_Login with a login kind. */
KOSTRA_API int64_t KOSTRA_LoginEx_V2(const char* address, int port, const char* user, const char* password,
    KOSTRA_DEVICEINFO* info, int kind, int* error, int socketMode);

/* Ends a login: its alarm channel, streams and link. Returns 1, also for a
 * login whose link was lost and for handle 0; 0 (KOSTRA_ERR_NOT_LOGGED_IN)
 * for a handle that names no login. Never calls the disconnect callback.
 * Does not wait for the device. */
KOSTRA_API KOSTRA_BOOL KOSTRA_Logout(int64_t login);

/* ---- Alarms ------------------------------------------------------------ */

/* Asks the device for its alarms; they reach KOSTRA_SetDVRMessCallBack's
 * callback as KOSTRA_MSG_ALARM in the order the device raised them. Returns 1
 * or 0. Blocks up to 5000 ms. */
KOSTRA_API KOSTRA_BOOL KOSTRA_SetupAlarmChan(int64_t login);

/* Stops the alarms of a login. Returns 1, or 0 for a handle that names no login. */
KOSTRA_API KOSTRA_BOOL KOSTRA_CloseAlarmChan(int64_t login);

/* ---- Device settings and control --------------------------------------- */

/* Reads the device's binary setting `command` of a channel (-1: the device)
 * into buffer (size bytes); *returned (may be NULL) gets its length. Returns 1,
 * or a negative code: KOSTRA_ERR_NOT_SUPPORTED for a setting the device does
 * not have, KOSTRA_ERR_BAD_ARGUMENT when it does not fit. Blocks up to waitMs. */
KOSTRA_API int KOSTRA_GetDevConfig(int64_t login, unsigned long command, int channel, char* buffer,
    unsigned long size, unsigned long* returned, int waitMs);

/* Writes the device's binary setting `command` of a channel. Returns 1 or a
 * negative code. Blocks up to waitMs. At most 1 MiB. */
KOSTRA_API int KOSTRA_SetDevConfig(
    int64_t login, unsigned long command, int channel, const char* buffer, unsigned long size, int waitMs);

/* Reads the device's JSON document `name` as the text {"Name": name, "Ret":
 * 100, name: {...}} into reply (size bytes, NUL-terminated); *returned gets
 * its length. Returns 1 or a negative code (KOSTRA_ERR_BAD_ARGUMENT when it
 * does not fit). Blocks up to waitMs. */
KOSTRA_API int KOSTRA_GetDevConfig_JsonV2(int64_t login, const char* name, int command, int channel,
    char* reply, int size, int* returned, int waitMs);

/* Stores the JSON document `name` of a channel: `text` (`length` bytes) is
 * the document's object. Returns 1 or a negative code (KOSTRA_ERR_BAD_ARGUMENT
 * for a missing name or text, or more than 1 MiB). Blocks up to waitMs. */
KOSTRA_API int KOSTRA_SetDevConfig_JsonV2(
    int64_t login, const char* name, int command, int channel, const char* text, int length, int waitMs);

/* Reads the intelligent-analysis information that the 8-byte `query`
 * selects into buffer (size bytes); *returned (may be NULL) gets its length.
 * Returns 1 or a negative code. Blocks up to waitMs. */
KOSTRA_API int KOSTRA_GetIntellInfo(
    int64_t login, const void* query, char* buffer, unsigned long size, unsigned long* returned, int waitMs);

/* The same for a channel ability document. */
KOSTRA_API int KOSTRA_GetChannelAbility_Json(
    int64_t login, const char* name, int channel, char* reply, int size, int* returned, int waitMs);

/* Sets the device clock to the given local time. Returns 1 or 0. */
KOSTRA_API KOSTRA_BOOL KOSTRA_SetSystemDateTime(int64_t login, const SDK_SYSTEM_TIME* time);

/* Runs an action of enum KostraControl. A rebooting device closes its links,
 * so the disconnect callback follows. Returns 1 or 0. Blocks up to waitMs. */
KOSTRA_API KOSTRA_BOOL KOSTRA_ControlDVR(int64_t login, int action, int waitMs);

/* ---- Live stream ------------------------------------------------------- */

/* Opens a live stream of a channel (client->nChannel from 0, nStream 0 main
 * or 1 sub). The device sends nothing until KOSTRA_SetRealDataCallBack.
 * Returns the stream handle, or 0 (KOSTRA_ERR_BAD_ARGUMENT for a channel or
 * stream the device does not have). Blocks up to 5000 ms. */
KOSTRA_API int64_t KOSTRA_RealPlay(int64_t login, const KOSTRA_CLIENTINFO* client);

/* Sets the receiver of the stream's frames and, the first time, starts the
 * stream: it begins at once with a key frame, then follows the device's pace.
 * Each call gets one whole frame (KOSTRA_DATA_FRAME). A receiver that falls
 * more than 32 MiB behind loses frames up to the next key frame. NULL removes
 * the receiver. Returns 1 or 0. */
KOSTRA_API KOSTRA_BOOL KOSTRA_SetRealDataCallBack(
    int64_t realHandle, KOSTRA_RealDataCallback onData, void* user);

/* Removes the receiver; the stream stays open. Returns 1, or 0 for a handle
 * that names no stream. */
KOSTRA_API KOSTRA_BOOL KOSTRA_DelRealDataCallBack(int64_t realHandle);

/* Closes the stream. Returns 1, or 0 for a handle that names no stream.
 * KOSTRA_Logout closes the streams of its login. */
KOSTRA_API KOSTRA_BOOL KOSTRA_StopRealPlay(int64_t realHandle);

/* How a stream reaches its device. */
enum KostraConnectType {
    KOSTRA_CONNECT_DIRECT = 0 /* a TCP link to the device; cloud serials too, once resolved */
};

/* The KostraConnectType of a live stream (kind is reserved, pass 0), or
 * KOSTRA_ERR_BAD_ARGUMENT for a handle that names no stream. */
KOSTRA_API int KOSTRA_GetP2PConnectType(int64_t realHandle, int kind);

/* The next frame of the login's open streams of this channel and stream
 * type is a key frame: the device skips ahead to it. Returns 1 or 0. */
KOSTRA_API KOSTRA_BOOL KOSTRA_MakeKeyFrame(int64_t login, int channel, int stream);

/* ---- Cloud ------------------------------------------------------------- */

/* Asks the P2P server whether the ";"-joined cloud serials are online. Every
 * distinct serial of the list is answered exactly once through the callback
 * (KOSTRA_P2P_ONLINE or KOSTRA_P2P_OFFLINE; offline too when the server cannot
 * be reached); an empty list is answered by no call. Blocks up to the connect
 * time. Returns 1, or 0 for a NULL callback or more than 1024 serials. */
KOSTRA_API int KOSTRA_QueryP2PState(const char* serials, KOSTRA_P2PStateCallback onState, void* user);

/* ---- Pan, tilt and zoom ------------------------------------------------- */

/* Commands 0 to 13 (directions, zoom, focus, iris): `speed` is the speed,
 * `stop` 1 ends the movement. Returns 1 or 0 (KOSTRA_ERR_BAD_ARGUMENT for a
 * channel the device does not have). Blocks up to 2000 ms. */
KOSTRA_API KOSTRA_BOOL KOSTRA_PTZControl(int64_t login, int channel, int command, int stop, int speed);

/* Any other command (presets, tours, functions) with three parameters whose
 * meaning the command gives. As KOSTRA_PTZControl. */
KOSTRA_API KOSTRA_BOOL KOSTRA_PTZControlEx(
    int64_t login, int channel, int command, int64_t p1, int64_t p2, int64_t p3, int stop);

/* Command 31, an absolute position: four 32-bit values (three parameters and
 * the stop flag). As KOSTRA_PTZControl. */
typedef struct KOSTRA_PTZ_POSITION {
    int32_t p1;
    int32_t p2;
    int32_t p3;
    int32_t stop;
} KOSTRA_PTZ_POSITION;
#define KOSTRA_PTZ_POSITION_COMMAND 31
KOSTRA_API KOSTRA_BOOL KOSTRA_PTZPostion(int64_t login, int channel, const KOSTRA_PTZ_POSITION* position);

#ifdef __cplusplus
}
#endif

#endif /* KOSTRA_H */
