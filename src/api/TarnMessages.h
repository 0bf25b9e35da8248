#pragma once

// Host messages: what the library tells the host through its message
// callback. Every message is a (type, code) pair with up to six arguments;
// arguments a message does not name are 0 or null. See TarnClient.h for the
// threads the callback runs on and what it may call.

#include <stdint.h>

// The first argument of the callback: the family of the message.
typedef enum tagTarn_MsgType {
    TARN_MSG_DEVICE = 1,     // device events (Tarn_DeviceMsgCode)
    TARN_MSG_PREVIEW = 2,    // live preview (Tarn_PreviewMsgCode)
    TARN_MSG_WINDOW = 3,     // windows, playback, tours, recording and conversion (Tarn_WindowMsgCode)
    TARN_MSG_CONFIG = 4,     // configuration results (Tarn_ConfigMsgCode)
    TARN_MSG_ERROR_TEXT = 7, // error texts (Tarn_ErrorTextMsgCode)
    TARN_MSG_ALARM = 8,      // alarms: the code is the alarm type
} Tarn_MsgType;

// The host's message callback.
//   type, code  what happened
//   p1          the device id where the message concerns a device
//   p2, p3      two integers
//   s1, s2      two texts or records, valid only during the call; some
//               messages carry an integer here instead (see below)
//   n           a number
//   user        the pointer given to Tarn_Client_Init
typedef void (*ClientMsgCallBack)(
    tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2, unsigned long n, void* user);

// Integers in text arguments. These messages carry an integer in the
// pointer-sized text argument itself, not a pointer to a text:
//   (TARN_MSG_ALARM, any code)                s1
//   (TARN_MSG_WINDOW, TARN_WINDOW_PTZ_DONE)    s1
//   (TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED) s1
//   (TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE) s1 and s2
//   (TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS) s1 and s2
//   (TARN_MSG_WINDOW, TARN_WINDOW_RECORD_STATE) and (TARN_MSG_WINDOW, TARN_WINDOW_RECORD_STOPPED) s1
//   (TARN_MSG_CONFIG, TARN_CONFIG_READ)       s2
//   (TARN_MSG_CONFIG, TARN_CONFIG_WRITTEN)    s1
//   (TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STATE) and (TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STOPPED) s1
// Read them with Tarn_TextArgToInt; the library builds them with Tarn_IntToTextArg.
static inline char* Tarn_IntToTextArg(int64_t value) { return (char*)(intptr_t)value; }
static inline int64_t Tarn_TextArgToInt(const char* arg) { return (int64_t)(intptr_t)arg; }

