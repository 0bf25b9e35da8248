#pragma once

// Blocks of device configuration that devices keep as JSON documents. Each
// block sits at a fixed offset inside a configuration record of
// TarnConfigRecords.h; the library translates it to and from the device's
// document, field by field, so these are the only parts of those records
// whose fields mean something to the library.
//
// int fields are 32 bits; a flag is one byte, 0 or 1; a text is
// zero-terminated within its field unless the field says otherwise.

#include <cstddef>
#include <cstdint>

// "General.General".
struct tagTarn_GeneralGeneral {
    std::int32_t LocalNo;
    std::int32_t OverWrite; // 1: overwrite the oldest recording when full; 0: stop recording
    std::uint8_t IranCalendarEnable;
    std::uint8_t FontSize;
    std::uint8_t reserved0[2];
    char MachineName[64];
    std::int32_t VideoOutPut;        // 0 automatic, 1 VGA, 2 TV
    std::int32_t AutoLogout;         // minutes
    std::int32_t ScreenAutoShutdown; // minutes
    std::int32_t ScreenSaveTime;
};
static_assert(sizeof(tagTarn_GeneralGeneral) == 92);
static_assert(offsetof(tagTarn_GeneralGeneral, MachineName) == 12);
static_assert(offsetof(tagTarn_GeneralGeneral, VideoOutPut) == 76);
static_assert(offsetof(tagTarn_GeneralGeneral, ScreenSaveTime) == 88);

// A daylight-saving boundary of "General.Location".
struct tagTarn_DstPoint {
    std::int32_t Year;
    std::int32_t Month;
    std::int32_t Week;
    std::int32_t Day;
    std::int32_t Hour;
    std::int32_t Minute;
};
static_assert(sizeof(tagTarn_DstPoint) == 24);

// "General.Location".
struct tagTarn_GeneralLocation {
    char VideoFormat[8];
    char Language[32];
    std::int32_t DateFormat;    // 0 YYMMDD, 1 MMDDYY, 2 DDMMYY
    std::int32_t DateSeparator; // 0 ".", 1 "-", 2 "/"
    std::int32_t TimeFormat;    // non-zero: the 12-hour clock; 0: the 24-hour clock
    std::int32_t DSTRule;       // 0 off, 1 on
    std::int32_t WorkDay;
    std::int32_t IranCalendar;
    tagTarn_DstPoint DSTStart;
    tagTarn_DstPoint DSTEnd;
};
static_assert(sizeof(tagTarn_GeneralLocation) == 112);
static_assert(offsetof(tagTarn_GeneralLocation, Language) == 8);
static_assert(offsetof(tagTarn_GeneralLocation, DateFormat) == 40);
static_assert(offsetof(tagTarn_GeneralLocation, TimeFormat) == 48);
static_assert(offsetof(tagTarn_GeneralLocation, IranCalendar) == 60);
static_assert(offsetof(tagTarn_GeneralLocation, DSTStart) == 64);
static_assert(offsetof(tagTarn_GeneralLocation, DSTEnd) == 88);

inline constexpr std::size_t kTarnPreviewChannelCount = 32;

// "fVideo.MaxPreviewNum".
struct tagTarn_MaxPreviewNum {
    std::uint8_t reserved0[4];
    std::int32_t PreviewNum;
    std::int32_t SupportChannel[kTarnPreviewChannelCount];
};
static_assert(sizeof(tagTarn_MaxPreviewNum) == 136);
static_assert(offsetof(tagTarn_MaxPreviewNum, PreviewNum) == 4);
static_assert(offsetof(tagTarn_MaxPreviewNum, SupportChannel) == 8);

