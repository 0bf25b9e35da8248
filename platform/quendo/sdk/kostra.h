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
 * - Threads. The SDK runs one network thread for all links, one callback
 *   thread and one thread for file transfers and upgrades; no thread is made
 *   per login or per device. Every callback runs on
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
    KOSTRA_ERR_FILE = -10006,            /* a local file could not be read or written */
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

/* ---- Talk -------------------------------------------------------------- */

/* Audio of a talk in both directions is one audio frame of the framed stream
 * format per call (docs/stream-format.md): an 8-byte header naming the codec,
 * then its samples. */
enum KostraTalkDataType { KOSTRA_TALK_AUDIO = 0 };

/* The device's audio of a talk: (talk handle, data, length, KostraTalkDataType, user). */
typedef void (*KOSTRA_TalkDataCallback)(
    int64_t talkHandle, char* data, unsigned long length, char dataType, void* user);

/* Starts a talk with the device itself; its audio reaches onAudio (may be
 * NULL: the audio is dropped) from the first frame on. Returns the talk
 * handle, or 0 (KOSTRA_ERR_NOT_SUPPORTED for a device that does not talk).
 * Blocks up to 5000 ms. A device takes one talk at a time: a talk already
 * running there gives KOSTRA_ERR_TOO_MANY. */
KOSTRA_API int64_t KOSTRA_StartVoiceCom_MR(int64_t login, KOSTRA_TalkDataCallback onAudio, void* user);

/* The same with the camera on a recorder's channel (from 0), or with every
 * camera behind it (-1). KOSTRA_ERR_BAD_ARGUMENT for a channel the device
 * does not have. */
KOSTRA_API int64_t KOSTRA_StartVoiceCom_NVR_IPC(
    int64_t login, int channel, KOSTRA_TalkDataCallback onAudio, void* user);

/* Sends one audio frame (at most 64 KiB) to the device without waiting.
 * Returns 1, or 0 for an empty or oversized frame or a talk that is not
 * running (its link lost included). */
KOSTRA_API KOSTRA_BOOL KOSTRA_VoiceComSendData(int64_t talkHandle, const char* data, long length);

/* Ends a talk; no audio callback of it runs once this has returned. Returns
 * 1, also for a talk that already ended (KOSTRA_Logout ends the talks of its
 * login) or a handle that names none. */
KOSTRA_API KOSTRA_BOOL KOSTRA_StopVoiceCom(int64_t talkHandle);

/* ---- Device log -------------------------------------------------------- */

/* A broken-down device time (32 bytes); wday is not read in a query. */
typedef struct KOSTRA_LOG_TIME {
    int32_t year;
    int32_t month; /* 1..12 */
    int32_t day;
    int32_t wday; /* 0 = Sunday .. 6 */
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t reserved;
} KOSTRA_LOG_TIME;

/* Kinds of log item a query asks for. */
enum KostraLogType {
    KOSTRA_LOG_ALL = 0,
    KOSTRA_LOG_SYSTEM = 1, /* start, reboot, clock, log clearing */
    KOSTRA_LOG_CONFIG = 2, /* settings saved */
    KOSTRA_LOG_ACCOUNT = 6 /* logins and logouts */
};

/* What a log query asks for (72 bytes): items of nType, from the item at
 * nPosition of the device's log on, made between start and end (device
 * time, both included). */
typedef struct KOSTRA_LOG_QUERY {
    uint32_t nType;
    uint32_t nPosition;
    KOSTRA_LOG_TIME start;
    KOSTRA_LOG_TIME end;
} KOSTRA_LOG_QUERY;

/* One item of the device log (160 bytes). */
typedef struct KOSTRA_LOG_ITEM {
    char sType[24]; /* what happened, e.g. "LogIn", "Reboot", "SaveConfig" */
    char sUser[32];
    char sData[68];
    KOSTRA_LOG_TIME time;
    int32_t nPosition; /* its place in the device log; the next query starts after it */
} KOSTRA_LOG_ITEM;

#define KOSTRA_LOG_PAGE_ITEMS 128

