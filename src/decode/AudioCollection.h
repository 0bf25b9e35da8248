#pragma once

#include "Global/MyIODevice.h"
#include "Global/Singleton.h"

#include <QAudioFormat>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace tarn::decode {
class AudioCapture;
}

// Microphone capture for talk: 8 kHz mono 16-bit little-endian PCM, every
// block handed to a callback. One capture runs in the process at a time.
//
// The capture lives on a thread of its own that runs an event loop, so the
// audio input receives its events whichever thread asks; open and close
// wait there for their outcome. The callback runs on that thread; once
// CloseAudioRecord has returned it does not run again.
class CAudioCollection : public QObject {
    Q_OBJECT

public:
    using Callback = QMyIODevice::AudioCallBack;

    static CAudioCollection* Instance();
    // Stops a running capture and deletes the object. No other thread may use it then.
    static void UnInstance();

    // Starts capture into `callback`: true when this call started it; false
    // when a capture runs already (the first callback keeps its data) or
    // there is no microphone for the format. The four numbers are accepted
    // and not used: the format is always the one above. Blocks until the
    // capture thread has tried.
    bool OpenAudioRecord(
        Callback callback, long bitsPerSample, long samplesPerSecond, long length, long reserved, void* user);
    // Stops a running capture; nothing otherwise. The argument is not written.
    void CloseAudioRecord(bool* unused = nullptr);
    // Whether a capture runs.
    bool IsCollection() const { return m_running.load(); }

public Q_SLOTS:
    // The same operations in slot form: the open slot writes its outcome
    // to `started` (when not null); the close slot writes nothing.
    void slot_OpenAudioRecord(Callback callback, long bitsPerSample, long samplesPerSecond, long length,
        long reserved, void* user, bool* started);
    void slot_CloseAudioRecord(bool* unused);

private:
    template <typename T> friend class tarn::SingletonSlot;

    CAudioCollection();
    ~CAudioCollection() override;

    // On the capture thread.
    bool open(Callback callback, void* user);
    void close();

    QThread m_thread;
    QAudioFormat m_format;
    // Both live on the capture thread.
    QMyIODevice* m_sink = nullptr;
    std::unique_ptr<tarn::decode::AudioCapture> m_capture;
    std::atomic<bool> m_running{false};
};
