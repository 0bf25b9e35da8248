#pragma once

// Plays back, or downloads, recordings of one device channel: by a list of
// record files or by a time span. The playback module keeps one session per
// device, channel and mode and calls it from its thread; the session drives
// the device connection and, for a playback, the decode channel of the
// playback window, and reports position, download progress, a stalled
// download and the end to its listener. A heartbeat thread looks at the
// play position and the download progress twice a second and reports at
// most once a second.
//
// Threads: the module's thread calls every operation; the heartbeat and the
// SDK's callbacks read the state, which is kept in atomics, and call the
// listener.

#include "Global/CopyableAtomic.h"
#include "Global/PlaybackRecords.h"
#include "connection/LiveRecording.h"
#include "connection/PlaybackListener.h"

#include <QFile>
#include <QPoint>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class CDecodeChannel;
class ISocketInterFace;
struct Tarn_DeviceInfo;

class CPlaybackSession {
public:
    // Seconds since 1970 of the library's wall clock (Global/Clock.h).
    static long Now();

    // Stores the listener and starts the heartbeat.
    explicit CPlaybackSession(IPlaybackListener* listener);
    // Ends the heartbeat and stops what runs.
    ~CPlaybackSession();
    CPlaybackSession(const CPlaybackSession&) = delete;
    CPlaybackSession& operator=(const CPlaybackSession&) = delete;

    // Plays (download false) or downloads into `folder` the info's current
    // file; by span plays the file's time span from `position` permille.
    // The play handle; 0 for a failure; -1 when the device is not stored.
    long StartPlaybackByFile(
        bool download, Series_Play_Info* info, bool bySpan, unsigned long position, const char* folder);
    // Plays or downloads the info's span (from `position` permille for a
    // playback); a download goes into `folder` under the name the device
    // connection makes. Results as StartPlaybackByFile.
    long StartPlaybackByTime(
        bool download, Time_Play_Info* info, unsigned long position, const char* folder, const char* name);
    // Stops what runs (a download's part file goes) and clears the state.
    bool StopPlayback();
    // Stops a download; true also when none runs.
    bool StopDownload();

    // Seeks the file now playing to `position` permille; with `restart` the
    // playback starts anew there.
    bool SetFileSeekPose(unsigned int position, Series_Play_Info* info, bool restart);
    // A playback by time seeks by starting anew (restart) at `position` permille.
    bool SetTimeSeekPose(unsigned int position, Time_Play_Info* info, bool restart);
    // Toggles pause at the device and in the player.
    bool PausePlayback(bool unused);
    // One step at the device; false for a refused step (three at most each way).
    bool SpeedChange(Speed_Mode mode);
    // Steps a playback just started from normal speed to `speed` (1024
    // normal, doubled or halved per step), at the device and in the player.
    void PlayAtSpeed(int speed);
    // Pause and show one picture forward or back (in the player).
    bool NextFrame();
    bool PreFrame();
    bool RegionEnlarge(void* window, QPoint from, QPoint to, int width, int height, bool on);
    bool OpenSound();
    bool CloseSound();

    // Clip recording of the played stream (docs/playback.md, "Clips"). The
    // window's decode channel writes what it is fed into
    // "<folder>/Ch<channel + 1>_<device>/<yyyyMMddhhmmsszzz><suffix>", the
    // suffix after Local/RecordFormat. False, with nothing recorded, for an
    // unknown device, no decode channel, an empty folder or a path that does
    // not fit; true without a new file while the channel records already. A
    // change of the reported state is told as (3, 30).
    bool StartRecord(int type, const char* folder);
    // Finishes the clip's file; (3, 31) when it stopped. False when the
    // channel is gone or recorded nothing.
    bool StopRecord();
    // Whether the window's decode channel records; false without one.
    bool GetRecordState();
    // The clip now recorded, or the last one: file, folders and times.
    LiveRecordingFile Clip() const;

    // Position in permille of the span played, from the picture shown.
    bool GetPlayPose(unsigned long& position);
    // Seconds since 1970 of the picture shown.
    bool GetCurFrameTime(unsigned long& seconds);
    // The end rule of the heartbeat for a given position; writes 1000 when it declares the end.
    bool IsPlayOver(unsigned long& position, unsigned long now);

    // Closes the download file when open and names it `name`; with
    // `nameOnly` that is all (true), otherwise the file is opened for reading
    // and writing and the result is whether it opened. The file is closed
    // when a download stops. Nothing inside the library calls it.
    bool OpenDownLoadFile(const char* name, bool nameOnly);

