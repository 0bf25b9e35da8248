#pragma once

// Every message id of the handlers, the application pump and the worker
// modules, one row each. The id enumeration `LogicMsgId`, the row array of
// Global/MessageTable.h, the pump's dispatch and the message list of
// docs/core.md (scripts/core-messages) are all made from this list, and the
// router checks every row's module against its id ranges at compile time.
//
// X(name, number, module, kind, notice, answer, fields):
// - module: the module that handles the id (LogicModuleId); Application for
//   the notifications that only the application side reads;
// - kind: how the id travels (LogicMsgUse); a request's answer, where it has
//   one, is an acknowledgement under its own id and sequence number;
// - notice: what the pump does with a notification of this id (PumpNotice);
// - answer: what the pump does with an acknowledgement of an application
//   request of this id (PumpAnswer); None only releases the kept request;
// - fields: what the fields of the record carry; where a field carries what
//   its name does not say, Global/MessageFields.h reads and writes it.
// One row per line, so that the document can be made from it.

#include <cstdint>

// How an id travels.
enum class LogicMsgUse : uint8_t {
    Request = 1,
    Notification = 2,
    Both = 3, // taken as a request and as a notification, each with the meaning its row gives
};

// What the pump does with a notification that reaches the application.
enum class PumpNotice : uint8_t {
    None, // dropped
    LiveView,
    AlarmHandler,
    AlarmToHost,
    PlaybackStatus,
    DeviceRow,
    Configure,
    ConfigSessionEnd,
    DeviceControl,
    PtzDoneToHost,
    SoundToHost,
    ColourToHost,
    UpgradeToHost,
    SubConnectionToHost,
    LogItemToHost,
    LogPageToHost,
    RecordFoundToHost,
    RecordFinished,
    RecordDiskFull,
    HostMessage,
    Count
};

// What the pump does with the acknowledgement of an application request.
enum class PumpAnswer : uint8_t {
    None, // the kept request is released and nothing else happens
    LiveView,
    ManualRecord,
    Configure,
    Playback,
    Count
};

