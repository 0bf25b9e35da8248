#pragma once

// Device control and talk: reboot, the device clock, log clearing,
// pan-tilt-zoom by device and channel, two-way audio with a device, and the
// microphone and talk ports on their own. The outcomes of device requests
// arrive later as (TARN_MSG_DEVICE, ...) messages, sent on the library's
// threads; see TarnMessages.h for their arguments.
//
// Every function here needs the started library: before Tarn_Client_Init and
// after Tarn_Client_UnInit it does nothing and returns -1.

#include "TarnDevice.h"
#include "TarnExport.h"

#include <QString>

// ----- Device control (each returns at once) -----

// Logs the device in (`login` true: a login request, answered by
// TARN_DEVICE_LOGIN_RESULT) or out by the user (false: its live windows
// close, its talk stops, and it is not logged in again by itself until it
// is asked to be). Returns 1 at once; -1 when the library does not run.
TARN_API int Tarn_Client_DeviceLoginOrLogout(long device, bool login);

// Logs the device out and in again (TARN_DEVICE_LOGIN_RESULT follows).
// Returns 1 at once; -1 when the library does not run.
TARN_API int Tarn_Client_DeviceReconnect(long device);

// Pan, tilt and zoom of the camera that live window `window` shows:
// commands 0 to 7 move (`param` the step, `value` non-zero stops), 8 to 13
// zoom, focus and iris, 17 to 19 set, delete and go to preset `value`, 26
// and 27 add and delete a tour point (`value`: tour in the low byte, preset
// in the next, stay time in the upper 16 bits), 28 and 29 start and stop
// tour `value`, 30 clears tour `value`. Nothing is sent for another command
// or a window that shows no live video. Returns 1; -1 when the library
// does not run. Those that report do so with (TARN_MSG_WINDOW,
// TARN_WINDOW_PTZ_DONE).
TARN_API int Tarn_Client_SendPTZCommand(int window, int command, int param, int value);

// Reboots the device. 1 (-1 the library not started); then
// (TARN_MSG_DEVICE, TARN_DEVICE_REBOOTED) p3 1 when the device took it, 0
// when it is unknown, not logged in or refused. A rebooted device drops its
// link and is logged in again once it is back.
TARN_API int Tarn_Client_RebootDevice(long device);
// Sets the device clock to this computer's: 1 (-1 not started); then
// (TARN_MSG_DEVICE, TARN_DEVICE_CLOCK_SET) p3 1 or 0, as above.
TARN_API int Tarn_Client_SycDeviceTime(long device);
// Clears the log of the device of that name (local 8-bit): 1, 0 when no
// device has the name (-1 not started); then (TARN_MSG_DEVICE,
// TARN_DEVICE_LOG_CLEARED) p3 1 or 0.
TARN_API int Tarn_Client_ClearDevLog(const QString& name);
// Pan-tilt-zoom of a channel: commands 28 and 29 start and stop tour `a`;
// 19 goes to preset `a`; any other command moves at speed `a` and stops the
// movement when `b` is not 0. 1 (-1 not started); the configuration module
// carries it out.
TARN_API int Tarn_Client_SendPTZCtrl(long device, int channel, int command, int a, int b);

// ----- Talk (each returns at once) -----

// Starts talk with a device: the default microphone goes to the device as
// G.711 A-law, and the device's audio plays on the default speaker. Channel
// -1 talks to the device itself (a camera always), 0 and up to the camera on
// that channel of a recorder, -2 to every camera of a recorder (their audio
// is not played). 1 (-1 not started); then (TARN_MSG_DEVICE,
// TARN_DEVICE_TALK_STARTED) p2 the channel, p3 0 when talk runs, -3 when it
// could not start (device not online, no microphone, another talk running,
// refused). One talk runs at a time.
TARN_API int Tarn_Client_StartTalk(long device, int channel);
// Stops the device's talk: 1 (-1 not started); then (TARN_MSG_DEVICE,
// TARN_DEVICE_TALK_STOPPED) p2 `channel`, p3 1 when no talk runs, 0 when
// the device refused.
TARN_API int Tarn_Client_StopTalk(long device, int channel);

// ----- The microphone and talk ports on their own (each blocks briefly) -----

// Starts the microphone (8 kHz mono 16-bit PCM, whatever the four numbers
// say) into `callback`, on a thread of the library, until
// Tarn_CLient_CloseAudioRecord. 1, or 0 when a capture runs already (a talk's
// included) or there is no microphone.
TARN_API int Tarn_CLient_OpenAudioRecord(
    void (*callback)(unsigned char* data, unsigned long length, void* user), long bitsPerSample,
    long samplesPerSecond, long length, long reserved, void* user, int vendor);
// Stops the capture Tarn_CLient_OpenAudioRecord started; no callback runs
// once it has returned. 1, or 0 for a vendor the player does not serve.
TARN_API int Tarn_CLient_CloseAudioRecord(int vendor);
// Feeds audio frames of the framed stream to an open talk port: 1 or 0.
TARN_API int Tarn_CLient_InputAudioData(int port, unsigned char* data, unsigned long length);
// Opens (plays on the default speaker) or closes a talk port: 1 or 0.
TARN_API int Tarn_Client_OpenTalk(int port, bool open);
