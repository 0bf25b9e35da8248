#pragma once

#include "api/TarnDevice.h"
#include "connection/SessionBase.h"
#include "connection/TalkPacket.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Device control of one device: two-way talk, reboot, log clearing and the
// device clock. The device-control module keeps one per device and calls it
// on its thread; every operation asks the data store for the device again.
//
// Talk joins the microphone capture (its thread builds and sends the
// packets), the device's audio (the SDK's thread plays it on the talk port)
// and the session's own start and stop. A session undoes exactly what it
// started: a stop never ends a capture or a port another session runs.
class CDevControlSession : public CSessionBase {
public:
    CDevControlSession(const std::string& key, long deviceId);
    // Stops a running talk.
    ~CDevControlSession();
    CDevControlSession(const CDevControlSession&) = delete;
    CDevControlSession& operator=(const CDevControlSession&) = delete;

    // The talk encoding (tarn::connection::TalkEncoding) of the next start.
    void setTalkFormat(int encoding) { m_talkFormat = encoding; }

    // Starts talk: the microphone, the talk port and the device's talk, with
    // the device itself (channel -1, or any channel of a camera), the camera
    // on a recorder's channel (0 or more), or every camera behind a recorder
    // (-2, whose audio is not played). False, with everything undone, when
    // the device is not online, there is no microphone or port, the capture
    // runs for another talk, or the device refuses. Blocks up to 5 s.
    bool StartTalk(int channel);
    // Stops what StartTalk started; true when no talk runs afterwards.
    bool StopTalk();
    // True when the device did it; false for a device without a record, a
    // login or a connection, and for a device that refused. Block up to 4 s.
    bool RebootDevice();
    bool ClearDevLog();
    bool SynDeviceTime();

    // Whether the camera on the recorder's `channel` talks: the device must
    // be online, its system information (configuration 9) must say it talks
    // across to its cameras, and its "SupportIPCTalk" channel ability must
    // mark the channel (at most the first 64). False for a negative channel
    // and whenever a read fails. Blocks up to 6 s. Nothing inside the
    // library calls it.
    bool IsSupportTalkIpc(int channel);

    // The decode port that plays the device's audio while talking.
    int talkPort() const { return m_talkPort.load(); }
    bool talking() const { return m_talkHandle.load() != 0; }

    // The capture's callback (user: the session) and the SDK's talk-data callback.
    static void CollectionDataCallback(unsigned char* data, unsigned long length, void* user);
    static void TalkDataCallback(long handle, char* data, unsigned long length, char type, void* user);

private:
    void DealCollectionDataCallback(unsigned char* data, unsigned long length);
    void DealTalkDataCallback(long handle, char* data, unsigned long length);
    long startDeviceTalk(int channel);
    void stopCapture();
    void closePort();
    template <typename Operation> bool onDevice(Operation operation);

    std::atomic<int> m_talkFormat{tarn::connection::TalkAlaw};
    std::atomic<long> m_talkHandle{0};
    std::atomic<int> m_talkPort{kNoTalkPort};
    // The talking device's type and vendor, read by the callback threads.
    std::atomic<int> m_deviceType{Tarn_DeviceRecorder};
    std::atomic<int> m_vendor{Tarn_Vendor_Own};
    // What this session started, so that a stop ends only that.
    bool m_capturing = false;
    bool m_portOpen = false;
    // Captured bytes short of a whole block; the capture thread's alone.
    std::vector<std::uint8_t> m_captured;

    static constexpr int kNoTalkPort = 499;
};
