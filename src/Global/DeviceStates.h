#pragma once

// Run-time state that the data store keeps per device and channel for the
// modules and handlers: connection states, channel play states, talk formats,
// channel names and window options.

#include <cstddef>
#include <cstdint>

// The connection state of a device. A device without an entry is Offline.
enum DEV_STATUS : std::int32_t {
    DEV_STATUS_OFFLINE = 0,
    DEV_STATUS_LOGGING_IN = 1,
    DEV_STATUS_ONLINE = 2,
    DEV_STATUS_DISCONNECTED = 3,
    DEV_STATUS_LOGGED_OUT = 4, // logged out at the user's request
};

// The play state of one channel in one window class, kept under the key
// "<device id>:<channel>:<window class>".
struct __CHANEL_STATUS {
    std::int32_t nState = 0; // 1 open, 0 closed
    std::int32_t nStreamType = 0;
};
static_assert(sizeof(__CHANEL_STATUS) == 8);

using TQ_TALK_CODING_TYPE = std::int32_t;

// One audio format a device offers for talk.
struct TQ_TALKDECODE_INFO {
    std::int32_t encodeType;
    std::int32_t sampleRate;
    std::int32_t sampleBit;
    std::int32_t packetSize;
};
static_assert(sizeof(TQ_TALKDECODE_INFO) == 16);

inline constexpr int kTalkFormatCapacity = 68;

// The talk formats of a device.
struct TQ_TALKFORMAT_LIST {
    std::int32_t nTypeNum;
    TQ_TALKDECODE_INFO vTalkFormat[kTalkFormatCapacity];
};
static_assert(sizeof(TQ_TALKFORMAT_LIST) == 1092);

inline constexpr int kChannelNameCount = 32;
inline constexpr int kChannelNameSize = 72;

// The channel-name table of a device (device configuration 0), kept whole.
struct TQ_CHANNELNAME_CFG {
    char names[kChannelNameCount][kChannelNameSize];
};
static_assert(sizeof(TQ_CHANNELNAME_CFG) == 2304);

// Options of one live window; only the local-recording flag is used.
struct Camera_Monitor_Option {
    bool bLocalRecord = false;
};
