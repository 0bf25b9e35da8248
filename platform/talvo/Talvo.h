/*
 * The stream player: decodes the framed stream of the devices
 * (docs/stream-format.md) and recorded files on numbered ports, hands every
 * picture to a display callback, plays sound, takes snapshots, records and
 * converts files. Plain C.
 *
 * Ports: 0 to 511. A port is opened with TALVO_OpenStream or TALVO_OpenFile
 * and closed with TALVO_CloseStream or TALVO_CloseFile. A closed port holds no
 * thread and no memory, and every call on it fails (returns 0) without
 * effect, except TALVO_SetTimerType, TALVO_SetStreamOpenMode and
 * TALVO_SetDisplayCallBack, which may be called before the open and are kept
 * for it.
 *
 * Threads: TALVO_Play starts one decode thread for the port; TALVO_Stop and
 * the close end it. Every callback of a port (display, draw, play end, file
 * end) runs on that thread, one at a time. A callback may call any function
 * of this header; TALVO_Stop or a close called from inside a callback of the
 * same port returns at once and the thread ends after the callback returns.
 * Every other call of TALVO_Stop or a close returns only when no callback of
 * the port runs any more. A data recording writes its file on a thread of its
 * own, from TALVO_StartDataRecord to TALVO_StopDataRecord or the close.
 *
 * Results: non-zero for success, 0 for failure unless a function says
 * otherwise; TALVO_GetLastError tells why. No function blocks for long
 * except TALVO_Stop and the closes (until a running callback returns),
 * TALVO_StopDataRecord (until the file is complete) and TALVO_ConvertFile
 * (until the target is complete). Paths are UTF-8.
 *
 * Process-wide: the player silences the log output of libav*, whose
 * complaints about damaged streams would only fill the host's output.
 */
#ifndef TALVO_H
#define TALVO_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TALVO_BUILDING)
#define TALVO_API __attribute__((visibility("default")))
#else
#define TALVO_API
#endif

enum { TALVO_MAX_PORTS = 512 };

/* TALVO_SetStreamOpenMode */
enum TalvoStreamMode {
    TALVO_STREAM_LIVE = 0,    /* stays live: a bounded queue, skips to a key frame when behind */
    TALVO_STREAM_PLAYBACK = 1 /* loses nothing: every frame is shown, paced by its frame rate */
};

/* The `type` of a picture given to the display callback. */
enum { TALVO_PICTURE_YUV420 = 3 };

/* Colour values of TALVO_SetColor: 0 to 128, 64 leaves the picture as it is. */
enum { TALVO_COLOR_MIN = 0, TALVO_COLOR_NEUTRAL = 64, TALVO_COLOR_MAX = 128 };

/* TALVO_SetVolume */
enum { TALVO_VOLUME_MAX = 65535 };

/* TALVO_ConvertFile */
enum TalvoConvertType {
    TALVO_CONVERT_AVI = 2, /* the video stream and the audio as 16-bit PCM, in AVI */
    TALVO_CONVERT_MP4 = 3  /* the video stream and the audio as AAC, in MP4 */
};

/* TALVO_ResetBuffer, TALVO_GetBufferValue */
enum TalvoBufferType {
    TALVO_BUFFER_PICTURES = 1,       /* decoded pictures waiting: none, each is shown as decoded */
    TALVO_BUFFER_FRAMES = 3,         /* frames queued for the decode thread */
    TALVO_BUFFER_RECORD_PENDING = 4, /* frames of the data recording not yet written */
    TALVO_BUFFER_RECORD_DROPPED = 5  /* frames the running or last data recording left out */
};

/* TALVO_GetLastError */
enum TalvoError {
    TALVO_OK = 0,
    TALVO_ERR_PORT = 1,  /* port out of range, or not open */
    TALVO_ERR_ORDER = 2, /* the call does not fit the port's state */
    TALVO_ERR_PARAM = 3, /* a bad argument */
    TALVO_ERR_NO_MEMORY = 4,
    TALVO_ERR_OPEN_FILE = 5,     /* a file cannot be opened or created */
    TALVO_ERR_FORMAT = 6,        /* a file's content is not one the player reads */
    TALVO_ERR_WRITE = 7,         /* writing a file failed */
    TALVO_ERR_DECODE = 8,        /* no decoder for the stream, or no picture yet */
    TALVO_ERR_BUFFER_FULL = 9,   /* a played-back stream exceeded its hard limit */
    TALVO_ERR_NOT_SUPPORTED = 10 /* the player does not offer this */
};

