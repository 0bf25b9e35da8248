#pragma once

// The request side of playback. Exported calls that play device recordings
// in a playback window, download them or steer a playback go through here:
// a device playback becomes requests to the playback module, whose answers
// come back through OnLogicMsgAck and OnNotifyPlaybackStatus on the
// application pump's thread; a window that plays local files is steered on
// its decode channel directly. A position thread reports every playback
// window's position once a second through the host's position callback.
//
// Threads: the operations run on the host's threads and the pump's; the
// maps are guarded; the host's callbacks are never called under a lock.

#include "Global/PlaybackRecords.h"

#include <QObject>
#include <QPoint>

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

struct Inner_Msg;
class CPlayWndInfo;

class CPlaybackHandle : public QObject {
    Q_OBJECT
public:
    static CPlaybackHandle* Instance();
    static void Uninstace();

    // Device playback and downloads. The starts return true once the request
    // is sent (false: the window is missing or the file index is past the list).
    bool StartNetSeriesPlayback(Series_Play_Info& info);
    bool StartNetTimePlayback(Time_Play_Info& info, bool flag);
    // The download's id (also p3 of its progress messages), or 0 when the path does not fit.
    unsigned StartNetSeriesDownLoad(Series_Play_Info& info, const char* path);
    unsigned StartNetTimeDownLoad(Time_Play_Info& info, const char* path, const char* name);
    bool StopNetPlaybackSeries(long playId, bool stopOnly, int fileIndex, unsigned long value, bool flag);
    bool StopNetTimePlayback(long playId, unsigned long value, bool flag);
    bool StopNetSeriesDownLoad(long playId);
    bool StopNetTimeDownLoad(long playId);
    // Stops what the window plays; its record goes back to idle.
    void ClosePlaybackByWnd(int window);
    // Plays each span in its own window, in order (StartNetTimePlayback, the
    // flag set for a window other than 0), and marks a multiple playback;
    // the last start's result, or the count itself when it is below 1.
    int StartNetTimeMultiPlay(std::vector<Time_Play_Info>& list);
    // Closes every playback window and clears the mark.
    void StopMultiPlay();
    // Host message (3, 15, device, channel, a, b, d, c), b and d as integers
    // in the text places; (3, 16, device, channel, speed, null, null, network).
    // Both 1. Nothing inside the library calls them.
    int NotifyPlayBackButtonState(long device, int channel, int a, int b, int c, int d);
    int NotifyPlayBackButtonFastOrSlowTip(long device, int channel, int speed, int network);
    // 1 after StartNetTimeMultiPlay, 0 after StopMultiPlay.
    int multiPlay() const { return m_multiPlay.load(); }

    // Steering a playback window (device playback: a request; local files: the channel).
    bool PausePlayback(int window);
    bool SeekPlayback(int window, unsigned long permille);
    bool QuickPlayback(int window);
    bool SlowPlayback(int window);
    bool PlaybackNextFrame(int window);
    bool PlaybackPreFrame(int window);
    int OpenAudio(int window);
    int CloseAudio(int window);
    bool DisplayRegion(int window, QPoint from, QPoint to, int a, int b, bool enable);
    bool GetVideoSize(int window, int* width, int* height);
    // The window's status; its play type into `playType`. 0 without window.
    int GetPlaybackStatus(int window, int* playType);

    // Clip recording of a device playback window into the record folder
    // (PlaybackClips.cpp): requests 417 and 418, whose outcome the host hears
    // as (3, 30) and (3, 31). The window's status stays as it is. True once
    // sent, and for a window that plays nothing; false for local files and a
    // record folder that does not fit the request.
    bool PlaybackStartRecord(int window);
    bool PlaybackStopRecord(int window);
    // A snapshot of what the window shows into `path`, or when it is null or
    // empty into the snapshot folder under the time to the millisecond
    // (.bmp or .jpg by the snapshot type); (3, 2) tells the path, or null
    // when it failed. Whether the picture was written (PlaybackSnapshot.cpp).
    bool CapturePicture(int window, const char* path);

    // Answers on the pump's thread.
    int OnLogicMsgAck(Inner_Msg& request, Inner_Msg& ack);
    void OnNotifyPlaybackStatus(Inner_Msg& msg);

    // A play id that is never a window number.
    static unsigned NewPlayId();

