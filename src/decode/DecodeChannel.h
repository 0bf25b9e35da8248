#pragma once

#include "decode/DecodeVendor.h"

#include <QObject>
#include <QPoint>

#include <atomic>
#include <memory>

namespace tarn::decode {
class PictureRoute;
struct FishForward;
} // namespace tarn::decode

// Player callbacks a channel passes on.
using DecodePortCallback = void (*)(long port, void* user);
using DecodePasswordCallback = void (*)(long port, long code, void* user);

// One decode port: the stream of one play window (live 0 to 255, playback
// 256 to 319, further live classes 320 to 447) or the talk port 490. The
// device connection layer feeds it, the stream player decodes, and every
// picture reaches the host object bound with AddHWnd through
// sig_bufferChanged (docs/pictures.md).
//
// Threads: InputData runs on the device SDK's data threads, the pictures
// arrive on the player's thread, the other operations run on the logic
// modules' and handlers' threads. sig_bufferChanged is emitted on the
// thread of the bound host object.
class CDecodeChannel : public QObject {
    Q_OBJECT
public:
    explicit CDecodeChannel(int port);
    ~CDecodeChannel() override;

    CDecodeChannel(const CDecodeChannel&) = delete;
    CDecodeChannel& operator=(const CDecodeChannel&) = delete;

    // Binds the host object at `window` (a QObject with the slot
    // slot_BufferChange(unsigned long,int,int,int)); it replaces the object
    // bound before, which may have been deleted since. Announces the binding
    // with the mark (1, 1, 1, 1). When the value is also a native window id
    // of a widget, sig_setVRFishType is forwarded to that widget's signal of
    // the same name (looked up on the GUI thread). Null changes nothing.
    virtual void AddHWnd(void* window);
    virtual void* GetHWnd();
    virtual bool SetPlayTimerType(int type) = 0;
    // Drawing and region enlargement are the host's; these do nothing.
    virtual bool DrawRectangle(void* window, QPoint from, QPoint to);
    virtual bool RegionEnlarge(
        void* window, QPoint from, QPoint to, int width, int height, bool on, long user);
    virtual bool SetP2PConnectType(int type) = 0;
    virtual bool Open(int, int vendor, bool realTime) = 0;
    virtual bool Close(int) = 0;
    // Whether the channel is open for a stream or a file now.
    bool IsOpen() const { return m_bOpened.load(); }
    virtual bool OpenFile(int, int vendor, char* path) = 0;
    virtual bool CloseFile(int) = 0;
    virtual bool StartPreview(int) = 0;
    virtual bool StopPreview(int, bool) = 0;
    virtual bool InputData(
        int, unsigned char* data, unsigned long length, int dataType, int, int, int skipPlayer)
        = 0;
    virtual bool PlaySound(int) = 0;
    virtual bool StopSound(int) = 0;
    virtual bool CapturePicture(int, const char* path) = 0;
    virtual bool SetColor(long, long brightness, long contrast, long saturation, long hue) = 0;
    virtual bool GetColor(long, long& brightness, long& contrast, long& saturation, long& hue) = 0;
    virtual bool Fast(int) = 0;
    virtual bool Slow(int) = 0;
    virtual bool Pause(int, bool pause) = 0;
    virtual bool SetPlayPos(int, float fraction) = 0;
    virtual float GetPlayPos(int) = 0;
    virtual unsigned long GetCurStamp(int) = 0;
    virtual bool PlayOneByOne(int) = 0;
    virtual bool PlayOneByOneBack(int) = 0;
    virtual long GetBufferValue(int, int type) = 0;
    virtual long GetSourceBufferRemain(int) = 0;
    virtual bool ResetSourceBuffer(int) = 0;
    virtual bool ResetBuffer(int) = 0;
    virtual bool RefreshPlay(int) = 0;
    virtual bool QueryPlayInfo(int, int type, char* buffer, int size, int* length) = 0;
    virtual bool SetDevtype(tagTarn_DeviceVendor vendor) = 0;
    virtual bool SetAudioVolumn(int, unsigned long volume) = 0;
    virtual long GetAudioVolume(int) = 0;
    virtual bool GetVideoSize(int, int* width, int* height) = 0;
    virtual bool SetPlayTime(int, unsigned long time) = 0;
    virtual bool SetPlayParam(int, long, void*) = 0;
    virtual bool SetOrgRate(int rate) = 0;
    virtual bool SetAdjustFluency(int, int level) = 0;
    virtual bool SetFileEndCallBack(int, DecodePortCallback function, void* user) = 0;
    virtual bool SetPlayEndCallBack(int, DecodePortCallback function, void* user) = 0;
    virtual bool SetNeedDecodePasswordCallback(int, DecodePasswordCallback function, void* user) = 0;
    virtual bool ChangedPort(int port);
    virtual int GetCurPort();
    virtual bool RegisterAllCallbackByType(int type, void* function, void* user) = 0;
    virtual int WorkAiFaceDetection(long, char*, long, long, long width, long height, long) = 0;
    virtual int UnInitAiFaceDetection() = 0;
    virtual bool SetRenderStatus(bool) = 0;
    virtual bool CreateParser(int) = 0;
    virtual bool DestroyParser(int) = 0;