/* A decoded picture: planar YUV 4:2:0, tightly packed, Y then U then V, so
 * `size` is width * height * 3 / 2. `stamp` is the picture's time in
 * milliseconds since 1970. The bytes are valid until the callback returns. */
typedef void (*TALVO_DisplayCallback)(
    long port, char* picture, long size, long width, long height, long stamp, long type, void* user);
/* File end, play end. */
typedef void (*TALVO_PortCallback)(long port, void* user);
/* Called once per shown picture, after the display callback. `context` is
 * reserved and null. */
typedef void (*TALVO_DrawCallback)(long port, void* context, void* user);
/* Conversion progress: `current` of `total` frames. */
typedef void (*TALVO_ProgressCallback)(unsigned long current, unsigned long total, void* user);

/* ---- Streams ---------------------------------------------------------------- */

/* Opens `port` for a stream fed by TALVO_InputData. `header` and
 * `headerSize` are reserved (null, 0). `bufferBytes` bounds the queue of a
 * live stream (at least 64 KiB are used). Fails on an open port. */
TALVO_API int TALVO_OpenStream(
    long port, const unsigned char* header, unsigned long headerSize, unsigned long bufferBytes);
/* Stops the port (see TALVO_Stop), ends a data recording and closes the
 * stream; the port's callbacks and settings are cleared. */
TALVO_API int TALVO_CloseStream(long port);
/* enum TalvoStreamMode, before or after the open; a change applies to frames
 * fed from then on. */
TALVO_API int TALVO_SetStreamOpenMode(long port, unsigned long mode);
/* Takes bytes of the framed stream, in pieces of any size; never blocks.
 * Null `data` marks the end of the stream: the play-end callback follows
 * once every frame fed before is shown. Data fed after the mark cancels it.
 * A live stream always takes the bytes (dropping what is queued when it falls
 * behind); a played-back stream takes them unless it holds 64 times its
 * buffer size already (TALVO_ERR_BUFFER_FULL). */
TALVO_API int TALVO_InputData(long port, const unsigned char* data, unsigned long length);

/* ---- Playing ------------------------------------------------------------------- */

/* Starts the decode thread; on a playing port, leaves pause and single
 * frames and returns to normal speed. `window` is reserved (null). */
TALVO_API int TALVO_Play(long port, void* window);
/* Ends the decode thread and returns when no callback of the port runs (see
 * the top of this header). Queued frames are dropped; a file goes back to
 * its start. */
TALVO_API int TALVO_Stop(long port);
/* Non-zero pauses, 0 resumes. */
TALVO_API int TALVO_Pause(long port, unsigned long pause);
/* Null `callback` stops the pictures. May be called before the open. */
TALVO_API int TALVO_SetDisplayCallBack(long port, TALVO_DisplayCallback callback, void* user);
/* How many decoded pictures may wait for display; accepted (pictures are
 * shown as they are decoded). */
TALVO_API int TALVO_SetDisplayBuf(long port, unsigned long count);
TALVO_API int TALVO_RigisterDrawFun(long port, TALVO_DrawCallback callback, void* user);
/* Called once when every frame of a stream ended by TALVO_InputData(port,
 * null, ...) has been shown. */
TALVO_API int TALVO_PlayEndCallBack(long port, TALVO_PortCallback callback, void* user);
/* 1 to 6, 1 shows a picture as soon as it is decoded; higher levels pace a
 * live stream by its frame rate and let it fall further behind before
 * catching up. */
TALVO_API int TALVO_AdjustFluency(long port, int level);
/* Accepted, before or after the open; pacing uses the monotonic clock
 * whatever the type. */
TALVO_API int TALVO_SetTimerType(long port, unsigned long type);
/* Parameter 0: the stream's original bit rate (an int at `value`); accepted. */
TALVO_API int TALVO_SetParam(long port, int type, void* value);

/* Doubles or halves the speed of a played-back stream or file, from 1/8 to 8;
 * fails at the limit. */
TALVO_API int TALVO_Fast(long port);
TALVO_API int TALVO_Slow(long port);
/* Pauses and shows the next picture. */
TALVO_API int TALVO_NextFrame(long port);
/* Pauses and shows the picture before the one shown: of a file, or of a
 * played-back stream as far back as the key frame before its newest one
 * (at most 500 frames); fails on a live stream and beyond that. */
