#pragma once

// The AVI writer of the decode channels' recordings: frames of a device
// stream, as the stream parser delivers them, become an AVI file with H.264
// video ("00dc"), the device's audio as 16-bit PCM ("01wb") and an "idx1"
// index. Side data is carried into the next video frame and G.711 sound is
// decoded here; the file itself is written by the AVI recorder that the
// stream player's recordings share (platform/avi), so every AVI recording
// has one layout. It knows nothing of channels or devices;
// docs/recording-formats.md describes the file and what a crash costs.
//
// A context is used by one thread at a time (the channel holds its record
// lock around every call). No call blocks beyond its own file writes.

#include "OrbelParser.h"

// Creates the file at `path` (replacing it) and returns the writer's context,
// or null when the file cannot be created or the path is longer than 1,019
// bytes. A side index "<path>.idx" left by an earlier recording is deleted.
void* aviConv_init(const char* path);

// Takes one frame: `data` and `length` are the whole frame, its header first,
// and `frame` the parser's record of it. Returns 0 when the frame is in the
// file (or kept as side data for the next video frame); -1 when the context,
// data or record is null, the frame is shorter than 17 bytes, no key frame
// has come yet, the file would pass 4 GiB, or a write failed. A write failure
// is written to the error log, once for a run of failures; after a lost video
// frame the writer waits for the next key frame. Audio before the first key
// frame is refused but sets the audio format.
int aviConv_addFrame(void* context, unsigned char* data, int length, H264_FRAME_INFO* frame);

// Writes the index and the final header, closes the file, deletes the side
// index and frees the context. Returns 0; -1 for a null context, for a file
// that never saw a key frame (it keeps its zero header) and when a write
// failed (the file then stays readable without its index, and the error log
// has a line).
int aviConv_free(void* context);
