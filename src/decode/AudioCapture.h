#pragma once

// The microphone behind talk capture, replaceable for tests.

#include <QAudioFormat>

#include <functional>
#include <memory>

class QIODevice;

namespace tarn::decode {

// One microphone capture. Created, started, stopped and destroyed on the
// capture thread, which runs an event loop; it writes its samples into the
// sink on that thread.
class AudioCapture {
public:
    virtual ~AudioCapture() = default;
    // Starts pushing samples of `format` into `sink` (open for writing);
    // false when there is no microphone or it does not take the format.
    virtual bool start(const QAudioFormat& format, QIODevice* sink) = 0;
    // Stops; nothing is written into the sink afterwards.
    virtual void stop() = 0;
};

using AudioCaptureFactory = std::function<std::unique_ptr<AudioCapture>()>;

// The microphone of the next capture start. Null restores the default: the
// system's default input device through Qt Multimedia. Call while no capture runs.
void setAudioCaptureFactory(AudioCaptureFactory factory);

} // namespace tarn::decode
