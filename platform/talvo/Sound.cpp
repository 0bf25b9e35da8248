#include "Sound.h"

#include "QtSoundOutput.h"

#include <atomic>

namespace talvo {

namespace {

std::atomic<SoundOutput*> g_override{nullptr};

SoundOutput& qtOutput()
{
    // Made on first use and kept to the end of the process: the hosts' Qt
    // objects may still post sound while static objects are destroyed.
    static auto* output = new QtSoundOutput;
    return *output;
}

} // namespace

SoundOutput& soundOutput()
{
    SoundOutput* chosen = g_override.load(std::memory_order_acquire);
    return chosen != nullptr ? *chosen : qtOutput();
}

void setSoundOutput(SoundOutput* output) { g_override.store(output, std::memory_order_release); }

} // namespace talvo