// clang-format off
#define TARN_LOGIC_MESSAGES(X) \
    X(DeviceStateChanged, 1, Application, Notification, LiveView, None, "lDeviceID's connection state changed; lParam1 the lost login or 0") \
    X(DeviceAlarm, 2, Application, Notification, AlarmHandler, None, "nParam1 channel, nParam2 alarm type, nParam3 state, lParam1 time") \
    X(OpenVideoResult, 3, Application, Notification, LiveView, None, "nParam1 result, nParam2 stream type, nParam3 window, nParam4 channel, lParam3 device; lDeviceID set only for an alarm window") \
    X(AlarmLinked, 4, Application, Notification, LiveView, None, "to the live-view handler: nParam1 the id of an Alarm_Link_Info, nParam3 the flag") \
    X(AlarmReport, 5, Application, Notification, AlarmToHost, None, "nParam1 channel, nParam2 alarm type, lParam1 time, lParam2 state") \
    X(PlaybackStatus, 7, Application, Notification, PlaybackStatus, None, "nParam1 event, nParam2 mode, lDeviceID play id, lParam1 value; of a download also nParam3 channel, lParam2 device, szData file and path (at 256)") \
    X(DeviceRowChanged, 8, Application, Notification, DeviceRow, None, "the stored row of lDeviceID is to be rewritten from its record") \
    X(DeviceSearchDone, 9, Application, Notification, None, None, "a LAN search ended") \
    X(RecordFinished, 10, Application, Notification, RecordFinished, None, "a recording file ended: nParam1 channel, nParam2 how, nParam3 window, nParam4 index kind, nParam5 recording kind, lDeviceID, lParam1 and lParam2 the times, szData file name and folder (second at 256)") \
    X(AlarmStreamClosed, 11, Application, Notification, LiveView, None, "the stream an alarm recording opened for itself closed with it: lDeviceID, nParam1 channel, nParam3 window") \
    X(RecordDiskFull, 12, Application, Notification, RecordDiskFull, None, "no record disk has room") \
    X(VolumeLevel, 13, Application, Notification, None, None, "nParam1 channel, nParam2 level 0 to 10") \
    X(NeedDecodePassword, 14, Application, Notification, None, None, "nParam1 decode port, lDeviceID the player's code") \
    X(ConfigRead, 16, Application, Notification, Configure, None, "nParam1 channel, nParam2 type, nParam3 size, nParam4 result, pBuf1 the record") \
    X(ConfigWritten, 17, Application, Notification, Configure, None, "nParam1 channel, nParam2 type, nParam3 result") \
    X(JsonWritten, 18, Application, Notification, Configure, None, "nParam1 channel, nParam2 368, nParam3 result, nParam4 size, pBuf1 the record") \
    X(QualifiedRate, 19, Application, Notification, Configure, None, "nParam1, nParam2, nParam3, pBuf1") \
    X(ChannelNames, 20, Application, Notification, Configure, None, "nParam1 result, pBuf1 the record") \
    X(DecoderStatus, 21, Application, Notification, Configure, None, "nParam1 result, pBuf1 the record") \
    X(FishEyeEnable, 22, Application, Notification, Configure, None, "nParam1, nParam2, nParam3") \
    X(OemStatus, 23, Application, Notification, Configure, None, "nParam1 result") \
    X(FunctionRead, 24, Application, Notification, Configure, None, "nParam1 channel, nParam2 function, nParam3 result") \
    X(FunctionWritten, 25, Application, Notification, Configure, None, "as 24") \
    X(BitRateTable, 26, Application, Notification, Configure, None, "nParam1 channel, nParam2 stream, nParam3 result, pBuf1 32 ints") \
    X(RebootDone, 27, Application, Notification, DeviceControl, None, "nResult 1 the device rebooted, else 0") \
    X(ClockSet, 28, Application, Notification, DeviceControl, None, "nResult 1 the clock was set, else 0") \
    X(UpgradeDone, 29, Application, Notification, DeviceControl, None, "nResult the upgrade's outcome") \
    X(PtzCommandDone, 30, Application, Notification, PtzDoneToHost, None, "nParam1 channel, nParam2 command, nParam3 and lParam2 the outcome (1 or -1)") \
    X(SoundSwitched, 31, Application, Notification, SoundToHost, None, "nParam1 channel, nParam2 on or off, lParam2 outcome") \
    X(ColourSet, 32, Application, Notification, ColourToHost, None, "nParam1 channel, nParam2 value") \
    X(UpgradeProgress, 33, Application, Notification, UpgradeToHost, None, "nParam1 kind (2: an item of a batch), nParam2 value, nParam3 state, nParam4 second value, lParam1 number") \
    X(DigitalStatus, 34, Application, Notification, None, None, "the digital channels' state") \
    X(DeviceLoggedOut, 35, Application, Notification, ConfigSessionEnd, None, "lDeviceID was logged out: its configuration session goes") \
    X(UnknownLoginLost, 36, Application, Notification, None, None, "a lost link of login lParam1 that belongs to no stored device") \
    X(LogCleared, 37, Application, Notification, DeviceControl, None, "nResult 1 the log was cleared, else 0") \
    X(SubConnectionLost, 38, Application, Notification, SubConnectionToHost, None, "lParam1 channel") \
    X(ClipStopped, 40, Application, Notification, None, None, "a clip of a played stream ended") \
    X(HostMessage, 41, Application, Notification, HostMessage, None, "a host message without texts, sent as it stands: nParam1 type, nParam2 code, lDeviceID p1, nParam3 p2, nParam4 p3") \
    X(DeviceLinkBroken, 101, Router, Notification, None, None, "lDeviceID lost its link; the router passes it on as 181 and 354") \
    X(CloseVideoByWnd, 152, Monitor, Request, None, LiveView, "nParam1 channel, nParam2 window, nParam3 stop local recording, pBuf1 host object, lParam1 user source, lParam2 play handle, lParam3 keep") \
    X(CloseVideoByCamera, 153, Monitor, Request, None, LiveView, "nParam1 channel, lParam2 play handle") \
    X(CloseVideoByDevice, 154, Monitor, Request, None, LiveView, "nParam1 log out afterwards") \
    X(StartManualRecord, 157, Monitor, Request, None, ManualRecord, "lDeviceID, nParam1 channel, szData folder, nExtra the window") \
    X(StopManualRecord, 158, Monitor, Request, None, ManualRecord, "lDeviceID, nParam1 channel") \
    X(StartPlanRecord, 159, Monitor, Request, None, None, "lDeviceID, nParam1 channel, nParam2 window, szData folder") \
    X(StopPlanRecord, 160, Monitor, Request, None, None, "lDeviceID, nParam1 channel") \
    X(StopAllPlanRecords, 161, Monitor, Request, None, None, "nothing") \
    X(RegisterAlarmRecord, 162, Monitor, Request, None, None, "lDeviceID, nParam1 channel, nParam2 alarm type, lParam1 and lParam2 the times") \
    X(StartAlarmRecord, 164, Monitor, Request, None, None, "lDeviceID, nParam1 channel, nParam2 alarm type, nParam3 window, lParam1 and lParam2 start and end time") \
    X(StopAlarmRecord, 165, Monitor, Request, None, None, "lDeviceID, nParam1 channel, nParam3 window") \
    X(ChangeShowType, 166, Monitor, Request, None, None, "nParam1 channel; refused") \
    X(OpenVideo, 168, Monitor, Notification, None, None, "nParam1 channel, nParam2 stream type, nParam3 sub type, nParam4 play timer, pBuf1 host object, lParam2 window") \
    X(CapturePicture, 170, Monitor, Request, None, LiveView, "nParam1 channel, nParam2 window (-1 by channel), nParam3 sub type, nParam4 the host named the file, lParam1 the host's value, szData path") \
    X(OpenSound, 171, Monitor, Notification, None, None, "nParam1 channel") \
    X(CloseSound, 172, Monitor, Notification, None, None, "nParam1 channel") \
    X(SetColour, 173, Monitor, Notification, None, None, "nParam1 channel, nParam2 brightness, nParam3 contrast, nExtra saturation, nSeq hue") \
    X(SetVolume, 174, Monitor, Notification, None, None, "nParam1 channel, nParam2 level 0 to 10") \
    X(QueryVolume, 175, Monitor, Notification, None, None, "nParam1 channel") \
    X(DrawRectangle, 176, Monitor, Notification, None, None, "nParam1 channel, pBuf1 host object, two corners in szData (at 0 and 256)") \
    X(RegionEnlarge, 177, Monitor, Notification, None, None, "as 176, and nParam2, nParam3 a size, nParam4 on") \
    X(RenderStatus, 178, Monitor, Notification, None, None, "nParam1 first window, nParam2 end window (exclusive) or -1, nParam3 on") \
    X(FluencyLevel, 179, Monitor, Notification, None, None, "nParam1 level") \
    X(SupportOpenGL, 180, Monitor, Notification, None, None, "nParam1 0, pBuf1 the host object of window 0") \
    X(MonitorDeviceLinkBroken, 181, Monitor, Notification, None, None, "from the router: lDeviceID lost its link") \
    X(LoginDevice, 202, Login, Request, None, None, "from a module: log lDeviceID in; nExtra the key of the stashed request") \
    X(DeleteDevice, 203, Login, Request, None, None, "forget lDeviceID when offline or disconnected") \
    X(ReconnectDevice, 204, Login, Request, None, None, "lDeviceID counts as disconnected") \
    X(LogoutDevice, 205, Login, Notification, None, None, "log lDeviceID out: lParam1 its login handle, nResult a result already known when not 0") \
    X(LogoutByLoginHandle, 206, Login, Notification, None, None, "nParam1 device type, nParam2 vendor, lParam1 the login handle to release") \
    X(GetNetworkInfo, 209, Login, Notification, None, None, "propose a free address into pBuf1 (a Tarn_LanDeviceInfo) for lDeviceID") \
    X(ModifyDeviceIP, 210, Login, Notification, None, None, "change a found device's address with pBuf1 (a tagTarn_AddrConfig), re-point lDeviceID") \
    X(PtzSetPreset, 253, Configure, Request, None, None, "nParam1 channel, nParam2 the command, lParam1 preset") \
    X(PtzDeletePreset, 254, Configure, Request, None, None, "as 253") \
    X(PtzGoToPreset, 255, Configure, Request, None, None, "as 253") \
    X(PtzQueryPresets, 256, Configure, Request, None, None, "refused") \
    X(PtzAddTourPoint, 257, Configure, Request, None, None, "nParam1 channel, nParam2 the command, nParam3 tour, nParam4 preset, lParam1 stay time") \
    X(PtzDeleteTourPoint, 258, Configure, Request, None, None, "as 257") \
    X(PtzClearTour, 259, Configure, Request, None, None, "nParam1 channel, nParam2 the command, nParam3 tour") \
    X(PtzDirection, 260, Configure, Request, None, None, "nParam1 channel, nParam2 the command, nParam3 step, lParam2 stop (non-zero) or start") \
    X(PtzLens, 261, Configure, Request, None, None, "zoom, focus and iris: as 260") \
    X(PtzTour, 262, Configure, Request, None, None, "tour start (command 28) or stop (29): nParam1 channel, nParam2 the command, nParam3 tour; waits for a login") \
    X(GetConfig, 263, Configure, Request, None, None, "nParam1 channel, nParam2 type, nParam3 size, nParam4 extra, pBuf1 record") \
    X(SetConfig, 264, Configure, Request, None, None, "as 263") \
    X(GetBitRate, 265, Configure, Request, None, None, "type 54; nParam3 stream, pBuf2 the caller's ints") \
    X(GetBitRateFrameChanged, 266, Configure, Request, None, None, "type 55; nParam3 a value, pBuf2 the video format") \
    X(GetChannelNames, 267, Configure, Request, None, None, "pBuf1 the caller's tarTarn_ChannelNames") \
    X(GetDecoderStatus, 268, Configure, Request, None, None, "pBuf1 the caller's tagTarn_NetDecorderChnStatusAll") \
    X(GetOemStatus, 269, Configure, Request, None, None, "lDeviceID") \
    X(GetByFunction, 270, Configure, Request, None, None, "as 263, szData the function name") \
    X(SetByFunction, 271, Configure, Request, None, None, "as 270") \
    X(Upgrade, 272, Configure, Request, None, None, "nParam2 the kind, szData the firmware file; never acknowledged") \
    X(SetFishEye, 273, Configure, Request, None, None, "nParam1, nParam2") \
    X(ClearSession, 274, Configure, Request, None, None, "lDeviceID") \
    X(DeviceSearch, 275, Configure, Both, None, None, "as a notification a LAN search, answered by 9; refused as a request") \
    X(ReadDeviceLog, 276, Configure, Both, LogItemToHost, None, "request: nParam2 log type, nParam3 0 first, 1 previous, 2 next page, lParam1 and lParam2 times; notification: nParam1 count, szData one log record") \
    X(DeviceLogPage, 277, Configure, Both, LogPageToHost, None, "notification: nParam1 previous page exists, nParam2 next page exists, szData text; refused as a request") \
    X(ExportDeviceLog, 278, Configure, Request, None, None, "as 276, pBuf1 the export callback, pBuf2 its user pointer") \
    X(CacheChannelNames, 279, Configure, Request, None, Configure, "the device's channel names into the data store") \
    X(DecoderConfig, 280, Configure, Request, None, None, "refused") \
    X(GetDigitalTour, 281, Configure, Request, None, Configure, "lParam1 channel, pBuf1 the caller's TQ_DIGI_CH_TOUR_CFG") \
    X(SetDigitalTour, 282, Configure, Request, None, Configure, "as 281") \
    X(LinkWall, 283, Configure, Request, None, Configure, "refused") \
    X(GetScreenDivision, 284, Configure, Request, None, Configure, "acknowledged 1 with nParam2 the division") \
    X(SetScreenDivision, 285, Configure, Request, None, None, "refused") \
    X(EncodeCheck, 286, Configure, Request, None, LiveView, "waits for a login; its answer lets the live view reopen the video it kept") \
    X(StartDevTalk, 352, DevControl, Request, None, LiveView, "lDeviceID, nParam1 talk format, nParam2 channel") \
    X(StopDevTalk, 353, DevControl, Both, None, None, "lDeviceID, nParam1 echoed in the host message") \
    X(DevControlDeviceLinkBroken, 354, DevControl, Notification, None, None, "from the router: lDeviceID lost its link; its talk stops") \
    X(RebootDevice, 355, DevControl, Request, None, None, "lDeviceID; 27 follows") \
    X(SynDeviceTime, 356, DevControl, Request, None, None, "lDeviceID; 28 follows") \
    X(ClearDevLog, 358, DevControl, Request, None, None, "lDeviceID; 37 follows") \
    X(QueryRecord, 402, Playback, Both, RecordFoundToHost, Playback, "request: nParam1 channel, nParam2 alternative kind, nParam3 file type, nParam4 query id, nParam5 stream, lParam2 begin, lParam3 end; notification to the application: lParam1 channel, nResult the outcome (1 a file, its tagTarn_RecordInfo in szData; negative the end or a failure)") \
    X(StartPlayback, 403, Playback, Request, None, Playback, "nParam1 play id, nParam2 the PlaybackMode; a download's path in szData and, by time, its file name at 256") \
    X(StopPlayback, 404, Playback, Request, None, Playback, "nParam1 play id, nParam2 the PlaybackMode; from a played window also nParam3 a flag, nParam4 channel (-1 by time), lParam1 a value, lParam2 window, lParam3 device by file") \
    X(LocalFileEnd, 405, Playback, Request, None, None, "nParam1 window") \
    X(PausePlayback, 406, Playback, Request, None, Playback, "nParam1 play id, nParam2 the PlaybackMode, lParam2 window") \
    X(SeekPlayback, 407, Playback, Request, None, Playback, "nParam1 play id, nParam2 the PlaybackMode, lParam2 window, lDeviceID whether it starts anew at the place, lParam1 permille") \
    X(PlaybackFaster, 408, Playback, Request, None, None, "lDeviceID play id, nParam2 0 file / 1 time, lParam1 play handle, lParam2 window") \
    X(PlaybackSlower, 409, Playback, Request, None, None, "as 408") \
    X(PlaybackNextFrame, 410, Playback, Request, None, None, "as 408") \
    X(PlaybackPrevFrame, 411, Playback, Request, None, None, "as 408") \
    X(PlaybackZoom, 412, Playback, Notification, None, None, "lDeviceID device, nParam1 channel, lParam1 0 file / 1 time, nParam2 and nParam3 a size, nParam4 on, pBuf1 host object, two corners in szData (at 0 and 256)") \
    X(PlaybackSoundOn, 413, Playback, Notification, None, None, "lDeviceID device, nParam1 channel, lParam1 0 file / 1 time") \
    X(PlaybackSoundOff, 414, Playback, Notification, None, None, "as 413") \
    X(Reserved415, 415, Playback, Request, None, Playback, "no sender; acknowledged with 0") \
    X(PlaybackSnapshot, 416, Playback, Request, None, None, "refused") \
    X(StartClip, 417, Playback, Request, None, None, "lDeviceID play id, nParam2 0 file / 1 time, lParam2 window, szData folder (under 256 bytes)") \
    X(StopClip, 418, Playback, Request, None, None, "as 417 without the folder")
// clang-format on
