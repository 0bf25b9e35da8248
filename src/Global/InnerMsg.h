#pragma once

// The message records that carry every request, answer and notice between the
// handlers, the application pump and the worker modules. A record is copied
// whole from queue to queue and never owns memory: `pBuf1` and `pBuf2` point
// to storage of whoever built the message, and nobody keeps a pointer into a
// queued record.

#include "Global/LogicMessages.h"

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

// Message ids, one enumerator per row of Global/LogicMessages.h. The id of
// an application message alone picks the module that handles it (see
// CLogicMdl::DestinationOf).
enum class LogicMsgId : uint32_t {
#define TARN_LOGIC_MSG_ID(name, number, ...) name = number,
    TARN_LOGIC_MESSAGES(TARN_LOGIC_MSG_ID)
#undef TARN_LOGIC_MSG_ID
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

// A zeroed request about one device, as the handlers send them.
inline Inner_Msg makeDeviceRequest(LogicMsgId id, long device)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Request);
    msg.lDeviceID = device;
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