// "Ability.DeviceDesc". Its three texts fill their fields and then carry no
// terminator; read them within the field.
struct tagTarn_DeviceDesc {
    std::uint8_t EnableComm;
    std::uint8_t EnableDebugMode;
    std::uint8_t EnableNetCommon;
    std::uint8_t EnablePlayDefault;
    std::uint8_t EnablePtz;
    std::uint8_t reserved0[3];
    std::int32_t AlarmInChannel;
    std::int32_t AlarmOutChannel;
    std::int32_t AudioInChannel;
    std::int32_t CaptureInChannel;
    std::int32_t PadType;
    std::int32_t PenaltyPaDay;
    std::int32_t RemoteType;
    std::int32_t TrailDay;
    std::int32_t localPalyDefault;
    std::int32_t localPalyMax;
    char GUITheme[64];
    char PadName[64];
    char RemoteName[64];
    std::uint8_t EnableBeep[32];
};
static_assert(sizeof(tagTarn_DeviceDesc) == 272);
static_assert(offsetof(tagTarn_DeviceDesc, AlarmInChannel) == 8);
static_assert(offsetof(tagTarn_DeviceDesc, localPalyMax) == 44);
static_assert(offsetof(tagTarn_DeviceDesc, GUITheme) == 48);
static_assert(offsetof(tagTarn_DeviceDesc, PadName) == 112);
static_assert(offsetof(tagTarn_DeviceDesc, RemoteName) == 176);
static_assert(offsetof(tagTarn_DeviceDesc, EnableBeep) == 240);

// "Ability.FunctionEnable".
struct tagTarn_FunctionEnable {
    std::uint8_t FaceFunctionEnable;
};
static_assert(sizeof(tagTarn_FunctionEnable) == 1);

// "NetWork.SPVSIP".
struct tagTarn_SpvSip {
    std::int32_t SPVStreamType;
    char SIPDevIP[64];
};
static_assert(sizeof(tagTarn_SpvSip) == 68);
static_assert(offsetof(tagTarn_SpvSip, SIPDevIP) == 4);

// The device's clock as "OPTimeQuery" reports it; read only.
struct tagTarn_DeviceClock {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::uint8_t reserved0[4];
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
};
static_assert(sizeof(tagTarn_DeviceClock) == 28);
static_assert(offsetof(tagTarn_DeviceClock, hour) == 16);

// 32 link flags of a detection's event handler, one per channel or output;
// the field is 128 bytes wide and only its first 32 bytes are used.
struct tagTarn_LinkMask {
    std::uint8_t flag[32];
    std::uint8_t reserved[96];
};
static_assert(sizeof(tagTarn_LinkMask) == 128);

inline constexpr std::int32_t kTarnPtzLinkNone = 0;
inline constexpr std::int32_t kTarnPtzLinkPreset = 1;
inline constexpr std::int32_t kTarnPtzLinkTour = 2;
inline constexpr std::int32_t kTarnPtzLinkPattern = 3;
inline constexpr std::size_t kTarnPtzLinkCount = 32;

struct tagTarn_PtzLinkPair {
    std::int32_t type; // kTarnPtzLink*
    std::int32_t value;
};

// One section of a day's schedule: enabled, from start to end.
struct tagTarn_TimeSection {
    std::int32_t enable;
    std::int32_t startHour;
    std::int32_t startMinute;
    std::int32_t startSecond;
    std::int32_t endHour;
    std::int32_t endMinute;
    std::int32_t endSecond;
};
static_assert(sizeof(tagTarn_TimeSection) == 28);

inline constexpr std::size_t kTarnScheduleDays = 7;
inline constexpr std::size_t kTarnSectionsPerDay = 6;