/* One page of a log query (20484 bytes). */
typedef struct KOSTRA_LOG_PAGE {
    int32_t nCount; /* items that follow, at most KOSTRA_LOG_PAGE_ITEMS */
    KOSTRA_LOG_ITEM items[KOSTRA_LOG_PAGE_ITEMS];
} KOSTRA_LOG_PAGE;

/* Reads one page of the device log into buffer, a KOSTRA_LOG_PAGE of `size`
 * bytes (at least sizeof(KOSTRA_LOG_PAGE)); *returned (may be NULL) gets the
 * bytes filled. Items come oldest first; a page with fewer than
 * KOSTRA_LOG_PAGE_ITEMS items is the last. Returns 1 or 0. Blocks up to waitMs. */
KOSTRA_API KOSTRA_BOOL KOSTRA_FindDVRLog(int64_t login, const KOSTRA_LOG_QUERY* condition, char* buffer,
    unsigned long size, int waitMs, unsigned long* returned);
/* ---- Recordings -------------------------------------------------------- */

/* Record kinds of KOSTRA_FINDINFO.nFileType; a device answers the kinds it
 * has and nothing for others. */
enum KostraFileType {
    KOSTRA_FILE_ALL = 0,
    KOSTRA_FILE_ALARM = 1,   /* "[A]" in the file name */
    KOSTRA_FILE_MOTION = 2,  /* "[M]" */
    KOSTRA_FILE_REGULAR = 3, /* "[R]" */
    KOSTRA_FILE_MANUAL = 4   /* "[H]" */
};

/* Files a device gives per KOSTRA_FindFile; a search goes on from the end of the last. */
#define KOSTRA_MAX_FILES_PER_FIND 64

/* A file search, or a span played or downloaded by time (168 bytes). */
typedef struct KOSTRA_FINDINFO {
    int32_t nChannel;      /* 0: from 0 */
    int32_t nFileType;     /* 4: enum KostraFileType */
    KOSTRA_TIME startTime; /* 8: local time */
    KOSTRA_TIME endTime;   /* 32 */
    char szFileName[40];   /* 56: KOSTRA_GetFileByTime writes the name of its file here */
    int32_t nStreamType;   /* 96: 0 main, 1 sub */
    char szNameMarker[32]; /* 100: reserved */
    char szExtension[32];  /* 132: reserved */
    int32_t nReserved;     /* 164 */
} KOSTRA_FINDINFO;

/* One recorded file of a device (200 bytes). */
typedef struct KOSTRA_FILE_DATA {
    int32_t ch;                  /* 0 */
    uint32_t size;               /* 4: bytes */
    char sFileName[108];         /* 8: the device's name of the file */
    SDK_SYSTEM_TIME stBeginTime; /* 116: local time */
    SDK_SYSTEM_TIME stEndTime;   /* 148 */
    int32_t nReserved;           /* 180 */
    int64_t nFileNumber;         /* 184: the device's number of the file */
    int32_t nReserved2[2];       /* 192 */
} KOSTRA_FILE_DATA;

/* Progress of a playback or download. A download reports after each piece
 * written, `done` of `total` bytes, and last with done == total once the file
 * is complete under its name. A playback reports once, at its end, with done
 * all ones (the value (unsigned long)-1). Runs on the callback thread. */
typedef void (*KOSTRA_PosCallback)(int64_t handle, unsigned long total, unsigned long done, void* user);

/* One stored picture of a picture search: `data` is one picture frame of the
 * framed stream (docs/stream-format.md: header with its time, then the JPEG);
 * `total` is the number of pictures the search found. */
typedef void (*KOSTRA_PictureCallback)(unsigned char* data, unsigned long length, int total, void* user);

/* Actions of KOSTRA_PlayBackControl. */
enum KostraPlayBackAction {
    KOSTRA_PLAYBACK_PAUSE = 0,
    KOSTRA_PLAYBACK_RESUME = 1,
    KOSTRA_PLAYBACK_SEEK
    = 2, /* value: seconds from the start of what is played; goes on from the key frame at or before */
    KOSTRA_PLAYBACK_FAST = 3, /* value: 0 normal, n: 2^n times as fast (n up to 4) */
    KOSTRA_PLAYBACK_SLOW = 4  /* value: 0 normal, n: 2^n times as slow */
};

