/*
 * The framed stream of the devices: one definition for the device SDK, the
 * stream parser, the player and the simulated device. Plain C, usable from
 * C and C++; docs/stream-format.md describes the format for people.
 *
 * A stream is a sequence of frames. Every frame starts with the three bytes
 * 00 00 01 and a kind byte from 0xF0 upwards. Annex B video can never hold
 * such a prefix: inside a NAL unit 00 00 01 is escaped, and the byte after a
 * start code is a NAL header whose top bit is zero. So a frame start found
 * anywhere in a stream is a frame start, and a reader that lost its place
 * (garbage, a start in mid-frame) finds the next frame by looking for one.
 *
 *   kind  header  content
 *   0xFC  16      key frame: Annex B with its parameter sets
 *   0xFD  8       any other video frame
 *   0xFA  8       audio (the talk audio of a device uses 0xF0 as well)
 *   0xF0  8       audio
 *   0xF9  8       side data, carried into the next video frame by recorders
 *   0xFE  16      a JPEG picture with its time
 *
 * All multi-byte numbers are little-endian.
 */
#ifndef TARN_STREAM_FORMAT_H
#define TARN_STREAM_FORMAT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

enum TsfKind {
    TSF_KIND_AUDIO_TALK = 0xF0,
    TSF_KIND_SIDE_DATA = 0xF9,
    TSF_KIND_AUDIO = 0xFA,
    TSF_KIND_KEY_FRAME = 0xFC,
    TSF_KIND_VIDEO = 0xFD,
    TSF_KIND_PICTURE = 0xFE
};

/* Video encode types, the numbers the device SDK reports. */
enum TsfEncodeType { TSF_ENCODE_H264 = 2, TSF_ENCODE_H265 = 5 };

/* Audio codecs (byte 4 of an audio header); PCM is 16-bit little-endian. */
enum TsfAudioCodec { TSF_AUDIO_PCM = 7, TSF_AUDIO_G711U = 10, TSF_AUDIO_G711A = 14 };

/* Audio sample-rate codes (byte 5 of an audio header). */
enum TsfAudioRate { TSF_RATE_8000 = 2, TSF_RATE_16000 = 3 };

enum {
    TSF_LONG_HEADER = 16, /* key frame, picture */
    TSF_SHORT_HEADER = 8, /* other video, audio, side data */
    TSF_SIZE_UNIT = 8,    /* key-frame width and height are kept in units of 8 pixels */
    TSF_MAX_DIMENSION = 1023 * TSF_SIZE_UNIT,
    TSF_MAX_FRAME_RATE = 31,
    /* The largest video payload a reader accepts; a header claiming more is
     * taken for garbage. Far above any key frame of a camera stream. */
    TSF_MAX_VIDEO_PAYLOAD = 8 * 1024 * 1024,
    TSF_MAX_SHORT_PAYLOAD = 0xFFFF /* audio and side data: 16-bit length */
};

/* What a frame header says, decoded. Fields a kind does not carry are 0. */
typedef struct TsfHeader {
    uint8_t kind;          /* enum TsfKind */
    uint8_t encodeType;    /* video: enum TsfEncodeType */
    uint8_t audioCodec;    /* audio: enum TsfAudioCodec */
    uint8_t audioRate;     /* audio: enum TsfAudioRate */
    uint8_t sideType;      /* side data: the sender's own type byte */
    uint8_t frameRate;     /* key frame: frames per second, 0 to 31 */
    uint16_t width;        /* key frame: pixels, a multiple of 8 */
    uint16_t height;       /* key frame: pixels, a multiple of 8 */
    uint32_t timeSec;      /* key frame, picture: seconds since 1970 */
    uint32_t headerLength; /* 8 or 16 */
    uint32_t payloadLength;
} TsfHeader;

static inline uint32_t tsf_get_le32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static inline void tsf_put_le32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

/* Header length of a kind byte; 0 when the byte is no kind. */
static inline uint32_t tsf_header_length(uint8_t kind)
{
    switch (kind) {
    case TSF_KIND_KEY_FRAME:
    case TSF_KIND_PICTURE:
        return TSF_LONG_HEADER;
    case TSF_KIND_VIDEO:
    case TSF_KIND_AUDIO:
    case TSF_KIND_AUDIO_TALK:
    case TSF_KIND_SIDE_DATA:
        return TSF_SHORT_HEADER;
    default:
        return 0;
    }
}

