#pragma once

#include "decode/ChannelRecorder.h"
#include "decode/ChannelStatistics.h"
#include "decode/DecodeChannel.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

// The decode channel over the stream player: the channel's port is the
// player port of the same number. Opens a player stream for a live or
// played-back device stream, or a player file for a local recording, feeds
// it, hands each picture to the host and passes the controls through.
// Operations outside their vendor set return false (0 for numbers) and call
// nothing; a channel opened for another maker's device (vendor 7) takes data
// and previews without a player, and its controls report false.
class CDecodeSoftChannel : public CDecodeChannel {
    Q_OBJECT
public:
    explicit CDecodeSoftChannel(int port);
    // Destroys the parser; closes neither the player port nor a recording.
    ~CDecodeSoftChannel() override;

    // The host's draw function, called once per shown picture with (port,
    // context, window object, draw width, draw height, frames per second,
    // kbit/s, P2P connect type, user).
    using HostDrawFunction = void (*)(long port, void* context, void* window, int width, int height,
        unsigned int fps, unsigned int kbps, int p2pConnectType, void* user);
    enum DrawRegistration { DrawLive = 2, DrawPlayback = 4 };

    bool SetPlayTimerType(int type) override;
    bool SetP2PConnectType(int type) override;
    // Opens the player stream and the parser; true at once when open already.
    bool Open(int, int vendor, bool realTime) override;
    bool Close(int) override;
    bool OpenFile(int, int vendor, char* path) override;
    bool CloseFile(int) override;
    bool StartPreview(int) override;
    // Stops the player and announces (0, 0, 0, 0) after the pictures before.
    bool StopPreview(int, bool) override;
    // Feeds the player unless `skipPlayer`; the player's result.
    bool InputData(
        int, unsigned char* data, unsigned long length, int dataType, int, int, int skipPlayer) override;
    bool PlaySound(int) override;
    bool StopSound(int) override;
    bool CapturePicture(int, const char* path) override;
    bool SetColor(long, long brightness, long contrast, long saturation, long hue) override;
    bool GetColor(long, long& brightness, long& contrast, long& saturation, long& hue) override;
    bool Fast(int) override;
    bool Slow(int) override;
    bool Pause(int, bool pause) override;
    bool SetPlayPos(int, float fraction) override;
    float GetPlayPos(int) override;
    unsigned long GetCurStamp(int) override;
    bool PlayOneByOne(int) override;
    bool PlayOneByOneBack(int) override;
    long GetBufferValue(int, int type) override;
    long GetSourceBufferRemain(int) override;
    bool ResetSourceBuffer(int) override;
    bool ResetBuffer(int) override;
    bool RefreshPlay(int) override;
    // Type 1: the time of the picture shown as six 32-bit integers (year,
    // month 1 to 12, day, hour, minute, second, local time); `length`
    // receives 24. True once the record is written.
    bool QueryPlayInfo(int, int type, char* buffer, int size, int* length) override;
    bool SetDevtype(tagTarn_DeviceVendor vendor) override;
    bool SetAudioVolumn(int, unsigned long volume) override;
    long GetAudioVolume(int) override;
    bool GetVideoSize(int, int* width, int* height) override;
    bool SetPlayTime(int, unsigned long time) override;
    bool SetPlayParam(int, long, void*) override;
    bool SetOrgRate(int rate) override;
    bool SetAdjustFluency(int, int level) override;
    bool SetFileEndCallBack(int, DecodePortCallback function, void* user) override;
    bool SetPlayEndCallBack(int, DecodePortCallback function, void* user) override;
    // Accepted; nothing is registered with the player.
    bool SetNeedDecodePasswordCallback(int, DecodePasswordCallback function, void* user) override;
    bool RegisterAllCallbackByType(int type, void* function, void* user) override;
    int WorkAiFaceDetection(long, char*, long, long, long width, long height, long) override;
    int UnInitAiFaceDetection() override;
    // Rendering is the host's; does nothing.
    bool SetRenderStatus(bool) override;
    bool CreateParser(int) override;
    bool DestroyParser(int) override;
    // Recording (DecodeSoftRecording.cpp). Vendor 5 keeps an empty file open
    // for the player's data recording, which the player cannot write.
    bool StartRecord(int, char* path, int type) override;
    bool StopRecord(int, int type) override;
    bool DataRecordFailed(int type) override;
    bool CutDataRecord(int type) override;
    bool DataRecordWaits(int type) override;
    bool ContinueDataRecord(char* path, int type) override;
    bool StartRecord1(int, char* path) override;
    bool StopRecord1(int, int* needH265Name) override;
    bool GetRecordState() override;
    bool StartRecord1ForNextFiles(int, char* path) override;
    bool CutRecord1(int) override;
    bool Record1WaitsForFile() override;
    bool Record1IsH265() override;
    bool ContinueRecord1(int, char* path) override;
    char* GetRecordFileName() override;

    // The statistics as the draw functions receive them.
    tarn::decode::ChannelStatistics::Rates GetFrameAndStreamInfo();

    // Player callbacks; the user pointer is the channel.
    static void Video_Data_Display_Callback(
        long port, char* picture, long size, long width, long height, long stamp, long type, void* user);
    static void CALLBACK_Draw(long port, void* context, void* user);

private:
    bool inSet(tarn::decode::VendorSet set) const;
    long port() const { return m_nPort; }
    void replaceParser(bool create);

    // The parser is made, replaced and destroyed under this lock, which a
    // data thread using it holds too.
    std::mutex m_parserMutex;
    void* m_hParser = nullptr;
    std::atomic<int> m_nEncodeType{-1};

    tarn::decode::ChannelStatistics m_statistics;

    std::atomic<HostDrawFunction> m_liveDraw{nullptr};
    std::atomic<HostDrawFunction> m_playbackDraw{nullptr};
    std::atomic<void*> m_drawUser{nullptr};
    std::atomic<int> m_drawWidth;
    std::atomic<int> m_drawHeight;

    std::mutex m_workMutex;
    std::vector<unsigned char> m_workBuffer;

    tarn::decode::ChannelRecorder m_recorder;
    std::mutex m_rawRecordMutex;
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::array<std::unique_ptr<std::FILE, FileCloser>, tarn::decode::kDataRecords> m_rawRecordFiles;
};