/* Picture-search selection (KOSTRA_PIC_CONDITION). */
enum { KOSTRA_PICTURES_STORED = 24, KOSTRA_PICTURES_ANY = 70 };

/* A broken-down time of a picture search (28 bytes). */
typedef struct KOSTRA_PIC_TIME {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t reserved;
    int32_t hour;
    int32_t minute;
    int32_t second;
} KOSTRA_PIC_TIME;

/* A picture search (104 bytes). */
typedef struct KOSTRA_PIC_CONDITION {
    int32_t nChannel;      /* 0 */
    int32_t nKind;         /* 4: KOSTRA_PICTURES_STORED */
    uint16_t nSelect;      /* 8: KOSTRA_PICTURES_ANY */
    uint8_t reserved[30];  /* 10 */
    KOSTRA_PIC_TIME start; /* 40: local time */
    int32_t reserved2;     /* 68 */
    KOSTRA_PIC_TIME end;   /* 72 */
    int32_t reserved3;     /* 100 */
} KOSTRA_PIC_CONDITION;

/* Searches a channel's recorded files that overlap the span: at most
 * KOSTRA_MAX_FILES_PER_FIND and at most bufferBytes / sizeof(KOSTRA_FILE_DATA),
 * ascending by start; a file that ends exactly at the search's start is left
 * out. Writes the number found (0 too) to *count and returns 1; 0 with the
 * last error on failure. Blocks up to waitMs. */
KOSTRA_API int KOSTRA_FindFile(
    int64_t login, KOSTRA_FINDINFO* find, KOSTRA_FILE_DATA* files, int bufferBytes, int* count, int waitMs);

/* Plays a file found by KOSTRA_FindFile (its sFileName names it). The
 * device sends its frames at their pace times the speed, so a receiver need
 * not hold back more than a few; each reaches onData (KOSTRA_DATA_FRAME) on
 * the callback thread. onPos hears the end. Returns the play handle, or 0.
 * Blocks up to 5000 ms. */
KOSTRA_API int64_t KOSTRA_PlayBackByName(int64_t login, const KOSTRA_FILE_DATA* file,
    KOSTRA_PosCallback onPos, KOSTRA_RealDataCallback onData, void* user);

/* Plays a channel's span (channel, times and nStreamType of `span`) from the
 * key frame at or before its start, through the files it covers. */
KOSTRA_API int64_t KOSTRA_PlayBackByTimeEx(int64_t login, const KOSTRA_FINDINFO* span,
    KOSTRA_RealDataCallback onData, void* dataUser, KOSTRA_PosCallback onPos, void* posUser);

/* enum KostraPlayBackAction, at the device. After a seek no frame from
 * before it is delivered. Returns 1 or 0. Blocks up to 5000 ms. */
KOSTRA_API KOSTRA_BOOL KOSTRA_PlayBackControl(int64_t play, int action, int64_t value);

/* Ends a playback; returns when none of its callbacks runs (unless called
 * from one). Returns 1, or 0 for a handle that names none. */
KOSTRA_API KOSTRA_BOOL KOSTRA_StopPlayBack(int64_t play);

/* Downloads a file found by KOSTRA_FindFile into `path`, as fast as the link
 * allows. The bytes go to `path` + ".part", which the caller may have created
 * empty to claim the name, and the file takes its name only when complete:
 * `path`, or when another file took it meanwhile the first free
 * "<stem>-N<extension>" (N from 2), never over that file. A download that is
 * stopped, fails to write or loses its link removes its part file and reports
 * nothing more. `reserved` is 0. Returns the download handle, or 0. Blocks up
 * to 5000 ms. */
KOSTRA_API int64_t KOSTRA_GetFileByName(int64_t login, const KOSTRA_FILE_DATA* file, const char* path,
    KOSTRA_PosCallback onPos, void* user, int reserved);

