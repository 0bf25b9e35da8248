#pragma once

#include "api/TarnMessages.h"
#include "connection/LiveRecording.h"

#include <QPoint>

#include <atomic>
#include <functional>

class CDecodeChannel;
class ISocketInterFace;
struct Tarn_DeviceInfo;

// The live stream of one device channel shown in one play window. It joins
// the device's login handle, a stream of the device connection and the
// window's decode channel (whose number is the window number); it owns
// neither the channel nor the stream. The live-view module creates one per
// device, channel and window class and serialises every call but the data
// callback under its session-map lock.
//
// Threads: OnRealDataCallback runs on the SDK's data thread. It reads only
// the decode-channel number (atomic, so a move to another window is seen
// whole) and the last reported picture size, which only it writes.
class CRealPlaySession {
public:
    CRealPlaySession() = default;
    // Looks the device up; a device reached by cloud serial starts on the sub stream.
    CRealPlaySession(long deviceId, int channel, int windowNumber);
    // Closes a stream that still runs.
    ~CRealPlaySession();
    CRealPlaySession(const CRealPlaySession&) = delete;
    CRealPlaySession& operator=(const CRealPlaySession&) = delete;

    // Opens the live view in `windowNumber` for the receiver `hwnd`: opens and
    // previews the window's decode channel, stops a stream this session still
    // had, and starts a new one. Blocks up to the stream start's time-out
    // (and a login for the extra window classes). On a refused start the host
    // gets (1, 4), (3, 28) or (3, 29) and the channel is closed again; on
    // success (3, 27). False on any failure.
    bool OpenVideo(void* hwnd, int windowNumber);
    // Opens channel `channel` in window `windowNumber` on a login handle the
    // caller made itself, not on the device record's: looks for the window
    // up to five times, 5 ms apart (the host may still be creating it),
    // closes the live view it shows through the installed closer (waiting
    // up to 2 s for the live-view module to close its channel), streams
    // `streamType` into its decode channel and keeps the handle as the direct
    // login handle. No host message. False when the window, the player or the
    // stream fails. Nothing inside the library calls it.
    bool OpenVideoByLogin(int windowNumber, int channel, long loginHandle, int streamType);
    // Stops the stream on `loginHandle` and closes window `windowNumber`'s
    // decode channel. True when the device refused the stop (the channel is
    // closed all the same), false otherwise.
    bool CloseVideoByWnd(long loginHandle, int windowNumber);
    // What closes a live window's view before OpenVideoByLogin takes it; the
    // live-view handler installs it while the library runs.
    using LiveWindowCloser = void (*)(int window);
    static void SetLiveWindowCloser(LiveWindowCloser closer);
    // Stops the stream (`flag` goes to the stop) and closes the decode
    // channel. 0, or -100 when the device refused to stop; without a decode
    // channel the members stay as they were.
    int CloseVideo(void* hwnd, void* unused, int flag);
    // Forgets stream and channel, keeping device and channel.
    void ResetInfo();
    // Sends the pictures of an open decode channel to `hwnd` in place of the
    // previous receiver.
    void AddHWnd(void* hwnd);
    void SetPlayTimerType(bool on) { m_playTimerType = on; }

