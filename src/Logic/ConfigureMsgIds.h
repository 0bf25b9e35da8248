#pragma once

// Message ids of the configuration module (module 4): the requests it
// takes and the notifications it sends to the application.

#include "Global/InnerMsg.h"

#include <cstdint>

enum class ConfigureMsgId : uint32_t {
    // Notifications to the application.
    DeviceSearchDone = 9,
    ConfigRead = 16,    // nParam1 channel, nParam2 type, nParam3 size, nParam4 result, pBuf1 the record
    ConfigWritten = 17, // nParam1 channel, nParam2 type, nParam3 result
    JsonWritten = 18,   // nParam1 channel, nParam2 368, nParam3 result, nParam4 size, pBuf1 the record
    QualifiedRate = 19, // nParam1, nParam2, nParam3, pBuf1
    ChannelNames = 20,  // nParam1 result, pBuf1 the record
    DecoderStatus = 21, // nParam1 result, pBuf1 the record
    FishEyeEnable = 22, // nParam1, nParam2, nParam3
    OemStatus = 23,     // nParam1 result
    FunctionRead = 24,  // nParam1 channel, nParam2 function, nParam3 result
    FunctionWritten = 25,
    BitRateTable = 26, // nParam1 channel, nParam2 stream, nParam3 result, pBuf1 32 ints
    PtzDone = 30,      // nParam1 channel, nParam2 command, nParam3 and lParam2 the outcome (1 or -1)
    UpgradeProgress = 33,
    DigitalStatus = 34,

    // Requests. The pan, tilt and zoom ids are the live-view handler's, which sends them.
    PtzSetPreset = static_cast<uint32_t>(LogicMsgId::PtzSetPreset),
    PtzDeletePreset = static_cast<uint32_t>(LogicMsgId::PtzDeletePreset),
    PtzGotoPreset = static_cast<uint32_t>(LogicMsgId::PtzGoToPreset),
    PtzQueryPresets = 256, // refused
    PtzAddTourPoint = static_cast<uint32_t>(LogicMsgId::PtzAddTourPoint),
    PtzDeleteTourPoint = static_cast<uint32_t>(LogicMsgId::PtzDeleteTourPoint),
    PtzClearTour = static_cast<uint32_t>(LogicMsgId::PtzClearTour),
    PtzDirection = static_cast<uint32_t>(LogicMsgId::PtzDirection),
    PtzLens = static_cast<uint32_t>(LogicMsgId::PtzLens),     // zoom, focus, iris
    PtzFunction = static_cast<uint32_t>(LogicMsgId::PtzTour), // tour start and stop; waits for a login
    GetConfig = 263, // nParam1 channel, nParam2 type, nParam3 size, nParam4 extra, pBuf1 record
    SetConfig = 264,
    GetBitRate = 265,             // type 54; nParam3 stream, pBuf2 the caller's ints
    GetBitRateFrameChanged = 266, // type 55; nParam3 a value, pBuf2 the video format
    GetChannelNames = 267,        // pBuf1 the caller's tarTarn_ChannelNames
    GetDecoderStatus = 268,       // pBuf1 the caller's tagTarn_NetDecorderChnStatusAll
    GetOemStatus = 269,
    GetByFunction = 270, // as 263, szData the function name
    SetByFunction = 271,
    Upgrade = 272,    // nParam2 the kind, szData the firmware file; never acknowledged
    SetFishEye = 273, // nParam1, nParam2
    ClearSession = 274,
    DeviceSearch = 275, // as a notification: a LAN search, answered by DeviceSearchDone; refused as a request
    DeviceLogPage = 276, // nParam2 log type, nParam3 0 first, 1 previous, 2 next page, lParam1/lParam2 times
    Refused277 = 277,
    ExportDeviceLog = 278,   // as 276, pBuf1 the export callback, pBuf2 its user pointer
    CacheChannelNames = 279, // the device's channel names into the data store
    DecoderConfig = 280,     // refused
    GetDigitalTour = 281,    // lParam1 channel, pBuf1 the caller's TQ_DIGI_CH_TOUR_CFG
    SetDigitalTour = 282,
    LinkWall = 283,          // refused
    GetScreenDivision = 284, // acknowledged 1 with nParam2 the division
    SetScreenDivision = 285, // refused
    EncodeCheck = 286,       // waits for a login
};

constexpr LogicMsgId logicId(ConfigureMsgId id) { return static_cast<LogicMsgId>(id); }
constexpr ConfigureMsgId configureId(LogicMsgId id) { return static_cast<ConfigureMsgId>(id); }
