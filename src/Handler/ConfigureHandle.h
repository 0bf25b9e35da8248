#pragma once

#include "Global/InnerMsg.h"
#include "Handler/UpgradeBatch.h"

#include <QObject>

#include <cstddef>

// A device's tour of its digital channels (device configuration 97), as the
// device keeps it; the handler hands it over whole.
struct TQ_DIGI_CH_TOUR_CFG {
    unsigned char bytes[265480];
};
static_assert(sizeof(TQ_DIGI_CH_TOUR_CFG) == 265480);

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

    // Request 272: the firmware file `file` (local 8-bit text shorter than
    // 512 bytes, else -1 and nothing is sent) to one device; kind 0 a local
    // file, 1 the device fetches it from the cloud, 2 an item of a batch.
    // Progress comes as (TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS). 1.
    int startDeviceUpgrade(long device, const char* file, int type, int kind);
    // Upgrades `count` devices one after another: the next starts once the
    // one before has ended (its progress reports state 0 or 1), a device that
    // is unknown or cannot be reached counts as ended; after the last comes
    // the progress message with device -1. Replaces a batch that still runs. 1.
    int startDeviceBatchUpgrade(const char* file, int type, long* devices, int count);
    // The next device of the batch, or the batch's end; the pump's thread. 1.
    int nextDeviceUpgrade();
    // Requests 276 and 278: a page of the device log (page 0 first, 1
    // previous, 2 next; a and b are passed on, b the log type) and the whole
    // log through the host's callback `first` with its user pointer `second`.
    void queryDeviceLogInfo(long device, int a, int b, long from, long to, int page);
    void exportDeviceLogInfo(long device, int a, int b, long from, long to, void* first, void* second);

    // Request 279: the device's channel names into the data store; on success
    // sig_RefreshChannelName follows.
    void GetChannelName(unsigned long device);
    // Requests 281 and 282: the digital-channel tour of `channel` read into or
    // written from `config`, which must stay valid until updateDigiChTourCfg
    // or digiChTourSeted tells the outcome.
    void getDigiChTour(unsigned long device, unsigned long channel, TQ_DIGI_CH_TOUR_CFG* config);
    void setDigiChTour(unsigned long device, unsigned long channel, TQ_DIGI_CH_TOUR_CFG* config);
    // Request 283, which devices refuse: its answer stores a division of one
    // window for device `c` and signals refreshDecodeScreenDiv.
    void DealLinkWall(unsigned long a, unsigned int b, unsigned long c, unsigned int d);
    // Request 284: the decoder's screen division into the data store (4 or 1,
    // read back by CDataCenter::GetDisplaySplit), then refreshDecodeScreenDiv.
    void getDecorderScreenDiv(unsigned long device);
    // Request 284 for a device that has just logged in, then
    // sig_deviceLogined(device) on the caller's thread.
    void deviceLogined(long device);
    // Request 285, which devices refuse; nothing follows.
    void setDecorderScreenDiv(unsigned long device, int a, int b);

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
    void sendUpgrade(long device, const QByteArray& file, int type, int kind);
    void batchEnded();

    tarn::handler::UpgradeBatch m_upgradeBatch;
    static void send(Inner_Msg& msg);
    static int byFunction(LogicMsgId id, long device, int channel, int type, char* buffer, int size,
        int extra, const char* function);
};
