#pragma once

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
    void SetStatus(EnumPlayStatus status) { m_status = status; }
    EnumPlayStatus GetStatus() const { return m_status; }
    void SetPlayType(EnumPlayType type) { m_playType = type; }
    EnumPlayType GetPlayType() const { return m_playType; }
    void SetSubType(EnumRealSubType type) { m_subType = type; }
    EnumRealSubType GetSubType() const { return m_subType; }
    void SetRealType(TQ_RealPlayType type) { m_realType = type; }
    TQ_RealPlayType GetRealType() const { return m_realType; }
    void SetReconnect(bool on) { m_reconnect = on; }
    bool IsReconnect() const { return m_reconnect; }
    // Nothing sets the alarm type; it reads 0.
    int getAlarmType() const { return 0; }
    void SetDeviceID(unsigned long id) { m_deviceId = id; }
    unsigned long GetDeviceID() const { return m_deviceId; }
    void SetChannel(int channel) { m_channel = channel; }
    int GetChannel() const { return m_channel; }
    // 1024 is normal speed; fast play doubles it up to 8192, slow play halves it down to 128.
    void SetPlaySpeed(int speed) { m_playSpeed = speed; }
    int GetPlaySpeed() const { return m_playSpeed; }
    void SetSource(int source) { m_source = source; }
    int GetSource() const { return m_source; }
    void SetFileLength(unsigned long length) { m_fileLength = length; }
    unsigned long GetFileLength() const { return m_fileLength; }
    void SetPlayHandle(unsigned long handle) { m_playHandle = handle; }
    unsigned long GetPlayHandle() const { return m_playHandle; }
    void SetPlayID(unsigned long id) { m_playId = id; }
    unsigned long GetPlayID() const { return m_playId; }
    void SetStartTime(unsigned long seconds) { m_startTime = seconds; }
    unsigned long GetStartTime() const { return m_startTime; }
    void SetEndTime(unsigned long seconds) { m_endTime = seconds; }
    unsigned long GetEndTime() const { return m_endTime; }
    void SetTimePos(unsigned long seconds) { m_timePos = seconds; }
    unsigned long GetTimePos() const { return m_timePos; }
    void SetTimePlay(bool on) { m_timePlay = on; }
    bool IsTimePlay() const { return m_timePlay; }
    void SetRecAck(bool on) { m_recAck = on; }
    bool GetRecAck() const { return m_recAck; }
    void SetRecord(bool on) { m_record = on; }
    bool IsRecord() const { return m_record; }
    void SetAudioSwitch(bool on) { m_audioOn = on; }
    bool IsAudioSwitch() const { return m_audioOn; }
    void SetTimeOpen(unsigned long seconds) { m_timeOpen = seconds; }
    unsigned long GetTimeOpen() const { return m_timeOpen; }

private:
    std::atomic<void*> m_handle{nullptr}; // the host object that receives the pictures
    std::atomic<int> m_wndNo;
    std::atomic<EnumPlayStatus> m_status{EnumPlayStatus::Idle};
    std::atomic<EnumPlayType> m_playType{EnumPlayType::Idle};
    std::atomic<EnumRealSubType> m_subType{0};
    std::atomic<TQ_RealPlayType> m_realType{0};
    std::atomic<bool> m_reconnect{false};
    std::atomic<unsigned long> m_deviceId{0};
    std::atomic<int> m_channel{0};
    std::atomic<int> m_playSpeed{tarn::wnd::kNormalPlaySpeed};
    std::atomic<int> m_source{0};
    std::atomic<unsigned long> m_fileLength{0};
    std::atomic<unsigned long> m_playHandle{0};
    std::atomic<unsigned long> m_playId{0}; // key of the playback's records in the playback data store
    std::atomic<unsigned long> m_startTime{0};
    std::atomic<unsigned long> m_endTime{0};
    std::atomic<unsigned long> m_timePos{0};
    std::atomic<bool> m_timePlay{false}; // started by time range rather than by record file
    std::atomic<bool> m_recAck{false};   // a playback start was acknowledged
    std::atomic<bool> m_record{false};   // local recording runs in this window
    std::atomic<bool> m_audioOn{false};
    std::atomic<int64_t> m_activeTime{0};
    std::atomic<unsigned long> m_timeOpen{0};
};
