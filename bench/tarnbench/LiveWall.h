#pragma once

// A wall of live windows as a viewer has it: one simulated camera per window,
// all in one device process that notes when it sends each frame, a fresh
// library at fluency 1, and a picture counter in each window's slot.

#include "Clips.h"
#include "FigureSupport.h"
#include "PictureCounter.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace tarn::bench {

class LiveWall {
public:
    LiveWall() = default;
    LiveWall(const LiveWall&) = delete;
    LiveWall& operator=(const LiveWall&) = delete;

    // Starts `windows` cameras playing `clip` in live windows 0 and up and
    // waits for a picture in each. False, with the reason on standard error,
    // when that did not happen.
    bool start(const Clip& clip, int windows, const char* figure);

    // The process's resident memory just before the windows opened.
    double residentBeforeKiB() const { return m_residentBefore; }

    // One window's camera: when each of its frames was sent and when each
    // picture reached the slot, steady-clock nanoseconds, in order.
    struct Stream {
        std::vector<std::int64_t> sent;
        std::vector<std::int64_t> arrived;
    };
    std::vector<Stream> streams() const;

    // Manual recording of every window, into a folder of the wall's.
    bool startRecording();
    // Every window records.
    bool recording() const;
    void stopRecording();

private:
    QTemporaryDir m_folder;
    DeviceProcess m_device;
    // Deleted on the application's thread, after the library that feeds them.
    struct LaterDelete {
        void operator()(PictureCounter* counter) const { counter->deleteLater(); }
    };
    std::vector<std::unique_ptr<PictureCounter, LaterDelete>> m_counters;
    BenchHost m_host;
    std::unique_ptr<Library> m_library;
    double m_residentBefore = 0;
};

} // namespace tarn::bench
