#pragma once

#include "Colour.h"
#include "FrameQueue.h"
#include "FrameSplitter.h"
#include "Pacer.h"
#include "Picture.h"
#include "Talvo.h"
#include "Timeline.h"
#include "VideoDecoder.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace talvo {

class FileSource;
class Recording;

template <class Function> struct Callback {
    Function function = nullptr;
    void* user = nullptr;
};

// What a port keeps while it is closed: the settings that may come before
// the open.
struct PortSettings {
    unsigned long timerType = 0;
    bool live = true;
    Callback<TALVO_DisplayCallback> display;
};

// One open port: a stream fed by InputData, or a file. Its decode thread runs
// from play() to stop(). Every member is safe to call from any thread; the
// decode thread alone touches the decoder and the picture.
class Port : public std::enable_shared_from_this<Port>, private PictureSink {
public:
    static constexpr std::int64_t kShowAll = INT64_MIN;

    static std::shared_ptr<Port> openStream(
        long number, std::size_t bufferBytes, const PortSettings& settings);
    static std::shared_ptr<Port> openFile(
        long number, std::unique_ptr<FileSource> file, const PortSettings& settings);
    ~Port() override;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool isFile() const { return m_file != nullptr; }
    int lastError() const { return m_lastError.load(); }

    // Stream input.
    bool input(const std::uint8_t* data, std::size_t length);
    void setLive(bool live);
    bool resetSource();
    bool resetBuffer(unsigned long type);
    unsigned long bufferValue(unsigned long type) const;
    unsigned long recordingValue(unsigned long type) const;
    unsigned long sourceRemain() const;

    // Playing.
    bool play();
    bool stop();
    // A pause and a step return once a picture already let through is
    // shown, so no picture of the playing that went before follows them.
    bool pause(bool paused);
    bool fast() { return changeSpeed(true); }
    bool slow() { return changeSpeed(false); }
    bool nextFrame();
    bool prevFrame();
    bool refresh();
    void setFluency(int level);
    void setDisplayCallback(Callback<TALVO_DisplayCallback> callback);
    void setDrawCallback(Callback<TALVO_DrawCallback> callback);
    void setPlayEndCallback(Callback<TALVO_PortCallback> callback);
    void setFileEndCallback(Callback<TALVO_PortCallback> callback);

    // Files.
    bool setPosition(float fraction);
    bool setPositionMs(std::int64_t milliseconds);
    float position() const;

    // Data recordings of the stream fed to the port, numbered 0 to
    // TALVO_DATA_RECORDS - 1 (the caller checks the number).
    bool startRecording(const std::string& path, int number);
    bool stopRecording(int number);
    bool cutRecording(int number);
    bool continueRecording(const std::string& path, int number);
    int recordingState(int number) const;

    // What is shown.
    bool pictureSize(int& width, int& height) const;
    unsigned long currentTimeSec() const;
    bool colour(ColourValues& out) const;
    bool setColour(const ColourValues& values);
    bool catchPicture(const std::string& path);

    // Sound: the flag and the volume; samples go to the sound output.
    void setSound(bool on);
    void setVolume(unsigned short volume) { m_volume = volume; }
    unsigned short volume() const { return m_volume; }

    // Marks that the port is being closed: its callbacks are cleared.
    void shutdown();

private:
    Port(long number, std::size_t bufferBytes, const PortSettings& settings);

    bool fail(int error);
    bool resumeLocked();
    bool changeSpeed(bool faster);
    bool seekToFrameLocked(std::size_t index);
    // Played-back streams: the video frames taken since the key frame before
    // the newest one, and the step back they allow (PortHistory.cpp).
    void rememberLocked(const QueuedFrame& frame);
    bool stepBackLocked();
    // Waits until the picture let through is shown; at once on the port's
    // own thread, whose callback may steer the port.
    void waitForShownLocked(std::unique_lock<std::mutex>& lock);
    void forgetHistoryLocked();
    void run();
    bool waitForWork(std::unique_lock<std::mutex>& lock);
    bool frameReadyLocked() const;
    bool endPendingLocked() const;
    bool takeFrame(QueuedFrame& frame);
    void handleFrame(QueuedFrame& frame);
    void playSound(const QueuedFrame& frame);
    void onPicture(const AVFrame& frame, std::int64_t stampMs) override;
    bool waitUntilDue();
    void show(const Picture& picture);
    bool reportEnds(std::unique_lock<std::mutex>& lock);
    bool joinThread();
    bool stoppingOnOwnThread() const;

    const long m_number;
    std::atomic<int> m_lastError{TALVO_OK};

    // Input side: the splitter and the timeline belong to whoever feeds.
    mutable std::mutex m_inputMutex;
    tarn::stream::FrameSplitter m_splitter;
    StreamTimeline m_timeline;
    struct RecordingSlot {
        std::unique_ptr<Recording> running;
        std::uint64_t lastDropped = 0; // of the recording stopped last
    };
    std::array<RecordingSlot, TALVO_DATA_RECORDS> m_recordings;
    const std::size_t m_recordingQueueBytes;

    // Shared state, under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    FrameQueue m_queue;
    std::unique_ptr<FileSource> m_file;
    Pacer m_pacer;
    std::mutex m_lifeMutex; // serialises starting and joining the thread
    bool m_stopRequested = false;
    std::uint64_t m_controlSerial = 0;    // changes whenever pacing must be worked out again
    std::uint64_t m_generation = 0;       // changes with every seek: older pictures are not shown
    std::int64_t m_showFrom = -1;         // files: pictures before this frame are decoded, not shown
    std::int64_t m_showFromMs = kShowAll; // streams: the same, by the pictures' times
    std::deque<QueuedFrame> m_history;
    bool m_paused = false;
    int m_stepCredit = 0;
    bool m_showing = false; // a picture is let through and not yet shown
    std::condition_variable m_shown;
    bool m_refreshRequested = false;
    bool m_flushRequested = false;
    bool m_endMarked = false;
    bool m_endReported = false;
    bool m_fileEnded = false;
    bool m_fileEndReported = false;
    bool m_fileEndDrained = false;
    std::uint64_t m_waitSerial = 0;
    Callback<TALVO_DisplayCallback> m_display;
    Callback<TALVO_DrawCallback> m_draw;
    Callback<TALVO_PortCallback> m_playEnd;
    Callback<TALVO_PortCallback> m_fileEnd;

    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};

    // Decode thread only, but for the picture: the decode thread writes it
    // under m_pictureMutex, snapshots read it under the same lock.
    VideoDecoder m_decoder;
    PictureCopier m_copier;
    std::vector<std::int16_t> m_sound;
    mutable std::mutex m_pictureMutex;
    Picture m_picture;     // the picture shown last
    Picture m_nextPicture; // decoded, waiting until it is due
    ColourAdjuster m_colour;
    std::uint32_t m_frameRate = StreamTimeline::kDefaultFrameRate;
    std::uint64_t m_frameGeneration = 0;
    std::atomic<std::int64_t> m_shownIndex{-1};

    // Cheap reads for every packet.
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<std::int64_t> m_shownStampMs{0};
    std::atomic<bool> m_soundOn{false};
    std::atomic<unsigned short> m_volume{TALVO_VOLUME_MAX / 2};
};

} // namespace talvo
