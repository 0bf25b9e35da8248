/*
 * Cuts a byte stream into frames inside one buffer. append(), or reserve() followed by commit(),
 * adds bytes at m_end; next() then searches from m_begin for a start, has checkFrameAt() judge it
 * and moves m_begin past what it returns or rejects. A returned frame is a view into the buffer,
 * so it must be used before more bytes are added. The scan mark is an offset into the same buffer
 * and is void once the bytes move.
 */
#include "FrameSplitter.h"

#include <algorithm>
#include <cstring>

namespace tarn::stream {

namespace {

constexpr std::size_t kStartLength = 4; // 00 00 01 kind

// Annex B video starts with a start code, three or four bytes long.
bool startsAnnexB(const std::uint8_t* p, std::size_t available)
{
    if (available >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 1)
        return true;
    return available >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1;
}

// Offset of the first possible frame start in [p, p + n), or n when none; a
// start cut off by the end of the range counts as possible.
std::size_t findStart(const std::uint8_t* p, std::size_t n)
{
    std::size_t pos = 0;
    while (pos + kStartLength <= n) {
        // Looks for the 01, the third byte of a start: one found at offset 5 puts the candidate at
        // 3.
        const auto* one = static_cast<const std::uint8_t*>(std::memchr(p + pos + 2, 1, n - pos - 2));
        if (one == nullptr)
            break;
        const std::size_t at = static_cast<std::size_t>(one - p) - 2;
        // The 01 is the last byte, so the kind is still to come; the bytes before the 01 are not
        // checked here.
        if (at + kStartLength > n)
            return at;
        if (tsf_is_start(p + at))
            return at;
        pos = at + 1;
    }
    // Keep a tail that may still become a start.
    const std::size_t keep = std::min<std::size_t>(n, kStartLength - 1);
    for (std::size_t at = n - keep; at < n; ++at) {
        const std::size_t rest = n - at;
        if (p[at] == 0 && (rest < 2 || p[at + 1] == 0) && (rest < 3 || p[at + 2] == 1))
            return at;
    }
    return n;
}

} // namespace

bool FrameSplitter::append(const std::uint8_t* data, std::size_t length)
{
    if (length == 0)
        return true;
    std::uint8_t* room = data != nullptr ? reserve(length) : nullptr;
    if (room == nullptr)
        return false;
    std::memcpy(room, data, length);
    commit(length);
    return true;
}

std::uint8_t* FrameSplitter::reserve(std::size_t length)
{
    // Subtracting keeps a huge length from wrapping a sum. Pending bytes never exceed the bound,
    // as commit() takes no more than was reserved.
    if (length > m_maxPending - pendingBytes())
        return nullptr;
    if (m_begin > 0 && m_end + length > m_buffer.size()) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, pendingBytes());
        m_end -= m_begin;
        m_begin = 0;
        m_scannedFrame = SIZE_MAX; // positions moved
    }
    // Doubles up to the bound: a buffer of 1000 bytes that needs 1200 grows to 2000 if the bound
    // allows.
    if (m_end + length > m_buffer.size())
        m_buffer.resize(std::max(m_end + length, std::min(m_maxPending, m_buffer.size() * 2)));
    m_reserved = length;
    return m_buffer.data() + m_end;
}

void FrameSplitter::commit(std::size_t taken)
{
    m_end += std::min(taken, m_reserved);
    m_reserved = 0;
}

FrameSplitter::Check FrameSplitter::checkFrameAt(std::size_t pos, TsfHeader& header)
{
    const std::uint8_t* p = m_buffer.data() + pos;
    const std::size_t available = m_end - pos;
    const int read = tsf_read_header(p, available, &header);
    if (read == 0)
        return Check::NeedMore;
    if (read < 0)
        return Check::Invalid;
    const std::size_t total = header.headerLength + std::size_t{header.payloadLength};
    const bool video = header.kind == TSF_KIND_KEY_FRAME || header.kind == TSF_KIND_VIDEO;
    if (video && header.payloadLength > 0) {
        const std::size_t prefix = std::min<std::size_t>(header.payloadLength, 4);
        const std::size_t have = available - header.headerLength;
        if (have < prefix)
            return Check::NeedMore;
        if (!startsAnnexB(p + header.headerLength, std::min(have, prefix)))
            return Check::Invalid;
        // Annex B cannot hold a frame start: one inside the claimed payload
        // means the length is damaged, and the frame is garbage.
        if (m_scannedFrame != pos) {
            m_scannedFrame = pos;
            m_scannedTo = header.headerLength;
        }
        // Stops at the claimed end, so the start of the following frame does not count against
        // this one.
        const std::size_t scanEnd = std::min(available, total);
        if (m_scannedTo < scanEnd) {
            // Steps back three bytes to catch a start split between two scans: with 100 bytes
            // scanned, one at 98 is found by searching from 97.
            const std::size_t from = m_scannedTo > 3 ? m_scannedTo - 3 : 0;
            const std::size_t found = findStart(p + from, scanEnd - from);
            // findStart() also reports a start that is cut off; one with all four bytes is needed
            // to reject the frame.
            if (found + kStartLength <= scanEnd - from)
                return Check::Invalid;
            m_scannedTo = scanEnd;
        }
    }
    if (available < total)
        return Check::NeedMore;
    return Check::Valid;
}

void FrameSplitter::skip(std::size_t count) { m_begin += count; }

std::optional<Frame> FrameSplitter::next()
{
    while (pendingBytes() >= kStartLength) {
        const std::size_t start = findStart(m_buffer.data() + m_begin, pendingBytes());
        skip(start);
        if (pendingBytes() < kStartLength)
            break;
        TsfHeader header{};
        switch (checkFrameAt(m_begin, header)) {
        case Check::NeedMore:
            return std::nullopt;
        case Check::Invalid:
            // Gives up one byte, not the claimed length, since a real frame may start inside the
            // rejected one.
            skip(1);
            continue;
        case Check::Valid:
            Frame frame{
                m_buffer.data() + m_begin, header.headerLength + std::size_t{header.payloadLength}, header};
            m_begin += frame.length;
            return frame;
        }
    }
    return std::nullopt;
}

void FrameSplitter::reset()
{
    m_reserved = 0;
    // A new frame can begin at the same offset and must not inherit the old scan mark.
    m_scannedFrame = SIZE_MAX;
    m_begin = 0;
    m_end = 0;
}

} // namespace tarn::stream
