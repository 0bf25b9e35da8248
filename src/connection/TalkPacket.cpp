#include "connection/TalkPacket.h"

#include "decode/G711.h"

#include <algorithm>

namespace tarn::connection {
namespace {

constexpr int kFirstTalkPort = 491; // encoding 0
constexpr int kOtherTalkPort = 492;
constexpr std::size_t kPcmBlockBytes = 1024;
constexpr std::size_t kAlawBlockBytes = 960;
constexpr std::size_t kShortBlockBytes = 320;
constexpr std::uint8_t kRawTopBit = 0x80;
constexpr std::size_t kMaxPayload = kTalkPacketBytes - kTalkHeaderBytes;

// The packet header: a frame start, the frame kind, the codec, the rate,
// then the payload length in 16 bits little-endian.
constexpr std::uint8_t kFrameStart[] = {0, 0, 1};
constexpr std::uint8_t kKindAudio = 0xFA;
constexpr std::uint8_t kKindTalkAudio = 0xF0;
constexpr std::uint8_t kCodecPcm = 7;
constexpr std::uint8_t kCodecUlaw = 10;
constexpr std::uint8_t kCodecAlaw = 14;
constexpr std::uint8_t kRate8000 = 2;

struct Coding {
    std::uint8_t kind;
    std::uint8_t codec;
    std::size_t bytesPerSample; // bytes of the captured block per payload byte
};

// The coding of an encoding; bytesPerSample 0: no coding.
Coding codingOf(int encoding)
{
    switch (encoding) {
    case TalkPcm:
    case TalkPcmAlt:
        return {kKindTalkAudio, kCodecPcm, 1};
    case TalkAlaw:
        return {kKindAudio, kCodecAlaw, 2};
    case TalkUlaw:
        return {kKindTalkAudio, kCodecUlaw, 2};
    default:
        return {0, 0, 0};
    }
}

void writeHeader(const Coding& coding, std::size_t payload, std::uint8_t* out)
{
    std::copy(std::begin(kFrameStart), std::end(kFrameStart), out);
    out[3] = coding.kind;
    out[4] = coding.codec;
    out[5] = kRate8000;
    out[6] = static_cast<std::uint8_t>(payload & 0xFF);
    out[7] = static_cast<std::uint8_t>(payload >> 8);
}

void encode(const Coding& coding, const std::uint8_t* in, std::size_t length, std::uint8_t* out)
{
    if (coding.codec == kCodecPcm) {
        std::transform(
            in, in + length, out, [](std::uint8_t b) { return static_cast<std::uint8_t>(b ^ kRawTopBit); });
        return;
    }
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const auto sample = static_cast<short>(in[i] | (in[i + 1] << 8));
        out[i / 2] = static_cast<std::uint8_t>(
            coding.codec == kCodecAlaw ? linear2alaw(sample) : linear2ulaw(sample));
    }
}

} // namespace

std::size_t talkBlockBytes(int encoding)
{
    switch (encoding) {
    case TalkAlaw:
        return kAlawBlockBytes;
    case TalkEncoding3:
    case TalkUlaw:
        return kShortBlockBytes;
    default:
        return kPcmBlockBytes;
    }
}

int talkPort(int encoding) { return encoding == TalkPcm ? kFirstTalkPort : kOtherTalkPort; }

std::vector<std::vector<std::uint8_t>> talkPackets(int encoding, const std::uint8_t* pcm, std::size_t length)
{
    const Coding coding = codingOf(encoding);
    if (coding.bytesPerSample == 0)
        return {{}};
    std::vector<std::vector<std::uint8_t>> packets;
    const std::size_t step = kMaxPayload * coding.bytesPerSample;
    for (std::size_t at = 0; at + coding.bytesPerSample <= length; at += step) {
        const std::size_t take = std::min(step, length - at);
        const std::size_t payload = take / coding.bytesPerSample;
        std::vector<std::uint8_t> packet(kTalkHeaderBytes + payload);
        writeHeader(coding, payload, packet.data());
        encode(coding, pcm + at, payload * coding.bytesPerSample, packet.data() + kTalkHeaderBytes);
        packets.push_back(std::move(packet));
    }
    return packets;
}

} // namespace tarn::connection
