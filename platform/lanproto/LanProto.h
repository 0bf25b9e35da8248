/*
 * The devices' local-network protocol: searching for devices and changing
 * their network settings without a login. One definition for the library and
 * the simulated devices; plain C, usable from C and C++. docs/lan-protocol.md
 * describes the protocol for people.
 *
 * Every message is a 20-byte header followed by a JSON text of the header's
 * length (no terminating zero byte). All go by UDP broadcast to port 34569.
 * The protocol has no authentication: anyone on the LAN can read, answer or
 * forge any message. Readers check every length and type they are given.
 */
#ifndef TARN_LAN_PROTO_H
#define TARN_LAN_PROTO_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LAN_PORT = 34569,
    LAN_HEADER_SIZE = 20,
    LAN_HEAD_MARK = 0xFF,
    /* A change answer is at most this long; longer datagrams on the port
     * (search answers, the change message itself) are no change answer. */
    LAN_CHANGE_ANSWER_MAX = 150,
    /* The largest UDP payload an IPv4 datagram can carry. */
    LAN_DATAGRAM_MAX = 65507
};

/* Message ids of the header. An answer carries the id of its request plus one;
 * the library does not read the header of an answer. */
enum LanMessageId {
    LAN_MSG_SEARCH = 1530,
    LAN_MSG_SEARCH_ANSWER = 1531,
    LAN_MSG_CHANGE = 1532,
    LAN_MSG_CHANGE_ANSWER = 1533
};

/* "Ret" of an answer. */
enum LanResult {
    LAN_RET_OK = 100,
    LAN_RET_BAD_SETTINGS = 101, /* the simulated device refuses settings it cannot read */
    LAN_RET_PASSWORD = 606
};

/* The channel argument of a change, reflected in header bytes 1 and 2. */
enum { LAN_CHANNEL_ALL = 254, LAN_CHANNEL_ONE = 1 };

/* Header on the wire:
 *   0      1  0xFF
 *   1      1  change: 1 when the channel is 254, else 0; search: 0
 *   2      1  change: 1 when the channel is 1, else 0; search: 0
 *   3     11  0
 *   14     2  message id, little-endian
 *   16     4  length of the JSON text that follows, little-endian */
enum {
    LAN_OFFSET_CHANNEL_ALL = 1,
    LAN_OFFSET_CHANNEL_ONE = 2,
    LAN_OFFSET_MESSAGE_ID = 14,
    LAN_OFFSET_LENGTH = 16
};

typedef struct LanHeader {
    uint16_t messageId;
    uint32_t length;
    uint8_t channelAll;
    uint8_t channelOne;
} LanHeader;

static inline void lan_write_header(
    uint8_t out[LAN_HEADER_SIZE], uint16_t messageId, int channel, uint32_t length)
{
    memset(out, 0, LAN_HEADER_SIZE);
    out[0] = LAN_HEAD_MARK;
    if (messageId == LAN_MSG_CHANGE) {
        out[LAN_OFFSET_CHANNEL_ALL] = channel == LAN_CHANNEL_ALL ? 1 : 0;
        out[LAN_OFFSET_CHANNEL_ONE] = channel == LAN_CHANNEL_ONE ? 1 : 0;
    }
    out[LAN_OFFSET_MESSAGE_ID] = (uint8_t)(messageId & 0xFF);
    out[LAN_OFFSET_MESSAGE_ID + 1] = (uint8_t)(messageId >> 8);
    for (int i = 0; i < 4; ++i)
        out[LAN_OFFSET_LENGTH + i] = (uint8_t)(length >> (8 * i));
}

/* Reads a header; 0 when the datagram is too short or lacks the mark. */
static inline int lan_read_header(const uint8_t* data, size_t size, LanHeader* header)
{
    if (size < LAN_HEADER_SIZE || data[0] != LAN_HEAD_MARK)
        return 0;
    header->channelAll = data[LAN_OFFSET_CHANNEL_ALL];
    header->channelOne = data[LAN_OFFSET_CHANNEL_ONE];
    header->messageId = (uint16_t)(data[LAN_OFFSET_MESSAGE_ID] | (data[LAN_OFFSET_MESSAGE_ID + 1] << 8));
    header->length = 0;
    for (int i = 0; i < 4; ++i)
        header->length |= (uint32_t)data[LAN_OFFSET_LENGTH + i] << (8 * i);
    return 1;
}

/* The default credentials of a search answer travel AES-128-CBC encrypted
 * (IV of zero bytes, zero padding) and Base64 encoded, as the text
 * "p1:" user LAN_CREDENTIAL_SEPARATOR "p2:" password. */
enum { LAN_KEY_SIZE = 16, LAN_KEY_SERIAL_CHARS = 6, LAN_KEY_FEATURE_CHARS = 8 };
#define LAN_CREDENTIAL_USER_MARK "p1:"
#define LAN_CREDENTIAL_PASSWORD_MARK "p2:"
#define LAN_CREDENTIAL_SEPARATOR ' '

/* The credential key of one answer, from the answer's own fields: the first
 * 6 characters of the serial ("SN"), the first 8 of "OtherFunction", and
 * hour + minute of "BuildDate" as two upper-case hexadecimal digits. A text
 * shorter than its share leaves zero bytes in the key. */
static inline void lan_credential_key(
    uint8_t key[LAN_KEY_SIZE], const char* serial, const char* feature, int hour, int minute)
{
    static const char digits[] = "0123456789ABCDEF";
    const unsigned sum = (unsigned)(hour + minute) & 0xFF;
    memset(key, 0, LAN_KEY_SIZE);
    for (int i = 0; i < LAN_KEY_SERIAL_CHARS && serial && serial[i] != '\0'; ++i)
        key[i] = (uint8_t)serial[i];
    for (int i = 0; i < LAN_KEY_FEATURE_CHARS && feature && feature[i] != '\0'; ++i)
        key[LAN_KEY_SERIAL_CHARS + i] = (uint8_t)feature[i];
    key[LAN_KEY_SIZE - 2] = (uint8_t)digits[sum >> 4];
    key[LAN_KEY_SIZE - 1] = (uint8_t)digits[sum & 0xF];
}

#ifdef __cplusplus
}
#endif

#endif