/* Downloads a channel's span as one file in the folder `folder` (mode 1).
 * The name is made of the channel and the times alone,
 * "chCC_YYYYMMDDhhmmss_YYYYMMDDhhmmss.h264"; when a file or a running
 * download has it, the first free "chCC_..._...-N.h264" (N from 2) is taken.
 * Its first 40 bytes go to span->szFileName (unterminated when they fill it);
 * KOSTRA_GetDownloadName gives it whole. Otherwise as KOSTRA_GetFileByName. */
KOSTRA_API int64_t KOSTRA_GetFileByTime(int64_t login, KOSTRA_FINDINFO* span, const char* folder, int mode,
    KOSTRA_PosCallback onPos, void* user, int reserved);

/* The name, without its folder, of the file that download `download` writes,
 * or once complete the name it took, into `buffer` of `size` bytes with a
 * terminating zero. Returns 1, or 0 for a handle that names no download or a
 * buffer too small. */
KOSTRA_API KOSTRA_BOOL KOSTRA_GetDownloadName(int64_t download, char* buffer, int size);

/* Ends a download (its part file is removed unless it was complete);
 * returns when none of its callbacks runs (unless called from one). Returns
 * 1, or 0 for a handle that names none. */
KOSTRA_API KOSTRA_BOOL KOSTRA_StopGetFile(int64_t download);

/* Searches the channel's stored pictures. Each reaches onPicture on the
 * callback thread. Returns the number found; 0 or less when there are none
 * or the search failed. One search runs per login: a new one replaces it. */
KOSTRA_API int64_t KOSTRA_GetNetPicV2(
    int64_t login, const KOSTRA_PIC_CONDITION* condition, KOSTRA_PictureCallback onPicture, void* user);

/* Ends the picture search of a login; the login itself stays. Returns when
 * no picture callback of it runs (unless called from one). Returns 1. */
KOSTRA_API KOSTRA_BOOL KOSTRA_CloseHandle(int64_t login);

/* ---- Configuration with a reply ----------------------------------------- */

/* KOSTRA_GetDevConfig_JsonV2 that also sends a request text (`request`,
 * `requestLength` bytes; NULL and 0 for none) with the question. */
KOSTRA_API int KOSTRA_GetDevConfig_JsonV2_EX(int64_t login, const char* name, int command, int channel,
    const char* request, int requestLength, char* reply, int size, int* returned, int waitMs);

/* KOSTRA_SetDevConfig_JsonV2 that also reads the device's answer document
 * {"Name": name, "Ret": 100, ...} into reply (size bytes, NUL-terminated;
 * NULL and 0 to drop it). A device that answers nothing gives {"Name": name,
 * "Ret": 100}. Returns 1 or a negative code. Blocks up to waitMs. */
KOSTRA_API int KOSTRA_SetDevConfig_JsonV2_EX(int64_t login, const char* name, int command, int channel,
    const char* text, int length, char* reply, int size, int waitMs);

/* ---- Password recovery (no login) -------------------------------------- */

/* How the recovery calls reach the device: a dotted IPv4 address with its
 * port, or a cloud serial that the P2P server resolves (the port is ignored). */
enum KostraRecoveryMode { KOSTRA_RECOVERY_ADDRESS = 0, KOSTRA_RECOVERY_CLOUD = 2 };

/* Asks a device, without a login, one question of its password recovery:
 * `operation` is "GetSafetyAbility", "GetSafetyQuestion", "GetVerifyQRCode",
 * "GetAppQRCode", "GetIOSAppQRCode", "GetRandomUser" or "GetDevInfo". The
 * answer document {"Name": operation, "Ret": ..., operation: {...}} goes into
 * reply (size bytes, NUL-terminated); *returned (may be NULL) gets its
 * length. Each call opens a link of its own and closes it before it returns.
 * Returns 1 or a negative code. Blocks up to the connect time. The SDK never
 * logs what these calls carry. */
KOSTRA_API int KOSTRA_GetRestorePwdInfo(
    const char* address, int port, const char* operation, char* reply, int size, int* returned, int mode);