static inline int tsf_is_start(const uint8_t* p)
{
    return p[0] == 0 && p[1] == 0 && p[2] == 1 && tsf_header_length(p[3]) != 0;
}

static inline int tsf_is_encode_type(uint8_t t) { return t == TSF_ENCODE_H264 || t == TSF_ENCODE_H265; }

static inline int tsf_is_audio_kind(uint8_t kind)
{
    return kind == TSF_KIND_AUDIO || kind == TSF_KIND_AUDIO_TALK;
}

/* Samples per second of a rate code; 0 when unknown. */
static inline uint32_t tsf_sample_rate(uint8_t rateCode)
{
    return rateCode == TSF_RATE_8000 ? 8000u : rateCode == TSF_RATE_16000 ? 16000u : 0u;
}

/* Decodes the header at p. `available` bytes can be read. Returns 1 for a
 * valid header (written to *out), 0 when more bytes are needed to tell, -1
 * when p holds no valid header. A valid header has a kind, known types, no
 * bits set where the format keeps zeros and a payload within the caps. */
static inline int tsf_read_header(const uint8_t* p, size_t available, TsfHeader* out)
{
    if (available < 4)
        return 0;
    if (!tsf_is_start(p))
        return -1;
    TsfHeader h;
    memset(&h, 0, sizeof h);
    h.kind = p[3];
    h.headerLength = tsf_header_length(h.kind);
    if (available < h.headerLength)
        return 0;
    switch (h.kind) {
    case TSF_KIND_KEY_FRAME:
        h.encodeType = p[4] & 0x0F;
        if (!tsf_is_encode_type(h.encodeType) || (p[5] & 0xE0) != 0)
            return -1;
        h.frameRate = p[5] & 0x1F;
        h.width = (uint16_t)((((p[4] >> 4) & 0x03) << 8 | p[6]) * TSF_SIZE_UNIT);
        h.height = (uint16_t)((((p[4] >> 6) & 0x03) << 8 | p[7]) * TSF_SIZE_UNIT);
        h.timeSec = tsf_get_le32(p + 8);
        h.payloadLength = tsf_get_le32(p + 12);
        break;
    case TSF_KIND_PICTURE:
        if (tsf_get_le32(p + 4) != 0)
            return -1;
        h.timeSec = tsf_get_le32(p + 8);
        h.payloadLength = tsf_get_le32(p + 12);
        break;
    case TSF_KIND_VIDEO:
        h.encodeType = p[4];
        if (!tsf_is_encode_type(h.encodeType))
            return -1;
        h.payloadLength = (uint32_t)p[5] | ((uint32_t)p[6] << 8) | ((uint32_t)p[7] << 16);
        break;
    case TSF_KIND_SIDE_DATA:
        if (p[5] != 0)
            return -1;
        h.sideType = p[4];
        h.payloadLength = (uint32_t)p[6] | ((uint32_t)p[7] << 8);
        break;
    default: /* audio */
        h.audioCodec = p[4];
        h.audioRate = p[5];
        if (h.audioCodec != TSF_AUDIO_PCM && h.audioCodec != TSF_AUDIO_G711U
            && h.audioCodec != TSF_AUDIO_G711A)
            return -1;
        h.payloadLength = (uint32_t)p[6] | ((uint32_t)p[7] << 8);
        break;
    }
    if (h.payloadLength > TSF_MAX_VIDEO_PAYLOAD)
        return -1;
    *out = h;
    return 1;
}

/* The writers fill `out` (16 or 8 bytes) and return the header length, or 0
 * when a value does not fit the format (nothing is written then). */

static inline uint32_t tsf_write_key_frame_header(uint8_t out[TSF_LONG_HEADER], uint8_t encodeType,
    uint32_t width, uint32_t height, uint32_t frameRate, uint32_t timeSec, uint32_t payloadLength)
{
    uint32_t w = (width + TSF_SIZE_UNIT - 1) / TSF_SIZE_UNIT;
    uint32_t h = (height + TSF_SIZE_UNIT - 1) / TSF_SIZE_UNIT;
    if (!tsf_is_encode_type(encodeType) || w > 1023 || h > 1023 || frameRate > TSF_MAX_FRAME_RATE
        || payloadLength > TSF_MAX_VIDEO_PAYLOAD)
        return 0;
    out[0] = 0;
    out[1] = 0;
    out[2] = 1;
    out[3] = TSF_KIND_KEY_FRAME;
    out[4] = (uint8_t)(encodeType | ((w >> 8) << 4) | ((h >> 8) << 6));
    out[5] = (uint8_t)frameRate;
    out[6] = (uint8_t)w;
    out[7] = (uint8_t)h;
    tsf_put_le32(out + 8, timeSec);
    tsf_put_le32(out + 12, payloadLength);
    return TSF_LONG_HEADER;
}