    // Local recording (docs/recording-formats.md). The player's data
    // recordings write the stream of an open channel into AVI files, one
    // file for each tarn::decode::DataRecord `type`, all at once if asked;
    // false for vendors the player does not decode and while that recording
    // runs. DataRecordFailed tells whether a write error ended one early
    // (its stop still completes the file). The own
    // recording (StartRecord1) writes every packet that arrives, as the
    // record format setting says; it refuses to start while one runs.
    // StopRecord1 finishes the file and tells through `needH265Name` whether
    // the stream asks for the ".h265" name; GetRecordFileName then still
    // names the file that was written, which may be that form.
    virtual bool StartRecord(int, char* path, int type) = 0;
    virtual bool StopRecord(int, int type) = 0;
    virtual bool DataRecordFailed(int type) = 0;
    // A data recording's next file, without a picture lost between the two:
    // CutDataRecord ends the file at the next key frame, DataRecordWaits says
    // it has ended (so cut, or at a codec change) and ContinueDataRecord
    // opens the next, false when it cannot (StopRecord then ends it).
    virtual bool CutDataRecord(int type) = 0;
    virtual bool DataRecordWaits(int type) = 0;
    virtual bool ContinueDataRecord(char* path, int type) = 0;
    virtual bool StartRecord1(int, char* path) = 0;
    virtual bool StopRecord1(int, int* needH265Name) = 0;
    // Whether the own recording runs (also while it waits for its next file).
    virtual bool GetRecordState() = 0;
    // The own recording's next file, without a picture lost between the two
    // (tarn::decode::ChannelRecorder): CutRecord1 ends the file at the next
    // key frame; Record1WaitsForFile says the file has ended (so cut, or at a
    // codec change) and ContinueRecord1 opens the next one, false when it
    // cannot (StopRecord1 then ends the recording). Record1IsH265 says the
    // stream is H.265, for the name of the next file.
    // StartRecord1 for a caller that names the next file itself: a codec
    // change waits for ContinueRecord1 (StartRecord1 goes on at once, in a
    // file named for the codec beside the given one).
    virtual bool StartRecord1ForNextFiles(int, char* path) = 0;
    virtual bool CutRecord1(int) = 0;
    virtual bool Record1WaitsForFile() = 0;
    virtual bool Record1IsH265() = 0;
    virtual bool ContinueRecord1(int, char* path) = 0;
    // The recording's path (the last one after the stop), valid until the
    // calling thread's next call.
    virtual char* GetRecordFileName() = 0;

    // Hands one decoded picture to the bound host object: copied into a free
    // buffer of the channel and announced on the host object's thread.
    // Dropped when no host object is bound or three pictures are in flight.
    // Called on the player's thread.
    void SendVideoDataToUI(unsigned char* frame, int width, int height, int length);
    // Sound off on every port; whether the player agreed.
    bool StopSound();

    // Pictures handed to the host whose slot has not returned yet.
    std::size_t picturesInFlight() const;

Q_SIGNALS:
    // One picture, or a mark: (1, 1, 1, 1) when a host object is bound,
    // (0, 0, 0, 0) when the preview stops. `buffer` is the address of the
    // picture, valid and unchanged until the slot returns.
    void sig_bufferChanged(unsigned long buffer, int width, int height, int length);
    // Forwarded to the host widget; the library never emits it.
    void sig_setVRFishType(int nType, int, int);

protected:
    // The mark (0, 0, 0, 0), in order after the pictures before it.
    void announceStop();
    // Ends the road to the host, waiting for a slot call in progress. The
    // first step of destruction once the player calls back no more: nothing
    // is announced after it.
    void detachHost();

    std::atomic<bool> m_bOpened{false};
    std::atomic<int> m_nVendor{Tarn_Vendor_Own};
    std::atomic<int> m_nP2PConnectType{0};
    std::atomic<int> m_nPort;

private:
    void forwardFishType(void* window);

    std::atomic<void*> m_hWnd{nullptr};
    std::atomic<int> m_nWidth{0};
    std::atomic<int> m_nHeight{0};
    std::unique_ptr<tarn::decode::PictureRoute> m_route;
    std::shared_ptr<tarn::decode::FishForward> m_fish;
};
