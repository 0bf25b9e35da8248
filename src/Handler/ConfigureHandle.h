#pragma once

#include "Global/InnerMsg.h"
#include "Logic/ConfigureMsgIds.h"

#include <QObject>

// The request side of device configuration. Request operations build one
// message for the configuration module and return at once; the module
// answers on its own thread and the application pump hands the answers back
// here (OnLogicMsgNotify, OnLogicMsgAck), which turns them into host
// messages of type TARN_MSG_CONFIG or into the signals below, on the pump's
// thread. Buffers handed over must stay valid until their answer.
//
// The digital-channel configuration by _V2 works on the caller's thread
// through the configuration library.
class CConfigureHandle : public QObject {
    Q_OBJECT

public:
    // The one handler, created on first use.
    static CConfigureHandle* Instance();
    // Deletes it (the pump's destructor).
    static void Uninstance();

    // Requests 263 and 264: a configuration by type number; 22 (the Wi-Fi
    // networks) is a read of 4484 bytes.
    void getDeviceConfig(long device, int channel, int type, char* buffer, int size, int extra);
    void searchWifiDevices(long device, int channel, char* buffer);
    void setDeviceConfig(long device, int channel, int type, char* record, int size);
    // Requests 265 and 266 (types 54 and 55). The frame-change form passes its
    // second record on, not its out pointer.
    void getDeviceConfigEncodeBitRateValue(long device, char* buffer, int channel, int extra, int* out);
    void getDeviceConfigEncodeBitRateValueByFrameChanged(
        long device, char* buffer, int channel, char* second, int extra, int* out);
    // Requests 267 to 269: the channel names and the decoder's channel states
    // into the caller's record; the OEM status into the device record (1).
    void getChannelNameByDevice(long device, char* buffer);
    void getDecoderStatusByDevice(long device, char* buffer);
    int getOemDeviceStatusInfo(long device);
    // Requests 270 and 271: a configuration named by function (a name of
    // 511 bytes at most; a longer one is refused with -1); 1.
    int getDeviceConfigByFunction(
        long device, int channel, int type, char* buffer, int size, int extra, const char* function);
    int setDeviceConfigByFunction(
        long device, int channel, int type, char* buffer, int size, int extra, const char* function);
    // Request 273; 1.
    int setFishEyeMode(long device, int a, int b);
    // Request 274: the device's configuration session goes; 1.
    int clearDeviceConfigSession(long device);

    // Type 65 only, with a buffer, on the caller's thread: the library's own
    // result; -1 for anything else.
    int getDeviceConfig_V2(long device, int channel, int type, char* buffer, int size, int extra);
    int setDeviceConfig_V2(long device, int channel, int type, char* record, int size);

    // Answers, on the pump's thread; 0.
    int OnLogicMsgAck(Inner_Msg& request, Inner_Msg& ack);
    int OnLogicMsgNotify(Inner_Msg& msg);

Q_SIGNALS:
    void sig_deviceLogined(long lDevID);
    void updateCfgInfo();
    void updateDigiChTourCfg(bool ok);
    void digiChTourSeted(bool ok);
    void linkWallResponse(bool ok);
    void refreshDecodeScreenDiv(ulong device);
    void sig_RefreshChannelName(long lDevID);

private:
    CConfigureHandle() = default;
    static void send(Inner_Msg& msg);
    static int byFunction(ConfigureMsgId id, long device, int channel, int type, char* buffer, int size,
        int extra, const char* function);
};
