#pragma once

#include "FrameSplitter.h"
#include "MediaWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace talvo {

// Records a port's stream into an AVI file, from the first key frame on:
// video as it comes, G.711 sound as 16-bit PCM. What is written is flushed at
// every key frame, so a crash costs at most the frames since the last one.
// A write error ends the recording; the file keeps what was written.
class DataRecorder {
public:
    // Fails (with `error`) when the file cannot be created.
    static std::unique_ptr<DataRecorder> start(const std::string& path, int& error);

    // Takes the frames of the stream in order.
    void take(const tarn::stream::Frame& frame, std::int64_t stampMs);
    // Completes the file. False when a write error ended the recording.
    bool stop();

private:
    enum class State { WaitingForKeyFrame, HoldingKeyFrame, Writing, Failed };

    explicit DataRecorder(std::string path)
        : m_path(std::move(path))
    {
    }
    bool decodeAudio(const tarn::stream::Frame& frame);
    void openWriter();
    void writeVideo(const tarn::stream::Frame& frame, std::int64_t stampMs);
    void check(bool ok);

    std::string m_path;
    State m_state = State::WaitingForKeyFrame;
    std::unique_ptr<MediaWriter> m_writer;
    // The first key frame waits for the frame after it, so the file knows
    // whether the stream has sound before its header is written.
    std::vector<std::uint8_t> m_keyFrame;
    TsfHeader m_keyHeader{};
    std::int64_t m_keyStampMs = 0;
    std::vector<std::int16_t> m_heldAudio;
    std::vector<std::int16_t> m_samples;
};

} // namespace talvo
