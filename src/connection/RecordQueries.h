#pragma once

// The record and picture searches of the device connection: the query
// routine that pages through a device's files, the ring of 64 threads that
// runs searches asynchronously, and the one picture search at a time, whose
// pictures are stored as JPEG files under "FacePath" in the application
// folder. A picture search that hears nothing for kPictureSilenceMs (on the
// library's monotonic clock) after its start or its last picture ends with
// a failure, so that a device that announces more than it sends holds up
// no later search.

#include "connection/RecordCallbacks.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CMyThread;

namespace tarn::connection {

class RecordQueries {
public:
    static constexpr std::size_t kRingSize = 64;
    static constexpr int kFilesPerDevicePage = 64;
    static constexpr std::int64_t kPictureSilenceMs = 10'000;

    RecordQueries();
    // Waits for every running search.
    ~RecordQueries();
    RecordQueries(const RecordQueries&) = delete;
    RecordQueries& operator=(const RecordQueries&) = delete;

    void setCallback(RecordQueryCallback callback);
    // Runs a search on the next ring thread; 0 at once.
    int queryOnRing(const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context);
    // Runs a search on the caller's thread with the stored callback; 0.
    int queryHere(const TQ_QUERY_RECORD& condition, void* context);
    // The link of this login is gone, and with it the SDK's picture
    // receiver: a picture search on it ends with a failure (-1).
    void linkLost(std::int64_t login);
    // Waits for the searches on the ring and ends a picture search that
    // still runs; nothing here calls into the SDK afterwards, though the SDK
    // may still deliver pictures.
    void waitForRing();

private:
    struct RingJob;
    struct PictureSearch;
    static unsigned long ringEntry(void* job);
    static void pictureTrampoline(unsigned char* data, unsigned long length, int total, void* user);

    void run(const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context, bool onRing);
    void searchFiles(
        const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context, bool onRing);
    void searchPictures(const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context);
    void onPicture(unsigned char* data, unsigned long length, int total);
    // The watch thread: ends a picture search that has gone silent.
    void watchPictures();
    void stopWatch();
    // Ends the picture search started as `serial` if it still runs: its
    // SDK receiver is closed and its caller hears the end (-1) once,
    // whoever ends it. The search counts as running until its receiver is
    // closed, so the next one cannot set its own receiver in between.
    void endPictures(std::uint64_t serial);

    std::mutex m_mutex; // the stored callback and the ring's index
    RecordQueryCallback m_callback = nullptr;
    std::size_t m_ringIndex = 0;
    std::array<std::unique_ptr<CMyThread>, kRingSize> m_ring;
    std::unique_ptr<PictureSearch> m_pictures;
    std::thread m_watch; // started with the first picture search
};

} // namespace tarn::connection
