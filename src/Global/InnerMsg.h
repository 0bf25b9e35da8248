#pragma once

// The message records that carry every request, answer and notice between the
// handlers, the application pump and the worker modules. A record is copied
// whole from queue to queue and never owns memory: `pBuf1` and `pBuf2` point
// to storage of whoever built the message, and nobody keeps a pointer into a
// queued record.

#include <cstddef>
#include <cstdint>

// What a message is. Any other value is carried but handled by nobody.
enum class LogicMsgKind : uint32_t {
    Request = 0,         // an answer is expected; the sender's keeper numbers and keeps it
    Acknowledgement = 1, // the answer: id and sequence number of its request, result set
    Notification = 2,    // one-way; nothing is kept and nothing answers it
};

// The module numbers of `nSrcModule` and `nDstModule`. Numbers without a
// module (5, above 7) are handled by the router itself.
enum class LogicModuleId : uint32_t {
    Router = 0,
    Monitor = 1,     // live view
    DevControl = 2,  // device control and talk
    Playback = 3,    // playback and download
    Configure = 4,   // device configuration
    Application = 6, // everything addressed here reaches the application pump
    Login = 7,       // device login and keep-alive
};

// Message ids. The id of an application message alone picks the module that
// handles it (see CLogicMdl::DestinationOf); the ids below are those that the
// framework and the application pump act on themselves.
enum class LogicMsgId : uint32_t {
    // Notifications from the modules to the application.
    DeviceStateChanged = 1,  // lDeviceID's connection state changed; lParam1 the lost login or 0
    DeviceAlarm = 2,         // nParam1 channel, nParam2 alarm type, nParam3 state, lParam1 time
    AlarmLinked = 4,         // to live view: nParam1 the id of an Alarm_Link_Info, nParam3 the flag
    AlarmReport = 5,         // nParam1 channel, nParam2 alarm type, lParam1 time, lParam2 state
    DeviceRowChanged = 8,    // the stored row of lDeviceID is to be rewritten from its record
    NeedDecodePassword = 14, // nParam1 decode port, lDeviceID the player's code; the pump drops it
    PtzCommandDone = 30,     // nParam1 channel, nParam2 command, lParam2 outcome
    SoundSwitched = 31,      // nParam1 channel, nParam2 on or off, lParam2 outcome
    ColourSet = 32,          // nParam1 channel, nParam2 value
    UpgradeProgress = 33,    // nParam1 kind (2: an item of a batch), nParam2 value, nParam3 state,
                             // nParam4 second value, lParam1 number
    DeviceLoggedOut = 35,    // lDeviceID was logged out: its configuration session goes
    UnknownLoginLost = 36,   // a lost link of login lParam1 that belongs to no stored device
    SubConnectionLost = 38,  // lParam1 channel
    DeviceLogItem = 276,     // nParam1 count, szData one log record
    DeviceLogPage = 277,     // nParam1 previous page exists, nParam2 next page exists, szData text
    QueryRecord = 402,       // request to playback; as a notification lParam1 channel, nResult the
                             // outcome (1 a file in szData, negative the end or a failure)

    // Handled by the framework.
    DeviceLinkBroken = 101,           // a handler tells the router that a device lost its link
    MonitorDeviceLinkBroken = 181,    // the router passes 101 on to live view
    LoginDevice = 202,                // a module asks for a login; nExtra the key of the stashed request
    DeleteDevice = 203,               // request to login: forget lDeviceID when offline or disconnected
    ReconnectDevice = 204,            // request to login: lDeviceID counts as disconnected
    LogoutDevice = 205,               // notification to login: log lDeviceID out (lParam1 its login
                                      // handle, nResult a result already known when not 0); the answer
                                      // is CDataCenter::OnDeviceLogoutAnswered
    LogoutByLoginHandle = 206,        // notification to login: nParam1 device type, nParam2 vendor,
                                      // lParam1 the login handle to release
    GetNetworkInfo = 209,             // notification to login: propose a free address into pBuf1 (a
                                      // Tarn_LanDeviceInfo) for lDeviceID; host message (1, 15)
    ModifyDeviceIP = 210,             // notification to login: change a found device's address with pBuf1
                                      // (a tagTarn_AddrConfig), re-point lDeviceID; host message (1, 16)
    DevControlDeviceLinkBroken = 354, // the router passes 101 on to device control