    // Local files: plays the info's current file in its window; `first` for
    // the host's start, which first closes the window (a device playback
    // there is stopped and its stop awaited, at most 5 s). Whether the file plays.
    bool StartLocSeriesPlayback(const Series_Play_Info& info, bool first);
    // The player's file end, on its thread: the series goes on on the handler's series thread.
    static void FileEndCallback(long port, void* user);
    // Goes on with the window's series, or closes it after its last file.
    void OnFileEnd(unsigned long window);
    // Seconds since 1970 of the "yyyyMMddhhmmss" that starts a file name; 4294967295 for none.
    static unsigned GetStartTimeFromFileName(const char* path);

    // Conversions, one at a time on the conversion thread, 2 s apart; each
    // success is told as (3, 26). False, queueing nothing, for a path of
    // 256 bytes or more (local 8-bit).
    bool ChangeRecordFormatFromH264ToAVI(const QString& source, const QString& target, int flag);
    bool ChangeRecordFormatFromH264ToMp4(const QString& source, const QString& target, int flag);
    // 1 H.265, 0 H.264 or no video, -1 the file cannot be read.
    static int GetRecordFormat(const QString& path);

private:
    CPlaybackHandle();
    ~CPlaybackHandle() override;

    bool changeSpeed(int window, bool faster);
    void OnPlayPoseNotify(Inner_Msg& msg, int mode, unsigned playId, long permille);
    void OnStartPlaybackResponse(Inner_Msg& request, Inner_Msg& ack);
    void getTimeProcess();
    // Whether the window is to close: it played its one indexed file to the end.
    bool reportPosition(int playId, int window);
    // After forgetWindow returns no position of the play id is reported any
    // more: a report under way on the position thread is waited for (a
    // bounded time, since the host's position callback may wait for the
    // caller), unless the caller is that thread, as when the host stops a
    // window from its position callback.
    void forgetWindow(int playId);
    void rememberWindow(int playId, int window);
    // Whether the play id still plays in the window; it is then marked as reported.
    bool beginReport(int playId, int window);
    void endReport();
    // Tells the series' host that its window stopped.
    static void reportStopped(const Series_Play_Info& info);
    std::map<int, int> playFiles();
    // Sends a request or notification to the playback module.
    static void send(Inner_Msg& msg);
    static CPlayWndInfo* window(int number);

    std::atomic<int> m_timePlaybacks{0};
    std::atomic<int> m_multiPlay{0};

    std::mutex m_playFilesMutex;
    std::condition_variable m_reportDone;
    std::map<int, int> m_playFileMap; // play id -> window, reported by the position thread
    std::optional<int> m_reporting;   // the play id the position thread reports now
    std::atomic<std::thread::id> m_positionThreadId;

    struct ConvInfo {
        unsigned flag = 0;
        unsigned targetFormat = 0; // 0 AVI, 1 MP4
        QByteArray source;
        QByteArray target;
    };
    bool queueConversion(const QString& source, const QString& target, int flag, unsigned format);
    void converRecord();
    void stopConversions();

    std::mutex m_convMutex;
    std::condition_variable m_convWake;
    std::deque<ConvInfo> m_convQueue;
    bool m_convIdle = true;
    bool m_convStop = false;
    std::thread m_convThread;

    // The window's last stop request, and the stops the module has answered.
    void keepStop(int window, std::uint32_t seq);
    bool waitForStop(int window);
    void seriesLoop();
    bool openLocalFile(const Series_Play_Info& info, bool first);
    void forgetLocal(int window);

    // A series that ends goes from the store once its stop is answered: the
    // module still reads it to stop the session.
    void releaseOnAnswer(std::uint32_t seq, unsigned playId, std::shared_ptr<Series_Play_Info> info);
    void releaseAnswered(const Inner_Msg& stop);
    void noteStopAnswered(std::uint32_t seq);

    struct SeriesRelease {
        unsigned playId = 0;
        std::shared_ptr<Series_Play_Info> info;
    };
    std::mutex m_stopsMutex;
    std::condition_variable m_stopsAnswered;
    std::map<int, std::uint32_t> m_pendingStops; // window -> sequence number
    std::set<std::uint32_t> m_answeredStops;     // of pending stops only
    std::map<std::uint32_t, SeriesRelease> m_releases;

    std::mutex m_localMutex;
    std::vector<int> m_localPlayList;
    std::deque<int> m_fileEnds;
    std::condition_variable m_fileEndWake;
    bool m_seriesStop = false;
    std::thread m_seriesThread;

    std::mutex m_positionMutex;
    std::condition_variable m_positionWake;
    bool m_positionStop = false;
    std::thread m_positionThread;
};