// "Detect.CarShapeDetection" of one channel.
struct tagTarn_CarShapeDetect {
    std::uint8_t Enable;
    std::uint8_t reserved0[3];
    std::int32_t LoiterLatch;
    std::int32_t Level;
    tagTarn_LinkMask RecordMask;
    std::int32_t RecordLatch;
    tagTarn_LinkMask TourMask;
    tagTarn_LinkMask SnapShotMask;
    tagTarn_LinkMask AlarmOutMask;
    tagTarn_LinkMask MatrixMask;
    std::int32_t EventLatch;
    std::int32_t AlarmOutLatch;
    tagTarn_PtzLinkPair PtzLink[kTarnPtzLinkCount];
    std::uint8_t reserved1[256];
    tagTarn_TimeSection TimeSection[kTarnScheduleDays][kTarnSectionsPerDay];
    std::uint8_t RecordEnable;
    std::uint8_t TourEnable;
    std::uint8_t SnapEnable;
    std::uint8_t AlarmOutEnable;
    std::uint8_t PtzEnable;
    std::uint8_t TipEnable;
    std::uint8_t MailEnable;
    std::uint8_t MessageEnable;
    std::uint8_t BeepEnable;
    std::uint8_t VoiceEnable;
    std::uint8_t FTPEnable;
    std::uint8_t MatrixEnable;
    std::uint8_t LogEnable;
    std::uint8_t MsgtoNetEnable;
    std::uint8_t ShowInfo;
    tagTarn_LinkMask ShowInfoMask;
    char AlarmInfo[64];
    std::uint8_t reserved2[1];
    std::int32_t VoiceTipInterval;
    std::int32_t VoiceType;
    std::uint8_t ShortMsgEnable;
    std::uint8_t MultimediaMsgEnable;
    std::uint8_t reserved3[2];
};
static_assert(sizeof(tagTarn_CarShapeDetect) == 2572);
static_assert(offsetof(tagTarn_CarShapeDetect, RecordMask) == 12);
static_assert(offsetof(tagTarn_CarShapeDetect, RecordLatch) == 140);
static_assert(offsetof(tagTarn_CarShapeDetect, TourMask) == 144);
static_assert(offsetof(tagTarn_CarShapeDetect, SnapShotMask) == 272);
static_assert(offsetof(tagTarn_CarShapeDetect, AlarmOutMask) == 400);
static_assert(offsetof(tagTarn_CarShapeDetect, MatrixMask) == 528);
static_assert(offsetof(tagTarn_CarShapeDetect, EventLatch) == 656);
static_assert(offsetof(tagTarn_CarShapeDetect, PtzLink) == 664);
static_assert(offsetof(tagTarn_CarShapeDetect, TimeSection) == 1176);
static_assert(offsetof(tagTarn_CarShapeDetect, RecordEnable) == 2352);
static_assert(offsetof(tagTarn_CarShapeDetect, ShowInfo) == 2366);
static_assert(offsetof(tagTarn_CarShapeDetect, ShowInfoMask) == 2367);
static_assert(offsetof(tagTarn_CarShapeDetect, AlarmInfo) == 2495);
static_assert(offsetof(tagTarn_CarShapeDetect, VoiceTipInterval) == 2560);
static_assert(offsetof(tagTarn_CarShapeDetect, VoiceType) == 2564);
static_assert(offsetof(tagTarn_CarShapeDetect, ShortMsgEnable) == 2568);
static_assert(offsetof(tagTarn_CarShapeDetect, MultimediaMsgEnable) == 2569);

// "Camera.WhiteLight" of one channel.
struct tagTarn_WhiteLight {
    char WorkMode[64];
    std::int32_t Duration; // MoveTrigLight.Duration
    std::int32_t Level;    // MoveTrigLight.Level
    std::int32_t Enable;   // WorkPeriod.Enable; always stored as 1
    std::int32_t SHour;
    std::int32_t SMinute;
    std::uint8_t reserved0[4];
    std::int32_t EHour;
    std::int32_t EMinute;
};
static_assert(sizeof(tagTarn_WhiteLight) == 96);
static_assert(offsetof(tagTarn_WhiteLight, Duration) == 64);
static_assert(offsetof(tagTarn_WhiteLight, SMinute) == 80);
static_assert(offsetof(tagTarn_WhiteLight, EHour) == 88);

// One channel's audio volume ("fVideo.Volume", "fVideo.VolumeIn").
struct tagTarn_VolumeEntry {
    char AudioMode[32];
    std::int32_t LeftVolume;
    std::int32_t RightVolume;
};
static_assert(sizeof(tagTarn_VolumeEntry) == 40);