/* Sends one step of the password recovery: `operation` is
 * "CheckSafetyAnswer", "CheckVerifyCode", "SetNewPassword" or
 * "ChangeRandomUser" and `data` its JSON object text. The device takes a new
 * password only after a right answer or code; its verdict is the "Ret" of
 * the answer document in reply (100 taken). Returns 1 when the device
 * answered, or a negative code. Blocks up to the connect time. */
KOSTRA_API int KOSTRA_SetRestorePwdInfo(const char* address, int port, const char* operation,
    const char* data, char* reply, int size, int* returned, int mode);

/* ---- File transfers ------------------------------------------------------ */

/* One SDK thread carries every file transfer and upgrade, one after another;
 * their callbacks run on the callback thread. A transfer is announced first
 * with the JSON document "OPFile" (command 3500; see docs/device-protocol.md). */

/* The one callback of a file sent to the device. */
enum KostraTransferResult {
    KOSTRA_TRANSFER_DONE = 1,    /* the device took the file; code 0 */
    KOSTRA_TRANSFER_REFUSED = 2, /* the device refused it; code its reason (e.g. 603) */
    KOSTRA_TRANSFER_BROKEN = 3   /* the link was lost or the file could not be read; code the negated error */
};
/* Reason of KOSTRA_TRANSFER_REFUSED: the device does not take the file. */
#define KOSTRA_FILE_REJECTED 603
typedef void (*KOSTRA_SendFileCallback)(int64_t login, int result, int code, char* detail, void* user);

/* Sends the file at `path` to the device, which must have been told of it
 * with "OPFile". Returns 1 when the file opened and the transfer is queued;
 * `onEnd` (may be NULL) then runs exactly once, with detail NULL. Returns 0
 * with the last error otherwise (KOSTRA_ERR_FILE, KOSTRA_ERR_NOT_LOGGED_IN). */
KOSTRA_API int KOSTRA_SendFileDataToDevice(
    int64_t login, const char* path, KOSTRA_SendFileCallback onEnd, void* user);

/* The one callback of a file read from the device: result
 * KOSTRA_EXPORT_DONE with the bytes written, or a negative code. */
#define KOSTRA_EXPORT_DONE 100
typedef void (*KOSTRA_ExportCallback)(int64_t login, int channel, int bytes, int result, void* user);

/* Reads the file the device prepared for "OPFile" with "Action" "Recv"
 * (`size` bytes as it announced; kind is reserved, pass 0) and writes it to
 * `path`. Returns 1 when the transfer is queued; `onEnd` (may be NULL) then
 * runs exactly once. Returns a negative code otherwise. Each exchange waits
 * up to waitMs. */
KOSTRA_API int KOSTRA_ExportFileFromDevice(int64_t login, const char* path, int size, int channel, int kind,
    KOSTRA_ExportCallback onEnd, void* user, int waitMs);

/* ---- Firmware upgrade ---------------------------------------------------- */

/* States of an upgrade (KOSTRA_GetUpgradeState) and what the figures of its
 * callback then say:
 *   KOSTRA_UPGRADE_RUNNING  total > 0: `sent` bytes of `total` have arrived;
 *                           sent KOSTRA_UPGRADE_SENT_ALL: the whole file arrived;
 *                           total KOSTRA_UPGRADE_WRITING: the device writes the
 *                           firmware, `sent` percent done.
 *   KOSTRA_UPGRADE_DONE     the device runs the new firmware; total and sent the size.
 *   KOSTRA_UPGRADE_FAILED   total 0, sent the reason: the device's code (603
 *                           for a file it does not take) or a negated SDK error.
 * DONE and FAILED are final: exactly one of them ends every upgrade. */
enum KostraUpgradeState { KOSTRA_UPGRADE_DONE = 1, KOSTRA_UPGRADE_RUNNING = 2, KOSTRA_UPGRADE_FAILED = 3 };
#define KOSTRA_UPGRADE_SENT_ALL (-1)
#define KOSTRA_UPGRADE_WRITING (-1)
typedef void (*KOSTRA_UpgradeCallback)(int64_t login, int64_t upgrade, int total, int sent, void* user);

