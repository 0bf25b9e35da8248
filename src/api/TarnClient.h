#pragma once

// libTarnClient: the client core of a video-surveillance application. The
// host drives it through the flat functions Tarn_Client_* and receives
// results and events through one message callback.
//
// Process
//   A QCoreApplication (or QApplication) must exist before Tarn_Client_Init
//   and live until Tarn_Client_UnInit has returned. The library keeps one
//   state per process. Tarn_Client_Init starts its threads; Tarn_Client_UnInit
//   stops and joins all of them; the pair may be repeated, and each start
//   begins afresh (no queued message, kept request, window binding or
//   callback survives a stop). Call Init and UnInit from one thread at a time.
//
// Calls during start and stop
//   Every other function may be called from any thread at any time, also
//   while Tarn_Client_Init or Tarn_Client_UnInit runs on another. While Init
//   runs, a function that needs the started library gives its not-started
//   result until the threads are up. Tarn_Client_UnInit first refuses every
//   new call (each gives its not-started result: -1, a yes/no question 0,
//   a search 0 found), then waits until the calls already running have
//   returned, and only then frees anything: no call meets freed state. It
//   cancels the searches at once (the LAN searches and address changes, a
//   recorder's search of its cameras by command number); the other calls
//   that wait end within their own time limits (configuration by command
//   number up to 15 s, the cloud login and HTTP functions up to theirs), and
//   the stop waits for them. A call from inside the callback while the stop
//   waits is served or refused the same way and never waits for the stop;
//   the callback itself must not wait for the thread that is in
//   Tarn_Client_UnInit. After the stop the functions that work without a
//   start work again.
//
// Threads of the callback
//   The callback runs on the library's threads (its message pump, its worker
//   modules and a few more of its own) and on the host's own thread inside
//   an exported call, sometimes before that call returns. Calls never
//   overlap: the library holds one lock for the whole of each call, so a slow
//   callback delays every other message. It never runs on a thread that
//   carries device traffic or decodes pictures: a slow callback delays no
//   picture of any window.
//
// Inside the callback
//   The host may call exported functions from inside its callback; the lock
//   is recursive. It must not call Tarn_Client_UnInit (which refuses there
//   with -1), nor any function whose description says it waits for an
//   answer (device removal, the LAN search and address change, the cloud
//   login and cloud device changes, the cloud HTTP functions and the update
//   check, configuration by command number): the thread that would answer
//   may be the one running the callback. A login of another user and the
//   rename of a user are refused there with -1.
//
// Lifetime of pointers
//   Texts and records passed to the callback are valid only during the call;
//   copy what you keep. Some messages carry an integer in a text argument
//   instead of a pointer: TarnMessages.h names them, and Tarn_TextArgToInt
//   reads them. A window handle must be a live object when it is given; it
//   may be deleted later (see Pictures below). A buffer handed to a function that
//   answers later must stay valid until its answer has arrived.
//
// Text encoding
//   Texts are NUL-terminated C strings in the local 8-bit encoding, in both
//   directions, unless a function takes a QString. A text copied into a fixed
//   field of a record is cut to the field less one byte and keeps its NUL,
//   except in the fields a record describes as read by their length.
//
// Blocking
//   Every function runs on the caller's thread. Most return as soon as their
//   request is queued and report the outcome later through the callback; the
//   functions that wait say so, with their time limits. Tarn_Client_UnInit
//   waits until the library's threads have ended.
//
// Results
//   Operations return 1 for success, lookups and yes/no questions 1 or 0,
//   Tarn_Client_Init and Tarn_Client_UnInit 0; failures are the negative
//   codes of TarnErrors.h. A missing pointer where one is needed gives -1 (0
//   from a yes/no lookup). A function that needs the started library gives
//   -1 (a yes/no question 0) before Tarn_Client_Init and after
//   Tarn_Client_UnInit, and does nothing. Without it work the functions
//   that only read or write a store (the device list and groups, users,
//   tours, layouts, settings and folders; adding, changing and removing
//   devices excepted), the LAN search and the address change without login,
//   and the constant stubs.
//
// Windows
//   Live windows are numbered 0 to 255 (more may be created), playback
//   windows 256 to 319, bound by the host before use. A negative window
//   number means every live window for manual recording and sound, and a
//   window that does not exist elsewhere.
//
// Pictures (docs/pictures.md)
//   The window handle is the address of a QObject of the host with the slot
//   slot_BufferChange(unsigned long buffer, int width, int height, int length).
//   Binding a handle to a window replaces the object bound before; the old
//   one may have been deleted since. The slot is called on the thread of the
//   object, in order:
//     (1, 1, 1, 1)   the object has been bound to the window;
//     (buffer, w, h, length) one decoded picture: planar YUV 4:2:0, tightly
//                    packed, Y (w x h bytes) then U then V (w/2 x h/2 bytes
//                    each), so length is w * h * 3 / 2;
//     (0, 0, 0, 0)   the window's preview has stopped.
//   The marks 1 and 0 are no addresses. A picture's buffer belongs to the
//   library: it is valid and unchanged until the slot returns, not after;
//   copy what you keep. At most three pictures of a window are on their way
//   to the slot at once; while the host's thread does not run its event loop
//   further pictures are dropped, so a slow host sees fewer pictures, never
//   stale ones that pile up, and costs no growing memory. Deleting the object
//   while its window plays is allowed: its pictures then reach nobody until
//   another object is bound. The object must stay in its thread while bound.

#include "TarnCloud.h"
#include "TarnControl.h"
#include "TarnDeviceConfig.h"
#include "TarnDeviceInfo.h"
#include "TarnDeviceLink.h"
#include "TarnDeviceList.h"
#include "TarnDevices.h"
#include "TarnErrors.h"
#include "TarnExport.h"
#include "TarnInit.h"
#include "TarnLanSearch.h"
#include "TarnMessages.h"
#include "TarnPlayback.h"
#include "TarnPreview.h"
#include "TarnRecording.h"
#include "TarnSnapshot.h"
#include "TarnTours.h"
#include "TarnUsers.h"
