#pragma once

#include "Global/CopyableAtomic.h"
#include "Global/WindowNumbers.h"

#include <QString>

#include <atomic>
#include <cstdint>

enum class EnumPlayStatus : int {
    Idle = 0,
    Playing = 1, // opening or playing
    Paused = 2,
    Stopped = 3, // never set; treated like idle where tested
    SingleFrame = 4,
};

enum class EnumPlayType : int {
    Idle = 0,
    Live = 1,
    DevicePlayback = 2, // playback or download from a device, by file or by time
    LocalFile = 3,
};

// The live-view sub type given with an open request; only windows of sub type
// kReconnectOnLinkLoss are marked for reconnection when their device loses
// its link.
using EnumRealSubType = int;
constexpr EnumRealSubType kReconnectOnLinkLoss = 1;
// The live-view stream type as the device numbers it; kept for reopening.
using TQ_RealPlayType = int;

// The play state of one window. Records are created by the run-time state
// and live as long as it does, so a borrowed pointer stays valid. Every field
// is read and written whole as one atomic access; nothing orders the fields
// of one record against each other.
class CPlayWndInfo {
public:
    explicit CPlayWndInfo(int wndNo);

    CPlayWndInfo(const CPlayWndInfo&) = delete;
    CPlayWndInfo& operator=(const CPlayWndInfo&) = delete;

    // Back to idle; the handle, window number and stream type stay, the
    // active time becomes now.
    void Reset();
    // Takes everything from `other` except the handle, the window number, the
    // record and audio flags and the active time.
    void Copy(const CPlayWndInfo* other);

    // The name of the window's device in the device list, passed through the
    // translation lookup; false, leaving `name` alone, when the list has no
    // such device.
    bool GetPlayDevname(QString& name) const;

    // The last sign of life: stamped on every video packet and when a view opens.
    void SetActiveTime();
    int64_t GetActiveTime() const { return m_activeTime; }

    void SetHWnd(void* handle) { m_handle = handle; }
    void SetHWND(void* handle) { m_handle = handle; }
    void* GetHWND() const { return m_handle; }
    void SetWndNo(int number) { m_wndNo = number; }
    int GetWndNo() const { return m_wndNo; }
    void SetStatus(EnumPlayStatus status) { m_play.status = status; }
    EnumPlayStatus GetStatus() const { return m_play.status; }
    void SetPlayType(EnumPlayType type) { m_play.playType = type; }
    EnumPlayType GetPlayType() const { return m_play.playType; }
    void SetSubType(EnumRealSubType type) { m_play.subType = type; }
    EnumRealSubType GetSubType() const { return m_play.subType; }
    void SetRealType(TQ_RealPlayType type) { m_realType = type; }
    TQ_RealPlayType GetRealType() const { return m_realType; }
    void SetReconnect(bool on) { m_play.reconnect = on; }
    bool IsReconnect() const { return m_play.reconnect; }
    // Nothing sets the alarm type; it reads 0.
    int getAlarmType() const { return 0; }
    void SetDeviceID(unsigned long id) { m_play.deviceId = id; }
    unsigned long GetDeviceID() const { return m_play.deviceId; }
    void SetChannel(int channel) { m_play.channel = channel; }
    int GetChannel() const { return m_play.channel; }
    // 1024 is normal speed; fast play doubles it up to 8192, slow play halves it down to 128.
    void SetPlaySpeed(int speed) { m_play.playSpeed = speed; }
    int GetPlaySpeed() const { return m_play.playSpeed; }
    void SetSource(int source) { m_play.source = source; }
    int GetSource() const { return m_play.source; }
    void SetFileLength(unsigned long length) { m_play.fileLength = length; }
    unsigned long GetFileLength() const { return m_play.fileLength; }
    void SetPlayHandle(unsigned long handle) { m_play.playHandle = handle; }
    unsigned long GetPlayHandle() const { return m_play.playHandle; }
    void SetPlayID(unsigned long id) { m_play.playId = id; }
    unsigned long GetPlayID() const { return m_play.playId; }
    void SetStartTime(unsigned long seconds) { m_play.startTime = seconds; }
    unsigned long GetStartTime() const { return m_play.startTime; }
    void SetEndTime(unsigned long seconds) { m_play.endTime = seconds; }
    unsigned long GetEndTime() const { return m_play.endTime; }
    void SetTimePos(unsigned long seconds) { m_play.timePos = seconds; }
    unsigned long GetTimePos() const { return m_play.timePos; }
    void SetTimePlay(bool on) { m_play.timePlay = on; }
    bool IsTimePlay() const { return m_play.timePlay; }
    void SetRecAck(bool on) { m_play.recAck = on; }
    bool GetRecAck() const { return m_play.recAck; }
    void SetRecord(bool on) { m_record = on; }
    bool IsRecord() const { return m_record; }
    void SetAudioSwitch(bool on) { m_audioOn = on; }
    bool IsAudioSwitch() const { return m_audioOn; }
    void SetTimeOpen(unsigned long seconds) { m_play.timeOpen = seconds; }
    unsigned long GetTimeOpen() const { return m_play.timeOpen; }

private:
    // What a reset returns to its initial value and a copy takes from
    // another window; the members outside it belong to the window itself.
    struct PlayState {
        tarn::CopyableAtomic<EnumPlayStatus> status{EnumPlayStatus::Idle};
        tarn::CopyableAtomic<EnumPlayType> playType{EnumPlayType::Idle};
        tarn::CopyableAtomic<EnumRealSubType> subType;
        tarn::CopyableAtomic<bool> reconnect;
        tarn::CopyableAtomic<unsigned long> deviceId;
        tarn::CopyableAtomic<int> channel;
        tarn::CopyableAtomic<int> playSpeed{tarn::wnd::kNormalPlaySpeed};
        tarn::CopyableAtomic<int> source;
        tarn::CopyableAtomic<unsigned long> fileLength;
        tarn::CopyableAtomic<unsigned long> playHandle;
        tarn::CopyableAtomic<unsigned long>
            playId; // key of the playback's records in the playback data store
        tarn::CopyableAtomic<unsigned long> startTime;
        tarn::CopyableAtomic<unsigned long> endTime;
        tarn::CopyableAtomic<unsigned long> timePos;
        tarn::CopyableAtomic<bool> timePlay; // started by time range rather than by record file
        tarn::CopyableAtomic<bool> recAck;   // a playback start was acknowledged
        tarn::CopyableAtomic<unsigned long> timeOpen;
    };

    std::atomic<void*> m_handle{nullptr}; // the host object that receives the pictures
    std::atomic<int> m_wndNo;
    std::atomic<TQ_RealPlayType> m_realType{0}; // kept by a reset, taken by a copy
    PlayState m_play;
    std::atomic<bool> m_record{false}; // local recording runs in this window
    std::atomic<bool> m_audioOn{false};
    std::atomic<int64_t> m_activeTime{0};
};