// Codes of TARN_MSG_DEVICE.
typedef enum Tarn_DeviceMsgCode {
    // A device of the list was saved (added through an edit, changed, or
    // re-addressed from a LAN search). p1 device, p2 0, p3 1.
    TARN_DEVICE_CHANGED = 1,
    // The outcome of a device login. p1 device, p2 0, p3 1 when the device
    // is logged in, else the negative client error (-3 also for a device that
    // does not answer, or whose cloud serial is offline). Sent on the thread
    // that made the login, for every attempt; for a cloud serial found
    // offline, on the library's message pump.
    TARN_DEVICE_LOGIN_RESULT = 3,
    // One entry of a device log query. p1 device, p3 the number of entries
    // on the page, s1 the entry (a tagTarn_LogInfo record).
    TARN_DEVICE_LOG_ENTRY = 10,
    // The page state of a device log query. p1 device, p2 1 when a previous
    // page exists, p3 1 when a next page exists, s1 a text.
    TARN_DEVICE_LOG_PAGE = 11,
    // A device record query. p1 device, p2 channel, p3 the outcome: 1 for
    // one found file (its tagTarn_RecordInfo record in s1), -2 the end of the
    // query, -1 nothing found, another negative value a failure (s1 null for
    // every negative outcome).
    TARN_DEVICE_RECORD_FOUND = 12,
    // Talk with a device started (Tarn_Client_StartTalk). p1 device, p2 the
    // channel asked for, p3 0 when talk runs, -3 when it could not start
    // (device not online, no microphone, another talk running, refused).
    TARN_DEVICE_TALK_STARTED = 5,
    // Talk stopped. p1 device, p2 the channel given, p3 1 when no talk runs
    // afterwards, 0 when the device refused to stop.
    TARN_DEVICE_TALK_STOPPED = 6,
    // The outcomes of a reboot, an upgrade, a clock setting and a log
    // clearing. p1 device, p3 1 when the device did it, else 0.
    TARN_DEVICE_REBOOTED = 7,
    TARN_DEVICE_UPGRADED = 8,
    TARN_DEVICE_CLOCK_SET = 9,
    TARN_DEVICE_LOG_CLEARED = 17,
    // An address proposal (Tarn_Client_GetAutoGetAddress). p1 device, p2 0,
    // p3 1 a free address was found, 0 none (the record holds the next
    // address all the same), -1 the host has no loop-back interface or the
    // record was null (nothing written).
    TARN_DEVICE_ADDRESS_PROPOSAL = 15,
    // A change of a stored device's address (Tarn_Client_ModifyDeviceIP).
    // p1 device (0 for device 0), p2 0, p3 1 changed, re-pointed and logging
    // in again; 0 no stored device has the found device's serial and MAC;
    // -1 a bad request, a null record or a refused store; else the negative
    // client error of the change (-7 refused account, -4 no answer).
    TARN_DEVICE_ADDRESS_CHANGED = 16,
    // A plan recording of a window, or a clip of a playback window, is about
    // to start (whether or not the start succeeds). p1 device, p2 channel,
    // p3 window.
    TARN_DEVICE_PLAN_RECORD_STARTING = 13,
    // A plan recording, or a clip of a playback window, was stopped on
    // request. p1 device, p2 channel, p3 -1.
    TARN_DEVICE_PLAN_RECORD_STOPPED = 14,
    // A device lost its link (after the windows of it heard
    // TARN_PREVIEW_DEVICE_LOST), was logged out by the user, or refused a
    // stream because its link is gone. p1 device. The library logs a lost
    // device in again by itself; TARN_DEVICE_LOGIN_RESULT tells when.
    TARN_DEVICE_LINK_LOST = 4,
} Tarn_DeviceMsgCode;

// Codes of TARN_MSG_PREVIEW.
typedef enum Tarn_PreviewMsgCode {
    // One channel's connection of a device was lost. p1 device, p2 channel.
    TARN_PREVIEW_SUB_CONNECTION_LOST = 4,
    // The outcome of an open of a live window below 320. p1 device,
    // p2 channel, p3 stream type (0 main, 1 sub), n the result widened with
    // its sign: 0 opened, negative failed.
    TARN_PREVIEW_OPEN_RESULT = 0,
    // A live view of a window below 320 was closed. p1 device, p2 channel,
    // p3 window.
    TARN_PREVIEW_CLOSED = 1,
    // A live window lost its device with the device's link. p1 device,
    // p2 channel, p3 window, n its stream type. The window keeps its device
    // and channel for a reopen.
    TARN_PREVIEW_DEVICE_LOST = 3,
} Tarn_PreviewMsgCode;

