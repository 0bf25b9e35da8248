#pragma once

// The application side of the live view's recording answers, on the pump's
// thread: the manual-recording flags of the data store and of the windows,
// and the host message of a full disk. The module indexes each file before
// it reports it, so nothing here writes the index.

#include "Global/InnerMsg.h"

namespace tarn::record {

// Notification 10: a manual recording that ended clears the camera's flag
// and its window's; a cut file leaves them set. Plan and alarm files leave
// both alone. A manual or alarm recording that ended by itself (its file
// could not be written, or its next file not made) is told to the host as
// a text naming the file, after the flags.
void onRecordFinished(Inner_Msg& msg);
// Notification 12: host message (7, 0) without text.
void onRecordDiskFull(Inner_Msg& msg);
// The answers of requests 157 and 158: the window of the request takes the
// camera's flag.
void onManualRecordAnswered(Inner_Msg& request, Inner_Msg& ack);

} // namespace tarn::record
