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
//   (TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE) s2
//   (TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS) s1 and s2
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
    // that made the login, for every attempt.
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
} Tarn_DeviceMsgCode;

// Codes of TARN_MSG_PREVIEW.
typedef enum Tarn_PreviewMsgCode {
    // One channel's connection of a device was lost. p1 device, p2 channel.
    TARN_PREVIEW_SUB_CONNECTION_LOST = 4,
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
    TARN_WINDOW_PLAYBACK_PAUSED = 14,
    // A playback window's state: p1 device, p2 channel, p3 0 started or 1
    // closed, s2 an integer: the window, n 1 for a device playback, 0 for local files.
    TARN_WINDOW_PLAYBACK_STATE = 15,
    // A playback window's speed changed: p1 device, p2 channel, p3 the speed
    // (1024 normal), n 1 for a device playback.
    TARN_WINDOW_PLAYBACK_SPEED = 16,
    // A conversion (Tarn_Client_ChangedRecordFormatFromH264ToAVI, ...ToMp4)
    // is complete: s1 the source path when it was queued with a non-zero
    // value, else an empty text.
    TARN_WINDOW_CONVERSION_DONE = 26,
} Tarn_WindowMsgCode;

// Codes of TARN_MSG_CONFIG.
typedef enum Tarn_ConfigMsgCode {
    // Firmware upgrade progress. p1 device (-1: a batch upgrade has ended),
    // p2 the kind (2: an item of a batch), p3 a value, s1 an integer: the
    // upgrade state, s2 an integer: a second value, n a number.
    TARN_CONFIG_UPGRADE_PROGRESS = 10,
} Tarn_ConfigMsgCode;

// Codes of TARN_MSG_ERROR_TEXT.
typedef enum Tarn_ErrorTextMsgCode {
    // s1 the text in the local 8-bit encoding, p3 its length in bytes.
    TARN_ERROR_TEXT = 0,
} Tarn_ErrorTextMsgCode;