// Codes of TARN_MSG_WINDOW.
typedef enum Tarn_WindowMsgCode {
    // A pan-tilt-zoom command was carried out. p1 device, p2 channel,
    // p3 command, s1 an integer: the outcome.
    TARN_WINDOW_PTZ_DONE = 18,
    // A live view's sound was switched. p1 device, p2 channel, p3 1 on or 0
    // off, s1 an integer: the outcome.
    TARN_WINDOW_SOUND_SWITCHED = 19,
    // A live view's colour was set. p1 device, p2 channel, p3 the value.
    TARN_WINDOW_COLOUR_SET = 20,
    // Everything of the logged-in user has been read: groups, devices,
    // layouts, tours, settings, record plans and alarm settings. p1 -1,
    // p2 -1, p3 -1. Sent once per login on the loader's thread.
    TARN_WINDOW_ALL_DATA_READ = 21,
    // A window's plan recording changed its state. p1 device, p2 channel,
    // p3 window, s1 an integer: 1 it records, 0 it does not.
    TARN_WINDOW_RECORD_STATE = 3,
    // A window's plan recording was stopped. p1 device, p2 channel, p3
    // window, s1 an integer: the stop's outcome (1).
    TARN_WINDOW_RECORD_STOPPED = 4,
    // A live window opened. p1 device, p2 channel, p3 window, n 0.
    TARN_WINDOW_OPENED = 0,
    // A live window failed to open, was closed or lost its device. p1 device,
    // p2 channel, p3 window, n the failed open's result, else 0.
    TARN_WINDOW_CLOSED = 1,
    // A snapshot was taken. p1 device, p2 channel, p3 window (-1 for a
    // snapshot by channel), s1 the file's path (the first free
    // "<stem>-N<extension>" when a file had the name), n the host's value of a
    // snapshot by channel, else 0. Not sent for a failed snapshot, nor for
    // one by window whose path the host gave; but a playback window's
    // snapshot is always told, s1 null when it failed.
    TARN_WINDOW_SNAPSHOT = 2,
    // The picture size of a window changed, or a stream moved to it.
    // p1 window (not a device), p2 width, p3 height. Sent by the library's
    // message pump, in the order the sizes were seen.
    TARN_WINDOW_PICTURE_SIZE = 7,
    // The device started a window's stream. p1 device, p2 1 for a camera
    // with two sensors, else 0, p3 window.
    TARN_WINDOW_STREAM_STARTED = 27,
    // The device has no free stream for the channel. p1 device, p2 channel,
    // p3 window.
    TARN_WINDOW_CHANNEL_BUSY = 28,
    // The device refused a stream. p1 device, p2 channel, p3 the client
    // error (TarnErrors.h).
    TARN_WINDOW_STREAM_REFUSED = 29,
    // A tour shows its next project: the windows of its block have been
    // closed and the project's channels are about to open. p3 the project's
    // window mode. Sent on the tour's own thread.
    TARN_WINDOW_TOUR_PROJECT = 17,
    // Recordings (docs/playback.md). A playback of a device began or ended in
    // a window: p1 device, p2 channel, p3 window.
    TARN_WINDOW_PLAYBACK_STARTED = 8,
    TARN_WINDOW_PLAYBACK_STOPPED = 9,
    // Progress of a download by file or by time: p1 device, p2 channel,
    // p3 the download's id, s1 the file on the device (by time: the name
    // given), s2 the local file, n permille (1000: complete).
    TARN_WINDOW_DOWNLOAD_FILE_PROGRESS = 10,
    TARN_WINDOW_DOWNLOAD_TIME_PROGRESS = 11,
    // A download by file or by time was refused (p3 -1: one of the camera
    // runs) or stopped (p3 -2, also when its link was lost): p1 device,
    // p2 channel, s1 the file on the device or the name given.
    TARN_WINDOW_DOWNLOAD_FILE_ENDED = 12,
    TARN_WINDOW_DOWNLOAD_TIME_ENDED = 13,
    // A playback window was paused (p3 1) or goes on (p3 0): p1 device, p2 channel.
    // A device playback's comes once its player holds still: a picture shown
    // before the pause never follows it.
    TARN_WINDOW_PLAYBACK_PAUSED = 14,
    // A playback window's state: p1 device, p2 channel, p3 0 started or 1
    // closed by the host, refused by the device or at the end of local files
    // (a device playback that ends by itself sends none), s1 0, s2 an
    // integer: the window, n 1 for a device playback, 0 for local files.
    TARN_WINDOW_PLAYBACK_STATE = 15,
    // A playback window's speed changed: p1 device, p2 channel, p3 the speed
    // (1024 normal), n 1 for a device playback.
    TARN_WINDOW_PLAYBACK_SPEED = 16,
    // A conversion (Tarn_Client_ChangedRecordFormatFromH264ToAVI, ...ToMp4)
    // is complete: s1 the source path when it was queued with a non-zero
    // value, else an empty text; s2 the target's path as written (the first
    // free "<stem>-N<extension>" when a file had the target's name).
    TARN_WINDOW_CONVERSION_DONE = 26,
    // A clip of a device playback window (Tarn_Client_StartManualRecord on a
    // playback window) changed its state: p1 device, p2 channel, p3 window,
    // s1 an integer: 1 it records, 0 it does not.
    TARN_WINDOW_CLIP_STATE = 30,
    // A clip of a playback window was finished: p1 device, p2 channel,
    // p3 window, s1 an integer: 1.
    TARN_WINDOW_CLIP_STOPPED = 31,
} Tarn_WindowMsgCode;

