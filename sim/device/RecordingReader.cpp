/*
 * Makes a recording's frames on demand in two layers: nextRaw strings the pieces together on one
 * time line, and next cuts the window out of it. Reading goes forward only, so a second pass needs
 * a new reader.
 */
#include "RecordingReader.h"

#include "FrameBytes.h"

namespace tarn::devsim {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;

} // namespace

RecordingReader::RecordingReader(FeedMaker makeFeed, std::vector<Piece> pieces, Window window)
    : m_makeFeed(std::move(makeFeed))
    , m_pieces(std::move(pieces))
    , m_window(window)
{
}

bool RecordingReader::openPiece()
{
    while (m_piece < m_pieces.size()) {
        m_elapsed = 0;
        m_feed = m_makeFeed(m_error);
        if (m_feed)
            return true;
        ++m_piece;
    }
    return false;
}

bool RecordingReader::nextRaw(RecordedFrame& frame)
{
    for (;;) {
        if (!m_feed && !openPiece())
            return false;
        const Piece& piece = m_pieces[m_piece];
        const std::int64_t length = static_cast<std::int64_t>(piece.end - piece.start) * kMicrosPerSecond;
        std::chrono::microseconds gap{0};
        // A frame at or past the piece's length is dropped and the next piece begins with a fresh
        // feed.
        if (!m_feed->next(m_media, gap) || (m_elapsed += gap.count()) >= length) {
            m_feed.reset();
            ++m_piece;
            continue;
        }
        const auto second = static_cast<std::uint32_t>(piece.start + m_elapsed / kMicrosPerSecond);
        frame.bytes = frameBytes(m_media, second);
        // A skipped frame's gap stays in m_elapsed, so later frames keep their times.
        if (frame.bytes.empty())
            continue;
        // Gaps between files stay in the offsets: 2 s into a piece that starts 10 s after the
        // first gives 12000000.
        const std::int64_t shift
            = static_cast<std::int64_t>(piece.start - m_pieces.front().start) * kMicrosPerSecond;
        frame.offsetUs = m_elapsed + shift;
        frame.key = m_media.kind == MediaFrame::Kind::KeyFrame;
        return true;
    }
}

bool RecordingReader::next(RecordedFrame& frame)
{
    if (m_ended)
        return false;
    // Until the start is passed, frames wait in the lead, which a key frame
    // at or before the start begins again.
    while (!m_started) {
        RecordedFrame read;
        if (!nextRaw(read)) {
            m_started = true;
            break;
        }
        if (read.offsetUs > m_window.fromUs) {
            m_started = true;
            // The first frame past the start joins the lead, so it comes out after the frames
            // before it.
            m_lead.push_back(std::move(read));
            break;
        }
        if (read.key)
            m_lead.clear();
        m_lead.push_back(std::move(read));
    }
    bool got = false;
    if (m_leadNext < m_lead.size()) {
        frame = std::move(m_lead[m_leadNext++]);
        got = true;
        if (m_leadNext == m_lead.size()) {
            m_lead.clear();
            m_lead.shrink_to_fit();
            m_leadNext = 0;
        }
    } else {
        got = nextRaw(frame);
    }
    // The end is exclusive, and m_ended keeps later calls from reading on.
    if (!got || frame.offsetUs >= m_window.toUs) {
        m_ended = true;
        return false;
    }
    if (!m_window.rebase)
        return true;
    // With a start at 10 s and its key frame at 8 s, the base is 8000000 and a frame at 10.5 s
    // reads 2500000.
    if (!m_base)
        m_base = frame.offsetUs;
    frame.offsetUs -= *m_base;
    return true;
}

// Uses the reader up: next returns false afterwards.
std::uint64_t RecordingReader::countBytes()
{
    std::uint64_t total = 0;
    RecordedFrame frame;
    while (next(frame))
        total += frame.bytes.size();
    return total;
}

} // namespace tarn::devsim
