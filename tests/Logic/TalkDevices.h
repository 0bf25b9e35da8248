#pragma once

// The audio devices of talk tests: a microphone that plays a tone and a
// speaker that keeps what each player port would sound.

#include "Sound.h"
#include "decode/AudioCapture.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tarn::test {

inline constexpr int kToneHz = 1000;

// A microphone that hears a steady tone, driven by a timer of the thread
// it was started on: it sounds only where that thread runs an event loop,
// as the system's microphone does.
class ToneMicrophone {
public:
    // Installs itself as the microphone of talk capture; `present` false: no
    // microphone at all.
    explicit ToneMicrophone(bool present = true);
    ~ToneMicrophone();

    int starts() const { return m_starts.load(); }
    int running() const { return m_running.load(); }

private:
    class Capture;
    std::atomic<int> m_starts{0};
    std::atomic<int> m_running{0};
    const bool m_present;
};

// A speaker per player port.
class PortSpeaker final : public talvo::SoundOutput {
public:
    PortSpeaker();
    ~PortSpeaker() override;

    void write(long port, const std::int16_t* samples, std::size_t count, int sampleRate,
        unsigned short volume) override;
    void stop(long port) override;

    std::vector<std::int16_t> heard(long port) const;
    // The ports that sounded so far.
    std::vector<long> ports() const;

private:
    mutable std::mutex m_mutex;
    std::map<long, std::vector<std::int16_t>> m_heard;
};

// The tone's frequency in `samples` at 8 kHz, from its sign changes.
double dominantHz(const std::vector<std::int16_t>& samples);

} // namespace tarn::test
