#pragma once

#include "Sound.h"

#include <memory>

namespace talvo {

// Plays the ports' sound through Qt Multimedia on a thread of its own, which
// owns every audio output: callers only post samples to it.
class QtSoundOutput final : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    void write(long port, const std::int16_t* samples, std::size_t count, int sampleRate,
        unsigned short volume) override;
    void stop(long port) override;

private:
    class Worker;
    std::unique_ptr<Worker> m_worker;
};

} // namespace talvo
