#pragma once

#include <cstddef>
#include <cstdint>

namespace talvo {

// Where the decoded sound of the ports goes: 16-bit mono samples, one output
// per port, so several ports sound at once. Tests replace it; the default
// plays through Qt Multimedia and drops the samples when the system has no
// output device.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // `volume` 0 to 65535. Never blocks; samples that do not fit are dropped.
    virtual void write(
        long port, const std::int16_t* samples, std::size_t count, int sampleRate, unsigned short volume)
        = 0;
    // The port falls silent; its output is released.
    virtual void stop(long port) = 0;
};

SoundOutput& soundOutput();
// Null restores the default. Call while no port sounds. Exported from the
// shared library too, so that tests of its users can listen.
__attribute__((visibility("default"))) void setSoundOutput(SoundOutput* output);

} // namespace talvo