/* Sends the firmware file at `path` to the device (kind is reserved, pass 0).
 * Returns the upgrade handle; its callbacks follow on the callback thread,
 * where the state of the call at hand is KOSTRA_GetUpgradeState(upgrade).
 * Returns 0 with the last error for a file that cannot be read or is empty
 * (KOSTRA_ERR_FILE) or a login that is gone. */
KOSTRA_API int64_t KOSTRA_Upgrade(
    int64_t login, const char* path, int kind, KOSTRA_UpgradeCallback onProgress, void* user);

/* The same, but the device fetches the firmware from the maker's cloud
 * itself; `path` is not read. */
KOSTRA_API int64_t KOSTRA_Upgrade_Cloud(
    int64_t login, const char* path, int kind, KOSTRA_UpgradeCallback onProgress, void* user);

/* The state of an upgrade (enum KostraUpgradeState): inside its callback the
 * state that callback reports. KOSTRA_ERR_BAD_ARGUMENT for a handle that
 * names none. */
KOSTRA_API int KOSTRA_GetUpgradeState(int64_t upgrade);

/* Ends an upgrade: a running transfer stops, and no callback of it starts
 * afterwards (one running is waited for, unless this is called from it).
 * Every upgrade handle must be closed, also after its final callback.
 * Returns 1, or 0 for a handle that names none. */
KOSTRA_API KOSTRA_BOOL KOSTRA_CloseUpgradeHandle(int64_t upgrade);

/* ---- Data upload --------------------------------------------------------- */

typedef void (*KOSTRA_UploadDataCallback)(int64_t login, int kind, const char* data, int length, void* user);

/* Asks the device to start (or stop) uploading data of `kind` with the
 * parameter text `parameters` (at most 67 bytes). Data the device uploads
 * would reach onData; the devices served so far upload none, so it is
 * stored and not called. Returns 1 or 0. Blocks up to 5000 ms. */
KOSTRA_API KOSTRA_BOOL KOSTRA_StartUploadData(
    int64_t login, int kind, KOSTRA_UploadDataCallback onData, void* user, const char* parameters);
KOSTRA_API KOSTRA_BOOL KOSTRA_StopUploadData(int64_t login, int kind, const char* parameters);

/* ---- LAN search (no login) ----------------------------------------------- */

/* The record of one device that answered a search (536 bytes). Addresses are
 * IPv4 in network order (first octet first); texts are terminated. */
typedef struct KOSTRA_NET_COMMON {
    char HostName[64];        /* 0: the device's name */
    uint8_t HostIP[4];        /* 64: the address the answer came from */
    uint8_t Submask[4];       /* 68 */
    uint8_t GateWay[4];       /* 72 */
    char Model[32];           /* 76: the device's model text */
    char Interface[40];       /* 108: the local interface the answer came in by; never empty */
    char DefaultUser[8];      /* 148: empty: the device names none */
    char DefaultPassword[10]; /* 156 */
    char ReplyFrom[42];       /* 166: "ADDRESS:PORT" the answer was sent from */
    int32_t HttpPort;         /* 208 */
    int32_t TCPPort;          /* 212: the device service port */
    int32_t SSLPort;          /* 216 */
    int32_t UDPPort;          /* 220 */
    int32_t TCPMaxConn;       /* 224 */
    int32_t MonMode;          /* 228 */
    int32_t MaxBps;           /* 232 */
    int32_t Reserved1;        /* 236 */
    uint8_t UseHSDownLoad;    /* 240 */
    char MAC[32];             /* 241: "aa:bb:cc:dd:ee:ff" */
    char SN[32];              /* 273: the serial */
    uint8_t Fill1[3];         /* 305 */
    int32_t ChannelNum;       /* 308 */
    int32_t DeviceType;       /* 312: enum KostraDeviceType */
    char Version[128];        /* 316: firmware version */
    int32_t BuildDate[8];     /* 444: year, month, day, 0, hour, minute, second, 0 */
    char OtherFunction[50];   /* 476 */
    uint8_t NetConnectState;  /* 526 */
    uint8_t Fill2[9];         /* 527 */
} KOSTRA_NET_COMMON;