// Codes of TARN_MSG_CONFIG.
typedef enum Tarn_ConfigMsgCode {
    // Firmware upgrade progress. p1 device (-1: a batch upgrade has ended),
    // p2 the kind (2: an item of a batch), p3 a value, s1 an integer: the
    // upgrade state, s2 an integer: a second value, n a number.
    TARN_CONFIG_UPGRADE_PROGRESS = 10,
    // A configuration read by type number. p1 device, p2 channel, p3 type,
    // s1 the caller's record, s2 an integer: the record size (the declared
    // size for types 55, 359, 360, 363, 365, 368 and types without a
    // record; for type 67 the search protocol), n the result as an unsigned
    // value (1 success, else a negative client error).
    TARN_CONFIG_READ = 0,
    // A configuration written by type number. p1 device, p2 channel, p3
    // type, s1 an integer: the result. For type 368 also s2 the caller's
    // record and n its size.
    TARN_CONFIG_WRITTEN = 1,
    // p1 device, p2, p3 and n the module's three values, s1 a record.
    TARN_CONFIG_QUALIFIED_RATE = 2,
    // An encode bit-rate table. p1 device, p2 channel, p3 stream (0 main,
    // 1 extra), s1 32 ints (a copy valid during the call), n the result. A
    // read of type 42 sends stream 0's and then stream 1's after its
    // TARN_CONFIG_READ.
    TARN_CONFIG_BIT_RATE_TABLE = 3,
    // The channel names and the decoder's channel states. p1 device, p3 the
    // result, s1 the caller's record. A decoder of another maker's (vendor
    // 7) answers its status read with both: the names then come in a record
    // of the library's, valid until Tarn_Client_UnInit and overwritten by
    // that device's next status read.
    TARN_CONFIG_CHANNEL_NAMES = 4,
    TARN_CONFIG_DECODER_STATUS = 5,
    // Fisheye mode. p1 device, p2, p3 and n the three values.
    TARN_CONFIG_FISHEYE = 6,
    // The OEM status. p1 device, p2 -1, p3 the result.
    TARN_CONFIG_OEM_STATUS = 7,
    // A configuration by function name read or written. p1 device, p2
    // channel, p3 function, n the result.
    TARN_CONFIG_FUNCTION_READ = 8,
    TARN_CONFIG_FUNCTION_WRITTEN = 9,
} Tarn_ConfigMsgCode;

// Codes of TARN_MSG_ERROR_TEXT.
typedef enum Tarn_ErrorTextMsgCode {
    // s1 the text in the local 8-bit encoding, p3 its length in bytes.
    TARN_ERROR_TEXT = 0,
    // The same pair with s1 null and p3 0: no record disk has room (more
    // than 1,024 MiB available above its reserve) and none is being recycled
    // into room; every plan recording has been stopped. Every two seconds
    // while it lasts.
    TARN_ERROR_RECORD_DISK_FULL = 0,
} Tarn_ErrorTextMsgCode;