TALVO_API int TALVO_PrevFrame(long port);
/* Shows the last picture again. */
TALVO_API int TALVO_RefreshPlay(long port);

/* Seconds since 1970 of the picture shown; 0 before the first. */
TALVO_API unsigned long TALVO_GetCurTimeStamp(long port);
/* The size of the last decoded picture; fails before the first. Cheap: it
 * may be asked for every packet. */
TALVO_API int TALVO_GetPictureSize(long port, int* width, int* height);

/* TALVO_BUFFER_FRAMES drops the queued frames, and the next picture comes
 * from the next key frame; TALVO_BUFFER_PICTURES has nothing to drop. */
TALVO_API int TALVO_ResetBuffer(long port, unsigned long type);
/* Drops the bytes fed and not yet decoded. */
TALVO_API int TALVO_ResetSourceBuffer(long port);
/* enum TalvoBufferType. TALVO_BUFFER_FRAMES: the frames queued.
 * TALVO_BUFFER_RECORD_PENDING: the frames the running data recordings have
 * taken and not yet written (0 when none runs). TALVO_BUFFER_RECORD_DROPPED:
 * the frames each data recording that runs, or else the one of its number
 * stopped last, left out because the disk fell behind, summed. TALVO_BUFFER_PICTURES and other types:
 * 0, as pictures are shown as they are decoded. */
TALVO_API unsigned long TALVO_GetBufferValue(long port, unsigned long type);
/* Bytes the live queue can still take before it drops frames. */
TALVO_API unsigned long TALVO_GetSourceBufferRemain(long port);

/* ---- Files ---------------------------------------------------------------------- */

/* Opens a file by its content: the framed stream under any name, the AVI
 * files of the device recordings and the player's own recordings. A file cut
 * off by a crash plays as far as it goes. Fails on an open port. */
TALVO_API int TALVO_OpenFile(long port, const char* path);
TALVO_API int TALVO_CloseFile(long port);
/* Reserved: accepted, never called. */
TALVO_API int TALVO_SetFileRefCallBack(long port, TALVO_PortCallback callback, void* user);
/* Called once when the last picture of the file has been shown; set after
 * that, it is called at once (on the decode thread). */
TALVO_API int TALVO_SetFileEndCallBack(long port, TALVO_PortCallback callback, void* user);
/* Position as a fraction of the file, 0.0 to 1.0; may come before
 * TALVO_Play. The picture shown is the one at that place, decoded from the
 * key frame before it. */
TALVO_API int TALVO_SetPlayPos(long port, float fraction);
/* -1.0 on failure. */
TALVO_API float TALVO_GetPlayPos(long port);
/* Position as milliseconds from the file's first picture. */
TALVO_API int TALVO_SetPlayedTimeEx(long port, unsigned long milliseconds);

/* ---- Pictures and colour --------------------------------------------------------- */

/* Writes the picture shown last to `path` (not one decoded and waiting for
 * its time, as while paused): JPEG when the name ends in
 * ".jpg" or ".jpeg" (any case), BMP otherwise. Works without a display
 * callback. `reserved` is 0. */
TALVO_API int TALVO_CatchPic(long port, const char* path, int reserved);
/* `region` is 0. Values TALVO_COLOR_MIN to TALVO_COLOR_MAX; all four at
 * TALVO_COLOR_NEUTRAL cost nothing. */
TALVO_API int TALVO_SetColor(
    long port, unsigned long region, int brightness, int contrast, int saturation, int hue);
TALVO_API int TALVO_GetColor(
    long port, unsigned long region, int* brightness, int* contrast, int* saturation, int* hue);

/* ---- Sound ------------------------------------------------------------------------- */

/* Sound of the port on; several ports may sound at once. Without an output
 * device the calls succeed and the samples are dropped. */
TALVO_API int TALVO_PlaySoundShare(long port);
TALVO_API int TALVO_StopSoundShare(long port);
/* Sound off on every port. */
TALVO_API int TALVO_StopSound(void);
/* 0 to TALVO_VOLUME_MAX. */
TALVO_API int TALVO_SetVolume(long port, unsigned short volume);
TALVO_API unsigned short TALVO_GetVolume(long port);
/* The player captures no audio: nothing to stop, returns 1. */
TALVO_API int TALVO_StopAudioCapture(void);