/* Called once per device found, on the thread that searches, before the
 * search returns; the record is valid only during the call. */
typedef void (*KOSTRA_SearchCallback)(KOSTRA_NET_COMMON* device, void* user);

/* Asks every device on the local network to describe itself: one request
 * goes out by broadcast through each IPv4 interface that is up (the
 * loop-back left out), and answers are taken until waitMs have passed on
 * the monotonic clock (the wait is spent blocked on the socket). Each device
 * (by MAC, else serial, else the address it answered from) is delivered
 * once to `onDevice`. Answers that are not this protocol, belong to another
 * search or lack a service port are ignored. Returns 1 when at least one
 * device was delivered; else 0 with the last error: KOSTRA_ERR_BAD_ARGUMENT
 * (no callback), KOSTRA_ERR_CONNECT (no interface or socket),
 * KOSTRA_ERR_NO_ANSWER (nobody answered in time). KOSTRA_Cleanup cuts the
 * wait short. Never run it on a network that is not yours to probe. */
KOSTRA_API KOSTRA_BOOL KOSTRA_SearchDevice_V2(KOSTRA_SearchCallback onDevice, void* user, int waitMs);

/* The same search into `buffer`: room for size / sizeof(KOSTRA_NET_COMMON)
 * records, stored one after the other; further devices are dropped.
 * *returned gets the bytes stored (a multiple of the record size). Returns 1
 * when at least one record was stored; else 0 as above (a buffer without
 * room for one record or a NULL `returned` is KOSTRA_ERR_BAD_ARGUMENT). */
KOSTRA_API KOSTRA_BOOL KOSTRA_SearchDevice(char* buffer, int size, int* returned, int waitMs);

/* Ends every search that runs now as if its wait had passed: each LAN
 * search (KOSTRA_SearchDevice_V2, KOSTRA_SearchDevice) returns with the
 * devices delivered so far, each recorder's search of its cameras
 * (KOSTRA_SearchDeviceEX) with KOSTRA_ERR_NO_ANSWER. A search that starts
 * after the call is not touched; logins and the SDK's other work go on.
 * Without KOSTRA_Init it does nothing. */
KOSTRA_API void KOSTRA_StopSearch(void);

/* A recorder's search of the cameras on its own network (for its digital
 * channels), over the login: `kind` says which cameras the recorder looks
 * for (1 its own family's, 2 those of the common camera protocol, 7 every
 * kind; the recorder decides what each finds). The cameras found are stored
 * into `buffer` as KOSTRA_NET_COMMON records (HostIP the camera's address,
 * Interface and ReplyFrom empty), as many as size / sizeof(KOSTRA_NET_COMMON)
 * hold, the rest of the buffer zeroed. Returns 1 when the recorder answered,
 * also with no camera; 0 otherwise (KOSTRA_GetLastError tells why:
 * KOSTRA_ERR_NOT_SUPPORTED for a device that searches no cameras). Blocks
 * up to waitMs. */
KOSTRA_API KOSTRA_BOOL KOSTRA_SearchDeviceEX(int64_t login, char* buffer, int kind, int waitMs, int size);

/* The firmware version text of the camera on a recorder's channel (`kind`
 * KOSTRA_VERSION_CAMERA, the one kind devices answer) into buffer with its
 * terminating NUL; *returned (may be NULL) gets its length. Returns 1 or a
 * negative code (KOSTRA_ERR_NOT_SUPPORTED for a device or channel without
 * such a camera). Blocks up to waitMs. */
enum { KOSTRA_VERSION_CAMERA = 313 };
KOSTRA_API int KOSTRA_GetUpgradeVersionV2(
    int64_t login, int channel, int kind, char* buffer, int size, int* returned, int waitMs);

#ifdef __cplusplus
}
#endif

#endif /* KOSTRA_H */