static inline uint32_t tsf_write_video_header(
    uint8_t out[TSF_SHORT_HEADER], uint8_t encodeType, uint32_t payloadLength)
{
    if (!tsf_is_encode_type(encodeType) || payloadLength > TSF_MAX_VIDEO_PAYLOAD)
        return 0;
    out[0] = 0;
    out[1] = 0;
    out[2] = 1;
    out[3] = TSF_KIND_VIDEO;
    out[4] = encodeType;
    out[5] = (uint8_t)payloadLength;
    out[6] = (uint8_t)(payloadLength >> 8);
    out[7] = (uint8_t)(payloadLength >> 16);
    return TSF_SHORT_HEADER;
}

static inline uint32_t tsf_write_short_header(
    uint8_t out[TSF_SHORT_HEADER], uint8_t kind, uint8_t byte4, uint8_t byte5, uint32_t payloadLength)
{
    if (payloadLength > TSF_MAX_SHORT_PAYLOAD)
        return 0;
    out[0] = 0;
    out[1] = 0;
    out[2] = 1;
    out[3] = kind;
    out[4] = byte4;
    out[5] = byte5;
    out[6] = (uint8_t)payloadLength;
    out[7] = (uint8_t)(payloadLength >> 8);
    return TSF_SHORT_HEADER;
}

/* kind is TSF_KIND_AUDIO or TSF_KIND_AUDIO_TALK. */
static inline uint32_t tsf_write_audio_header(
    uint8_t out[TSF_SHORT_HEADER], uint8_t kind, uint8_t codec, uint8_t rateCode, uint32_t payloadLength)
{
    if (!tsf_is_audio_kind(kind))
        return 0;
    return tsf_write_short_header(out, kind, codec, rateCode, payloadLength);
}

static inline uint32_t tsf_write_side_data_header(
    uint8_t out[TSF_SHORT_HEADER], uint8_t sideType, uint32_t payloadLength)
{
    return tsf_write_short_header(out, TSF_KIND_SIDE_DATA, sideType, 0, payloadLength);
}

static inline uint32_t tsf_write_picture_header(
    uint8_t out[TSF_LONG_HEADER], uint32_t timeSec, uint32_t payloadLength)
{
    if (payloadLength > TSF_MAX_VIDEO_PAYLOAD)
        return 0;
    memset(out, 0, TSF_LONG_HEADER);
    out[2] = 1;
    out[3] = TSF_KIND_PICTURE;
    tsf_put_le32(out + 8, timeSec);
    tsf_put_le32(out + 12, payloadLength);
    return TSF_LONG_HEADER;
}

/* Writes the header `h` describes (as tsf_read_header gives it); returns its
 * length, or 0 when a value does not fit. */
static inline uint32_t tsf_write_header(uint8_t out[TSF_LONG_HEADER], const TsfHeader* h)
{
    switch (h->kind) {
    case TSF_KIND_KEY_FRAME:
        return tsf_write_key_frame_header(
            out, h->encodeType, h->width, h->height, h->frameRate, h->timeSec, h->payloadLength);
    case TSF_KIND_VIDEO:
        return tsf_write_video_header(out, h->encodeType, h->payloadLength);
    case TSF_KIND_AUDIO:
    case TSF_KIND_AUDIO_TALK:
        return tsf_write_audio_header(out, h->kind, h->audioCodec, h->audioRate, h->payloadLength);
    case TSF_KIND_SIDE_DATA:
        return tsf_write_side_data_header(out, h->sideType, h->payloadLength);
    case TSF_KIND_PICTURE:
        return tsf_write_picture_header(out, h->timeSec, h->payloadLength);
    default:
        return 0;
    }
}

#ifdef __cplusplus
}
#endif

#endif /* TARN_STREAM_FORMAT_H */