    // Recording (RealPlaySessionRecording.cpp). Each start makes its folder
    // and hands the file to the window's decode channel; false, with only
    // the base folder kept, without a device record or decode channel.
    // `type` is not used: manual, alarm and plan recordings each have a
    // recording of the channel of their own, so they run at once.
    // The plan recording; a start while the channel records already is true
    // and starts nothing. The host hears (3, 3) and (3, 4) when its state changes.
    bool StartRecord(int type, const char* folder);
    bool StopRecord();
    // Whether the channel's own recording runs; the plan state follows it.
    bool GetRecordState();
    // The plan recording's next file, joined to the last without a lost
    // picture: CutPlanRecord asks the channel to end the file at the next
    // key frame (false for a device whose stream the player records, which
    // is cut by a stop and a start); PlanRecordWaitsForFile says the file
    // has ended, by that cut or a codec change; ContinuePlanRecord opens the
    // next file under a new name (the ".h265" form for an H.265 stream where
    // the name follows the stream) and makes it the plan recording's file.
    // A start or a next file that fails leaves its path in failedPath.
    bool CutPlanRecord();
    bool PlanRecordWaitsForFile();
    bool ContinuePlanRecord();
    // The channel's recording file name, or null without a decode channel.
    char* GetRecordFileName();
    // The host's manual recording.
    bool StartLocalRecord(int type, const char* folder);
    void StopLocalRecord();
    // An alarm recording; of `fileName` only the last component counts.
    bool StartDevAlarmRecord(int type, const char* folder, const char* fileName, long start, long end);
    void StopDevAlarmRecord();
    // Whether a write error ended the file of the running manual or alarm
    // recording early (false for a plan recording).
    bool RecordFailed(LiveRecordingKind kind);
    // The manual recording's next file, as the plan recording's above:
    // false from CutLocalRecord when the channel cannot cut at a key frame.
    bool CutLocalRecord();
    bool LocalRecordWaitsForFile();
    bool ContinueLocalRecord();
    // The alarm recording's file ended at a codec change; its next file
    // keeps the alarm's name with the time it begins.
    bool AlarmRecordWaitsForFile();
    bool ContinueDevAlarmRecord();
    LiveRecordings& recordings() { return m_recordings; }
    // Window commands, passed to the decode channel (RealPlayControls.cpp).
    // Each does nothing and gives false (0) without a decode channel; those
    // that need a picture also while the channel is not open.
    // Writes the current picture to `path` (BMP, or JPEG for a ".jpg"/".jpeg"
    // name), creating its folder; a taken name moves to the first free one
    // after it (Global/RecordFolders.h, claimFreePath), which goes to `used`.
    bool CapturePicture(const char* path, QByteArray* used = nullptr);
    bool AdjustColor(int brightness, int contrast, int saturation, int hue);
    void DrawRectangle(void* hwnd, QPoint from, QPoint to);
    // Does nothing: the host draws enlarged regions itself.
    void RegionEnlarge(void* hwnd, QPoint from, QPoint to, int width, int height, bool on);
    bool OpenSound();
    bool CloseSound();
    // `level` 0 to 10 onto the channel's 0 to 65535.
    bool SetVoice(int level);
    // The channel's volume as 1 to 10: a level below 10 reads one higher
    // than the truncated scale, so SetVoice(0) reads back as 1.
    bool GetVoice(int& level);
    // Does nothing in this player: pictures always reach the host object.
    bool SetRenderStatus(bool on);
    bool SetFluencyLevel(int level);
    // No show type can be changed: 0.
    int ChangeShowType(int type, char* data, void*, void*);

    // The stream's receiver, on the SDK's data thread: feeds the packet to
    // the decode channel and reports a changed picture size as (3, 7).
    void OnRealDataCallback(long handle, unsigned long dataType, unsigned char* data, unsigned long length);
    static void RealDataCallBack(
        long handle, unsigned long dataType, unsigned char* data, unsigned long length, void* user);

    // Read and written by the live-view module as well.
    long m_directLoginHandle = 0;
    long m_deviceId = 0;
    int m_channel = 0;
    int m_windowNumber = 0;
    long m_loginHandle = 0;
    long m_streamHandle = 0;
    int m_streamType = 0; // 0 main, 1 sub
    std::atomic<int> m_decodeChannel{-1};
    bool m_soundOn = false;
    bool m_playTimerType = false;

private:
    bool openLocalRecord(const std::function<bool(CDecodeChannel&, char*)>& open);
    CDecodeChannel* decodeChannel() const;
    // The decode channel when it is open, else null.
    CDecodeChannel* openChannel() const;
    // The login handle a window class streams on, logging the device in once
    // more for an extra class that has none yet.
    long loginHandleFor(const Tarn_DeviceInfo& device, int windowNumber);
    // Reports a refused stream start and undoes the channel's open.
    void reportStartFailure(CDecodeChannel& channel, void* hwnd, int sdkError);
    // Whether the camera has two sensors; hands the original rate to the
    // channel when the device gives it.
    bool twoSensorFlag(
        const Tarn_DeviceInfo& device, ISocketInterFace& socket, CDecodeChannel& channel) const;
    // Stops the stream, preview and parser of the channel and forgets both.
    void closeChannel(CDecodeChannel& channel, void* hwnd);

    LiveRecordings m_recordings;

    // Written by the data thread only: the window, width and height last reported.
    int m_lastWindow = -1;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};