    // Live view (module 1) and its answers to the application.
    OpenVideoResult = 3,      // nParam1 result, nParam2 stream type, nParam3 window, nParam4 channel,
                              // lParam3 device; lDeviceID set only for an alarm window
    VolumeLevel = 13,         // nParam1 channel, nParam2 level 0 to 10
    CloseVideoByWnd = 152,    // request: nParam1 channel, nParam2 window, nParam3 stop local recording,
                              // pBuf1 host object, lParam1 user source, lParam2 play handle, lParam3 keep
    CloseVideoByCamera = 153, // request: nParam1 channel, lParam2 play handle
    CloseVideoByDevice = 154, // request: nParam1 log out afterwards
    ChangeShowType = 166,     // request: nParam1 channel
    OpenVideo = 168,          // nParam1 channel, nParam2 stream type, nParam3 sub type, nParam4 play timer,
                              // pBuf1 host object, lParam2 window
    CapturePicture = 170,     // request: nParam1 channel, nParam2 window (-1 by channel), nParam3 sub type,
                              // nParam4 the host named the file, lParam1 the host's value, szData path
    OpenSound = 171,          // nParam1 channel
    CloseSound = 172,         // nParam1 channel
    SetColour = 173,          // nParam1 channel, nParam2 brightness, nParam3 contrast, nExtra saturation,
                              // nSeq hue
    SetVolume = 174,          // nParam1 channel, nParam2 level 0 to 10
    QueryVolume = 175,        // nParam1 channel
    DrawRectangle = 176,      // nParam1 channel, pBuf1 host object, two QPoint in szData (0 and 256)
    RegionEnlarge = 177,      // as 176, and nParam2, nParam3 a size, nParam4 on
    RenderStatus = 178,       // nParam1 first window, nParam2 end window (exclusive) or -1, nParam3 on
    FluencyLevel = 179,       // nParam1 level
    SupportOpenGL = 180,      // nParam1 0, pBuf1 the host object of window 0
    StartDevTalk = 352,       // request to device control: lDeviceID, nParam1 channel
    StopDevTalk = 353,        // request to device control: lDeviceID
};

constexpr uint32_t msgIdValue(LogicMsgId id) { return static_cast<uint32_t>(id); }

// The record of every message on the application side. Unused fields are
// zero: a default-constructed record is a request with id 0 and nothing else.
struct Inner_Msg {
    LogicMsgId nMsgID{}; // an acknowledgement keeps the id of its request
    LogicMsgKind nMsgKind{};
    uint32_t nSeq = 0;   // sequence number given by the request's keeper; echoed by its answer
    int32_t nResult = 0; // 0 or positive for success, a negative client error code for failure
    int32_t nParam1 = 0; // most often the channel
    int32_t nParam2 = 0;
    int32_t nParam3 = 0;
    int32_t nParam4 = 0;
    int32_t nParam5 = 0;   // the record query only
    uint32_t nSpare1 = 0;  // keeps the layout free of hidden padding
    void* pBuf1 = nullptr; // a caller's buffer, a host object bound to a window, a record array
    void* pBuf2 = nullptr; // a second buffer or a length out-parameter
    int64_t lDeviceID = 0; // -1 stands for no particular device where an operation allows it
    int64_t lParam1 = 0;   // a login handle, a time in seconds since 1970, a play handle
    int64_t lParam2 = 0;   // the window number of live-view and playback requests, a time
    int64_t lParam3 = 0;
    char szData[512] = {}; // a NUL-terminated text or fixed-size items at fixed places
    int32_t nExtra = 0;    // the stash key of a login request, a window number or a colour
    uint32_t nSpare2 = 0;  // keeps the layout free of hidden padding
};

static_assert(sizeof(Inner_Msg) == 608);
static_assert(offsetof(Inner_Msg, nResult) == 12);
static_assert(offsetof(Inner_Msg, nParam5) == 32);
static_assert(offsetof(Inner_Msg, pBuf1) == 40);
static_assert(offsetof(Inner_Msg, lDeviceID) == 56);
static_assert(offsetof(Inner_Msg, lParam3) == 80);
static_assert(offsetof(Inner_Msg, szData) == 88);
static_assert(offsetof(Inner_Msg, nExtra) == 600);

// Where the second of two items in `szData` starts.
constexpr size_t kSecondItemOffset = 256;

// An Inner_Msg with the module that sent it and the module that is to handle
// it: the record of the modules' queues. The application side takes the
// Inner_Msg part of it.
struct Logic_Msg : Inner_Msg {
    LogicModuleId nSrcModule{};
    LogicModuleId nDstModule{};
};

static_assert(sizeof(Logic_Msg) == 616);

// A zeroed message with its id and kind set.
inline Inner_Msg makeInnerMsg(LogicMsgId id, LogicMsgKind kind)
{
    Inner_Msg msg;
    msg.nMsgID = id;
    msg.nMsgKind = kind;
    return msg;
}

// A zeroed Logic_Msg with id, kind and both module numbers set.
inline Logic_Msg makeLogicMsg(LogicMsgId id, LogicMsgKind kind, LogicModuleId src, LogicModuleId dst)
{
    Logic_Msg msg;
    msg.nMsgID = id;
    msg.nMsgKind = kind;
    msg.nSrcModule = src;
    msg.nDstModule = dst;
    return msg;
}