/* ---- Recording and conversion ------------------------------------------------------- */

/* A port runs up to this many data recordings at once, each into its own
 * file; TALVO_StartDataRecord's `type` numbers them from 0. */
enum { TALVO_DATA_RECORDS = 3 };
/* TALVO_GetDataRecordState */
enum TalvoDataRecordState {
    TALVO_RECORD_IDLE = 0,    /* the recording does not run */
    TALVO_RECORD_RUNNING = 1, /* it runs and every write so far succeeded */
    TALVO_RECORD_FAILED = 2,  /* a write error ended it early; its stop completes the file */
    TALVO_RECORD_WAITING = 3  /* its file ended at a cut or a codec change: TALVO_ContinueDataRecord */
};
/* Writes the port's stream into an AVI file from the next key frame on:
 * video as it comes (H.264 or H.265, one codec per file), 8 kHz sound as
 * 16-bit PCM. Each key frame's chunk carries the key frame's wall-clock
 * second. Every chunk reaches the file as it is written and the header
 * follows the file every second, so the file plays even when the process
 * dies, up to its last second at least. The file is written on a thread of the
 * recording's own: TALVO_InputData only queues the frames for it (up to four
 * times the port's buffer size), so a slow disk never holds up the stream or
 * its pictures. While the disk is behind and that queue is full, the
 * recording leaves frames out up to the next key frame that fits, and the
 * file plays on from there (TALVO_BUFFER_RECORD_DROPPED counts them).
 * `type` (0 to TALVO_DATA_RECORDS - 1) says which of the port's recordings
 * this is. Fails on a file port, for another `type`, or while that
 * recording runs. */
TALVO_API int TALVO_StartDataRecord(long port, const char* path, int type);
/* Writes what is queued of recording 0 and completes its file; waits for the
 * disk. Fails when a write error ended the recording early (the file then
 * holds what was written before). Frames left out while the disk was behind
 * do not make it fail: TALVO_GetBufferValue(port, TALVO_BUFFER_RECORD_DROPPED)
 * tells. */
TALVO_API int TALVO_StopDataRecord(long port);
/* The same for recording `type` of the port. */
TALVO_API int TALVO_StopDataRecordOf(long port, int type);
/* Recording `type` goes on into a next file without losing a picture: its
 * file is completed just before the next key frame (on its own, at a key
 * frame of another codec), and the recording waits (TALVO_RECORD_WAITING),
 * queueing the frames as it does while the disk is behind, until
 * TALVO_ContinueDataRecord names the next file, which begins with that key
 * frame. A stop while it waits drops what was queued. Fails when the
 * recording does not run. */
TALVO_API int TALVO_CutDataRecord(long port, int type);
/* Creates the next file of a waiting recording `type` and goes on into it.
 * Fails, with no file left and the recording still waiting, when the file
 * cannot be created, and when the recording does not wait. */
TALVO_API int TALVO_ContinueDataRecord(long port, const char* path, int type);
/* enum TalvoDataRecordState of recording `type`; TALVO_RECORD_IDLE for a
 * port that is not open or a `type` out of range. Cheap. */
TALVO_API int TALVO_GetDataRecordState(long port, int type);
/* Converts a recorded file (any the player opens) into `target` without
 * re-encoding the video: TALVO_CONVERT_AVI with 16-bit PCM sound,
 * TALVO_CONVERT_MP4 with AAC sound. `progress` (may be null) is called on the
 * caller's thread in bytes of the source: after every video frame with how
 * far into the file the conversion has come and the file's size, and once
 * more with the size as both when the target is complete. Returns when the
 * target is complete; on failure returns 0 and leaves no target. */
TALVO_API int TALVO_ConvertFile(
    const char* source, const char* target, int type, TALVO_ProgressCallback progress, void* user);

/* The video codec of a recorded file in any container the library writes
 * (the framed stream, AVI, MP4): 1 for H.265, 0 for another codec or no
 * video, -1 when the file cannot be opened. Reads the file's start; no port. */
TALVO_API int TALVO_GetFileCodec(const char* path);

/* enum TalvoError of the last call on the port (any port number;
 * out-of-range numbers share one slot, and TALVO_ConvertFile reports under
 * port -1). */
TALVO_API int TALVO_GetLastError(long port);

#ifdef __cplusplus
}
#endif

#endif /* TALVO_H */
