#pragma once

// Live windows: binding host objects to window numbers, opening and closing
// live video, sound, colour, rendering and fluency.
//
// Window numbers: 0 to 255 are live windows that always exist; a live window
// of another number (320 to 447 for the two further window classes, which
// stream on logins of their own) comes into being when a handle is bound to
// it; 256 to 319 are playback windows. The functions here act on live
// windows; where a playback window number is accepted it is said.
//
// Every function here but Tarn_Client_CreatePlayWindow needs the started
// library: before Tarn_Client_Init and after Tarn_Client_UnInit it does
// nothing and returns -1 (the yes/no questions and the two window queries
// Tarn_Client_DisplayRegion and Tarn_Client_GetVideoSize return 0).
//
// Opening is asynchronous: the call marks the window and returns; the
// outcome comes as host messages on the library's threads, in this order
// for a good open:
//   (TARN_MSG_WINDOW, TARN_WINDOW_STREAM_STARTED)  the device started the stream
//   (TARN_MSG_PREVIEW, TARN_PREVIEW_OPEN_RESULT)    n 0 (windows below 320)
//   (TARN_MSG_WINDOW, TARN_WINDOW_OPENED)
//   (TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE)     with the first picture
// A refused stream gives TARN_WINDOW_CHANNEL_BUSY or TARN_WINDOW_STREAM_REFUSED
// (and TARN_DEVICE_LINK_LOST for a device whose link is gone), then the open
// result with n -1 and TARN_WINDOW_CLOSED. A closed window gets
// TARN_PREVIEW_CLOSED (below 320) and TARN_WINDOW_CLOSED, and its host
// object the mark (0, 0, 0, 0).
//
// A device that is not online: an open for an offline device asks for its
// login and opens nothing; the host hears TARN_DEVICE_LOGIN_RESULT and opens
// again. A device that is logging in, has lost its link or was logged out by
// the user gets no stream and no answer.
//
// Lost link: when an online device drops or falls silent (within 10 s),
// every live window 0 to 255 opened through Tarn_Client_StartPreview hears
// TARN_PREVIEW_DEVICE_LOST and TARN_WINDOW_CLOSED, then the device
// TARN_DEVICE_LINK_LOST. The library logs the device in again by itself as
// soon as it answers (TARN_DEVICE_LOGIN_RESULT with p3 1); the windows keep
// their device and channel, and the host reopens them.
//
// Sharing: one stream per camera and window class. Opening a camera that
// plays in window A in window B of the same class moves the stream to B; A
// keeps its last picture and gets no more. Opening the same window again
// with the same stream type only rebinds the host object.

#include "TarnExport.h"

#ifdef __cplusplus
#include <QPoint>
#endif

// The kinds of Tarn_Client_CreatePlayWindow.
typedef enum Tarn_WindowKind {
    Tarn_Window_Live = 0,
    Tarn_Window_Playback = 1,
} Tarn_WindowKind;

// Binds `handle`, the address of a host QObject with the slot
// slot_BufferChange (TarnClient.h), to window `window` of `kind`, creating
// the window when the number has none. A bound object is replaced by the
// next one. Another kind does nothing. Returns 0.
TARN_API int Tarn_Client_CreatePlayWindow(int window, void* handle, int kind);

// Opens channel `channel` of `device` in live window `window`, with stream
// `stream` (0 main, 1 sub). With `keep` 0 a window showing live video is
// closed first. The window is looked up for up to 20 ms (blocking) while the
// host may still be creating it; a window that does not appear is given up
// without a message. Returns 1; the outcome follows as messages (above).
TARN_API int Tarn_Client_StartPreview(long device, int window, int channel, int stream, int keep);

// Closes live window `window` when it shows live video. `userSource` 1
// marks a close by the play check. Returns 1.
TARN_API int Tarn_Client_StopPreviewByWnd(int window, int userSource);

// Closes the camera `channel` of `device` in every live and alarm window.
// Returns 1.
TARN_API int Tarn_Client_StopPreview(int device, int channel);

// Opens channel 0 of the stored devices, in id order, in the live windows in
// number order (first device in window 0, and so on) with `stream`, until
// either runs out. Returns 1.
TARN_API int Tarn_Client_StartPreviewAll(int stream);

// 1 when live window `window` plays or is opening, else 0 (also for a window
// that does not exist).
TARN_API int Tarn_Client_IsWindowPlaying(int window);

// The play state of live window `window` (0 idle, 1 opening or playing, 2
// paused, 4 single frames) with its play type written to `playType` (1
// live, 2 playback of a device, 3 of a local file). -23 when there is no
// such live window or it plays nothing (play type 0); -1 for a null
// `playType`.
TARN_API int Tarn_Client_GetPlayStatus(int window, int* playType);

// The device and channel of live window `window`. Returns 1 while it plays,
// 0 when idle (the outputs are still written), -37 for a window that does not
// exist, -1 for a null output.
TARN_API int Tarn_Client_GetWndChannelInfo(int window, long* device, int* channel);

#ifdef __cplusplus
// Digital zoom of window `window`: the region from `from` to `to` of a
// `width` x `height` picture, switched on or off by `on`. Below 256 it goes
// to the live window's player; from 256 on to the playback window's (for a
// device's recording its playback is asked, for local files their player).
// The host draws enlarged regions itself, so nothing else changes. 1 when
// the window exists (a playback window of local files: and its player),
// else 0; 0 when the library is not started.
TARN_API int Tarn_Client_DisplayRegion(int window, QPoint from, QPoint to, int width, int height, bool on);
#endif

// The picture size of window `window` (live below 256, playback from 256 on)
// once it has shown a picture: 1 with `width` and `height` written, else 0
// and nothing written (also before the first picture of a window that plays,
// for a null output and when the library is not started).
TARN_API int Tarn_Client_GetVideoSize(int window, int* width, int* height);

// Makes sure the decode channel of `window` exists. Returns 0.
TARN_API int Tarn_Client_AlarmDraw(int window);

// Sound of window `window`, or of every live window for a negative number
// (those the host created above 255 among them).
// The window's sound flag becomes 1 when the window plays; the outcome of a
// live window follows as (TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED). A
// playback window sounds what it plays, a device recording or local files.
// Sound is one output shared by all windows. Return 1.
TARN_API int Tarn_Client_OpenSound(int window);
TARN_API int Tarn_Client_CloseSound(int window);

// 1 when the window's sound flag is on, else 0 (also for -1).
TARN_API int Tarn_Client_isSounding(int window);

// Colour of live window `window`: brightness, contrast, saturation and hue,
// each 0 to 128 with 64 neutral. Get fills `values` while the window plays
// (each 64 when the picture has none); Set applies them to the camera and
// follows with (TARN_MSG_WINDOW, TARN_WINDOW_COLOUR_SET). Return 0, also for
// a null array, which is not touched.
TARN_API int Tarn_Client_GetColorInfo(int window, int values[4]);
TARN_API int Tarn_Client_SetColorInfo(int window, const int values[4]);

// Rendering of the windows `window` up to, not including, `endWindow` (-1:
// `window` alone). This player always renders to the host object, so it
// changes nothing. Returns 1.
TARN_API int Tarn_Client_SetPlayRenderStatus(int window, int endWindow, int on);

// The fluency level 1 to 7 (Local/FluencyLevel): lower values show pictures
// sooner, higher ones smoother; applied to every playing window and to later
// opens. Returns 1.
TARN_API int Tarn_Client_SetFluencylevel(int level);

// 1 when live window 0 exists, else 0.
TARN_API int Tarn_Client_IsSupportOpenGL(void);
