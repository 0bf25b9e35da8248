#pragma once

// The frames of a recording made one by one as they are read, so that a
// download of any length holds no more than a group of pictures in memory.
// A reader runs the files of a span back to back from a fresh feed each and
// keeps the frames of one window of it: from the key frame at or before its
// start up to its end.

#include "MediaFeed.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarn::devsim {

// One frame of a recording: its framed-stream bytes and where it lies.
struct RecordedFrame {
    std::string bytes;
    std::int64_t offsetUs = 0; // from the start of what is played
    bool key = false;
};

class RecordingReader {
public:
    using FeedMaker = std::function<std::unique_ptr<MediaFeed>(std::string& error)>;

    struct Piece {
        std::time_t start = 0; // a recorded file, played from its start
        std::time_t end = 0;
    };
    // Offsets from the start of the first piece. Frames before `fromUs` are
    // kept back to the key frame at or before it; with `rebase`, the offsets
    // read count from the first frame kept.
    struct Window {
        std::int64_t fromUs = -1;
        std::int64_t toUs = std::numeric_limits<std::int64_t>::max();
        bool rebase = false;
    };

    RecordingReader(FeedMaker makeFeed, std::vector<Piece> pieces, Window window);

    // The next frame of the window; false at its end. A piece whose feed
    // cannot be made is passed over, the reason kept in error().
    bool next(RecordedFrame& frame);
    const std::string& error() const { return m_error; }

    // Bytes of all frames of the window, read through to its end.
    std::uint64_t countBytes();

private:
    // The next frame of the pieces in order, before the window is applied.
    bool nextRaw(RecordedFrame& frame);
    bool openPiece();

    FeedMaker m_makeFeed;
    const std::vector<Piece> m_pieces;
    const Window m_window;
    std::string m_error;

    std::size_t m_piece = 0;
    std::unique_ptr<MediaFeed> m_feed;
    std::int64_t m_elapsed = 0; // within the current piece
    MediaFrame m_media;

    bool m_started = false;            // the window's start is passed
    std::vector<RecordedFrame> m_lead; // frames from the last key frame up to the start
    std::size_t m_leadNext = 0;        // the next of m_lead to hand out
    bool m_ended = false;
    std::optional<std::int64_t> m_base; // the first frame kept, when rebased
};

} // namespace tarn::devsim
