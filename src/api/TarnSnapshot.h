#pragma once

// Snapshots of windows and cameras, and their folder.
//
// A snapshot is the picture the window shows, written whole as a BMP file,
// or as a JPEG file when the name ends in ".jpg" or ".jpeg". A file the
// library names is "<snapshot folder>/<local time as yyyyMMddhhmmsszzz>"
// with ".bmp" for snapshot type 0 and ".jpg" otherwise. Missing folders of
// the path are created. A path longer than 511 bytes is refused (but for a
// playback window).
//
// The answer of a live window or a camera comes as (TARN_MSG_WINDOW,
// TARN_WINDOW_SNAPSHOT) on the library's pump thread when the snapshot was
// taken, with s1 the path; a failed snapshot, and one by window whose path
// the host gave, get no message. A playback window answers on the caller's
// thread (below).
//
// Snapshots need the started library: before Tarn_Client_Init and after
// Tarn_Client_UnInit they return -1; the folder functions work before.

#include "TarnExport.h"

// A snapshot of playing live window `window` into `path` (null or empty:
// a file named by the time). `reserved` is not used. Returns 1 when the
// request was sent, 0 when the window does not exist or does not play, or
// the path is too long.
//
// A playback window (256 and above) is taken at once on the caller's thread:
// the picture it shows, also while paused or stepping, whether it plays a
// device recording or local files. Returns 1 when the file was written, else
// 0; a playback window that exists always sends (TARN_MSG_WINDOW,
// TARN_WINDOW_SNAPSHOT) before the call returns, s1 null when no picture was
// written.
TARN_API int Tarn_Client_CaptureByWnd(int window, int reserved, const char* path);

// A snapshot of channel `channel` of `device` into `path` (null or empty: a
// file named by the time). A camera that no window shows gets a stream of
// its own for as long as its first picture takes (up to 2 s, during which
// other live-view requests wait). A device that is not online is logged in
// first, once; when that fails the snapshot is dropped. `userValue` comes
// back as n of the answer, whose p3 is -1. `reserved` is not used. Returns 1;
// -1 for a path that is too long.
TARN_API int Tarn_Client_CaptureByChannel(
    long device, int channel, int reserved, const char* path, int userValue);

// Sets the snapshot folder and type (0 BMP, any other JPEG) of files the
// library names, and saves the folder settings. Returns 1; -1 for a null folder.
TARN_API int Tarn_Client_SetCapturePath(const char* folder, int type);

// Copies the snapshot folder into `buffer`, at most `size` bytes, with no
// terminating zero when it fills them. Returns 1; -1 for a null buffer or a
// size below 1.
TARN_API int Tarn_Client_GetCapturePath(char* buffer, int size);
