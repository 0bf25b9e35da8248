#pragma once

// The host's file records as the library's: for playback and for download.

#include "TarnPlayback.h"
#include "TarnRecord.h"

namespace tarn::api {

// A file to play: its stream value in nPlayValue.
TQ_RECORD_INFO playbackRecord(const tagTarn_RecordInfo& file);
// A file to download: the picture flag for kinds above 6, the host's value in nStreamValue.
TQ_RECORD_INFO downloadRecord(const tagTarn_RecordInfo& file);

} // namespace tarn::api
