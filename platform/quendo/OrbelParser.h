/*
 * Stream parser of the device network SDK: turns the framed stream of a
 * device (docs/stream-format.md), fed in pieces of any size, into whole
 * frames with their frame record. Plain C.
 *
 * Threads: a handle is used by one thread at a time; handles share nothing,
 * so different handles may be used on different threads at once.
 */
#ifndef QUENDO_ORBEL_PARSER_H
#define QUENDO_ORBEL_PARSER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QUENDO_BUILDING)
#define QUENDO_API __attribute__((visibility("default")))
#else
#define QUENDO_API
#endif

typedef void* ORBEL_HANDLE;

/* nType of a frame. */
enum OrbelFrameType {
    ORBEL_FRAME_VIDEO = 1,
    ORBEL_FRAME_AUDIO = 2,
    ORBEL_FRAME_OTHER = 3,  /* side data: recorders carry it into the next video frame */
    ORBEL_FRAME_PICTURE = 4 /* a JPEG with its time: not part of a video recording */
};

/* nSubType of a video frame. */
enum OrbelVideoSubType { ORBEL_VIDEO_KEY_FRAME = 0, ORBEL_VIDEO_OTHER_FRAME = 1 };

/* One frame. Returned by ORBEL_GetNextFrame; the record and the bytes it
 * points to stay valid until the next ORBEL_* call on the same handle. */
typedef struct H264_FRAME_INFO {
    unsigned char* pHeader;  /* the whole frame, its header first */
    uint64_t nLength;        /* bytes at pHeader, header included */
    uint64_t nFrameLength;   /* payload bytes after the header; 0 for an empty frame, which
                                recorders skip */
    unsigned char* pContent; /* the payload: pHeader + header length */
    int32_t nType;           /* enum OrbelFrameType */
    int32_t nSubType;        /* video: enum OrbelVideoSubType; audio: codec; other: side-data type */
    int32_t nEncodeType;     /* video: 2 H.264, 5 H.265; audio: codec (14 G.711 A-law, 10 µ-law, 7 PCM) */
    int32_t nFrameRate;      /* video: frames per second of the last key frame */
    int32_t nWidth;          /* video: pixels, of the last key frame */
    int32_t nHeight;
    uint32_t nTimeStamp;       /* seconds since 1970: of this key frame or picture, else of the last one */
    int32_t nBitsPerSample;    /* audio: 16, the width of the decoded samples */
    int32_t nSamplesPerSecond; /* audio: 8000 or 16000; 0 when the rate code is unknown */
    int32_t nReserved;
} H264_FRAME_INFO;

/* A new parser. `flags` is reserved, pass 0. Null when out of memory. */
QUENDO_API ORBEL_HANDLE ORBEL_Create(int flags);

/* Takes `length` bytes of stream; any piece size, frames may span pieces.
 * Returns 1 when taken; 0 for a null handle or data, or when the bytes not yet
 * taken out as frames would exceed twice the largest frame, about 16 MiB (take frames between pieces). Never
 * blocks. */
QUENDO_API int ORBEL_InputData(ORBEL_HANDLE parser, const unsigned char* data, unsigned long length);

/* The next whole frame, or null when the bytes so far hold none. Bytes that
 * belong to no frame are skipped up to the next frame. */
QUENDO_API H264_FRAME_INFO* ORBEL_GetNextFrame(ORBEL_HANDLE parser);

/* Frees the parser; null is accepted. Returns 1. */
QUENDO_API int ORBEL_Destroy(ORBEL_HANDLE parser);

#ifdef __cplusplus
}
#endif

#endif /* QUENDO_ORBEL_PARSER_H */