    void StartGetTimerThread();
    void StopGetTimerThread();
    // The play state as at construction; the heartbeat is not touched.
    void Reset();

    // Read by the playback module.
    int PlayType() const { return m_state.playType; }
    unsigned long PlayId() const { return m_state.playId; }
    long PlayHandle() const { return m_state.playHandle; }
    bool IsRunning() const { return m_state.playHandle != 0; }
    long DeviceId() const { return m_state.deviceId; }
    int Channel() const { return m_state.channel; }
    int DecodeChannelNumber() const { return m_state.decodeChannel; }
    int DownloadStatus() const { return m_downloadStatus; }
    void SetDownloadStatus(int status) { m_downloadStatus = status; }
    QString FileName() const;
    QString DownloadPath() const;

    static void DownPoseCallback(long handle, unsigned long total, unsigned long done, void* user);
    static void DataCallback(
        long handle, unsigned long type, unsigned char* data, unsigned long length, void* user);
    static void PlayEndCallBack(long port, void* user);

private:
    void HeartBeat();
    void heartbeatPass();
    void DealWithDownPosCallback(unsigned long total, unsigned long done);
    bool stepFrame(bool forward);
    CDecodeChannel* decodeChannel() const;
    bool openChannel(CDecodeChannel& channel, void* hwnd, int vendor);
    void closeChannel(long handle);
    void failStart(CDecodeChannel& channel);
    void clearState();
    void sendHost(int code);
    long startFileDownload(const Tarn_DeviceInfo& device, ISocketInterFace& connection,
        const TQ_RECORD_INFO& record, const QString& folder);
    long playFile(const Tarn_DeviceInfo& device, ISocketInterFace& connection, CDecodeChannel& channel,
        const Series_Play_Info& info, const TQ_RECORD_INFO& record);
    void setPaths(const QString& file, const QString& download);
    // Waits, for a short while at most, until a download by time has its name.
    void waitForDownloadName();
    // Holds the download name taken for this session, giving back the one before.
    void takeDownloadName(const QString& path);

    IPlaybackListener* const m_listener;
    // The play state: what a stop clears with one assignment of a fresh
    // record, in this order. The heartbeat, paths and clip stay.
    struct PlayState {
        tarn::CopyableAtomic<bool> download;
        tarn::CopyableAtomic<bool> downloadComplete;
        tarn::CopyableAtomic<bool> paused;
        tarn::CopyableAtomic<long> playHandle;
        tarn::CopyableAtomic<long> deviceId;
        tarn::CopyableAtomic<int> channel;
        tarn::CopyableAtomic<unsigned long> totalSize;
        tarn::CopyableAtomic<unsigned long> doneSize;
        tarn::CopyableAtomic<unsigned long> playId;
        tarn::CopyableAtomic<long> lastReportTime;
        tarn::CopyableAtomic<int> playType;
        tarn::CopyableAtomic<bool> bySpan;
        tarn::CopyableAtomic<bool> endReported;
        tarn::CopyableAtomic<unsigned long> spanStart;
        tarn::CopyableAtomic<unsigned long> spanEnd;
        tarn::CopyableAtomic<long> progressTime;
        tarn::CopyableAtomic<unsigned long> lastPosition;
        tarn::CopyableAtomic<long> lastChange;
        tarn::CopyableAtomic<int> decodeChannel{-1};
        tarn::CopyableAtomic<int> windowNumber{-1};
        tarn::CopyableAtomic<bool> clipRecording; // the state last reported to the host
    };
    PlayState m_state;
    mutable std::mutex m_textMutex; // the paths and clip names
    QString m_fileName;
    QString m_downloadPath;
    // A download by time learns its file's name only when the call that
    // starts it returns, and a short one can end before that: its reports
    // wait for the name, so that none names no file.
    bool m_awaitingName = false; // under m_textMutex
    std::condition_variable m_named;
    QString m_takenName;
    QFile m_downloadFile; // module thread only
    std::atomic<int> m_downloadStatus{0};
    int m_speedDirection = 0; // module thread only
    int m_speedLevel = 0;

    LiveRecordingFile m_clip; // under m_textMutex

    std::mutex m_beatMutex;
    std::condition_variable m_beatWake;
    bool m_stop = false;
    std::thread m_heartbeat;
};
