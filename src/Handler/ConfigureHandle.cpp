#include "Handler/ConfigureHandle.h"

#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Logic/ConfigureMdl.h"
#include "Praxen.h"
#include "TarnMessages.h"
#include "api/TarnConfigRecords.h"
#include "api/TarnErrors.h"
#include "connection/ConfigTypeTable.h"

#include "Global/Singleton.h"

#include <cstring>
#include <memory>

namespace {

tarn::SingletonSlot<CConfigureHandle> g_configureHandle;

namespace types = tarn::config::type;

constexpr int kFourWindows = 4;
constexpr int kOneWindow = 1;

// A request about one configuration type: nParam1 channel, nParam2 type,
// nParam3 the size or stream, nParam4 the extra number, the two buffers.
Inner_Msg typeRequest(
    LogicMsgId id, long device, int channel, int type, int third, int extra, void* first, void* second)
{
    Inner_Msg msg = makeDeviceRequest(id, device);
    msg.nParam1 = channel;
    msg.nParam2 = type;
    msg.nParam3 = third;
    msg.nParam4 = extra;
    msg.pBuf1 = first;
    msg.pBuf2 = second;
    return msg;
}

void toHost(int code, const Inner_Msg& m, int p2, int p3, const char* s1, const char* s2, unsigned long n)
{
    CGlobalAppData::Instance()->sendAppMessage(
        TARN_MSG_CONFIG, code, static_cast<long>(m.lDeviceID), p2, p3, s1, s2, n);
}

char* record(const Inner_Msg& m) { return static_cast<char*>(m.pBuf1); }
unsigned long number(int value) { return static_cast<unsigned long>(static_cast<long>(value)); }

struct NotifyRow {
    LogicMsgId id;
    void (*handle)(Inner_Msg& m);
};

// Notifications of the configuration module and the host message of each.
const NotifyRow kNotifyRows[] = {
    {LogicMsgId::ConfigRead,
        [](Inner_Msg& m) {
            toHost(TARN_CONFIG_READ, m, m.nParam1, m.nParam2, record(m), Tarn_IntToTextArg(m.nParam3),
                number(m.nParam4));
        }},
    {LogicMsgId::ConfigWritten,
        [](Inner_Msg& m) {
            toHost(TARN_CONFIG_WRITTEN, m, m.nParam1, m.nParam2, Tarn_IntToTextArg(m.nParam3), nullptr, 0);
        }},
    {LogicMsgId::JsonWritten,
        [](Inner_Msg& m) {
            const bool json = m.nParam2 == types::kJsonRequest;
            toHost(TARN_CONFIG_WRITTEN, m, m.nParam1, m.nParam2, Tarn_IntToTextArg(m.nParam3),
                json ? record(m) : nullptr, json ? number(m.nParam4) : 0);
        }},
    {LogicMsgId::QualifiedRate,
        [](Inner_Msg& m) {
            toHost(
                TARN_CONFIG_QUALIFIED_RATE, m, m.nParam1, m.nParam2, record(m), nullptr, number(m.nParam3));
        }},
    {LogicMsgId::BitRateTable,
        // The table travels in the message itself: the pump's copy is the host's.
        [](Inner_Msg& m) {
            toHost(TARN_CONFIG_BIT_RATE_TABLE, m, m.nParam1, m.nParam2, m.szData, nullptr, number(m.nParam3));
        }},
    {LogicMsgId::ChannelNames,
        [](Inner_Msg& m) { toHost(TARN_CONFIG_CHANNEL_NAMES, m, 0, m.nParam1, record(m), nullptr, 0); }},
    {LogicMsgId::DecoderStatus,
        [](Inner_Msg& m) { toHost(TARN_CONFIG_DECODER_STATUS, m, 0, m.nParam1, record(m), nullptr, 0); }},
    {LogicMsgId::FishEyeEnable,
        [](Inner_Msg& m) {
            toHost(TARN_CONFIG_FISHEYE, m, m.nParam3, m.nParam1, nullptr, nullptr, number(m.nParam2));
        }},
    {LogicMsgId::OemStatus,
        [](Inner_Msg& m) { toHost(TARN_CONFIG_OEM_STATUS, m, -1, m.nParam1, nullptr, nullptr, 0); }},
    {LogicMsgId::FunctionRead,
        [](Inner_Msg& m) {
            toHost(TARN_CONFIG_FUNCTION_READ, m, m.nParam1, m.nParam2, nullptr, nullptr, number(m.nParam3));
        }},
    {LogicMsgId::FunctionWritten,
        [](Inner_Msg& m) {
            toHost(
                TARN_CONFIG_FUNCTION_WRITTEN, m, m.nParam1, m.nParam2, nullptr, nullptr, number(m.nParam3));
        }},
};

} // namespace

CConfigureHandle* CConfigureHandle::Instance()
{
    return g_configureHandle.get([] { return new CConfigureHandle; });
}

void CConfigureHandle::Uninstance() { g_configureHandle.reset(); }

void CConfigureHandle::send(Inner_Msg& msg)
{
    if (CAppThread* pump = g_mainDlg.load())
        pump->SendLogicMsg(msg);
}

void CConfigureHandle::getDeviceConfig(long device, int channel, int type, char* buffer, int size, int extra)
{
    Inner_Msg msg = typeRequest(LogicMsgId::GetConfig, device, channel, type, size, extra, buffer, nullptr);
    send(msg);
}

void CConfigureHandle::searchWifiDevices(long device, int channel, char* buffer)
{
    getDeviceConfig(
        device, channel, types::kWifiDevices, buffer, static_cast<int>(sizeof(tagTarn_NetWifiDeviceAll)), 0);
}

void CConfigureHandle::setDeviceConfig(long device, int channel, int type, char* record, int size)
{
    Inner_Msg msg = typeRequest(LogicMsgId::SetConfig, device, channel, type, size, 0, record, nullptr);
    send(msg);
}

void CConfigureHandle::getDeviceConfigEncodeBitRateValue(
    long device, char* buffer, int channel, int extra, int* out)
{
    Inner_Msg msg
        = typeRequest(LogicMsgId::GetBitRate, device, channel, types::kEncodeBitRate, extra, 0, buffer, out);
    send(msg);
}

void CConfigureHandle::getDeviceConfigEncodeBitRateValueByFrameChanged(
    long device, char* buffer, int channel, char* second, int extra, int*)
{
    Inner_Msg msg = typeRequest(LogicMsgId::GetBitRateFrameChanged, device, channel,
        types::kEncodeFrameChange, extra, 0, buffer, second);
    send(msg);
}

void CConfigureHandle::getChannelNameByDevice(long device, char* buffer)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::GetChannelNames, device);
    msg.pBuf1 = buffer;
    send(msg);
}

void CConfigureHandle::getDecoderStatusByDevice(long device, char* buffer)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::GetDecoderStatus, device);
    msg.pBuf1 = buffer;
    send(msg);
}

int CConfigureHandle::getOemDeviceStatusInfo(long device)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::GetOemStatus, device);
    send(msg);
    return 1;
}

int CConfigureHandle::byFunction(LogicMsgId id, long device, int channel, int type, char* buffer, int size,
    int extra, const char* function)
{
    Inner_Msg msg = typeRequest(id, device, channel, type, size, extra, buffer, nullptr);
    if (function != nullptr) {
        // A cut name would name another function.
        const std::size_t length = ::strnlen(function, sizeof msg.szData);
        if (length == sizeof msg.szData)
            return TARN_CLIENT_ERROR_PARAM;
        std::memcpy(msg.szData, function, length);
    }
    send(msg);
    return 1;
}

int CConfigureHandle::getDeviceConfigByFunction(
    long device, int channel, int type, char* buffer, int size, int extra, const char* function)
{
    return byFunction(LogicMsgId::GetByFunction, device, channel, type, buffer, size, extra, function);
}

int CConfigureHandle::setDeviceConfigByFunction(
    long device, int channel, int type, char* buffer, int size, int extra, const char* function)
{
    return byFunction(LogicMsgId::SetByFunction, device, channel, type, buffer, size, extra, function);
}

int CConfigureHandle::setFishEyeMode(long device, int a, int b)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::SetFishEye, device);
    msg.nParam1 = a;
    msg.nParam2 = b;
    send(msg);
    return 1;
}

int CConfigureHandle::clearDeviceConfigSession(long device)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::ClearSession, device);
    send(msg);
    return 1;
}

void CConfigureHandle::GetChannelName(unsigned long device)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::CacheChannelNames, static_cast<long>(device));
    send(msg);
}

namespace {

Inner_Msg digitalTourRequest(LogicMsgId id, unsigned long device, unsigned long channel, void* config)
{
    Inner_Msg msg = makeDeviceRequest(id, static_cast<long>(device));
    msg.lParam1 = static_cast<int64_t>(channel);
    msg.pBuf1 = config;
    return msg;
}

} // namespace

void CConfigureHandle::getDigiChTour(unsigned long device, unsigned long channel, TQ_DIGI_CH_TOUR_CFG* config)
{
    Inner_Msg msg = digitalTourRequest(LogicMsgId::GetDigitalTour, device, channel, config);
    send(msg);
}

void CConfigureHandle::setDigiChTour(unsigned long device, unsigned long channel, TQ_DIGI_CH_TOUR_CFG* config)
{
    Inner_Msg msg = digitalTourRequest(LogicMsgId::SetDigitalTour, device, channel, config);
    send(msg);
}

void CConfigureHandle::DealLinkWall(unsigned long a, unsigned int b, unsigned long c, unsigned int d)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::LinkWall, static_cast<long>(c));
    msg.lParam1 = d;
    msg.lParam2 = static_cast<int64_t>(a);
    msg.lParam3 = b;
    send(msg);
}

void CConfigureHandle::getDecorderScreenDiv(unsigned long device)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::GetScreenDivision, static_cast<long>(device));
    send(msg);
}

void CConfigureHandle::deviceLogined(long device)
{
    getDecorderScreenDiv(static_cast<unsigned long>(device));
    Q_EMIT sig_deviceLogined(device);
}

void CConfigureHandle::setDecorderScreenDiv(unsigned long device, int a, int b)
{
    Inner_Msg msg = makeDeviceRequest(LogicMsgId::SetScreenDivision, static_cast<long>(device));
    msg.nParam1 = a;
    msg.nParam2 = b;
    send(msg);
}

namespace {

// The configuration library reaches a device only through its session's
// callbacks: the session is made here when no request has made it yet.
bool declareSession(long device)
{
    CConfigureMdl* module = CConfigureMdl::running();
    return module != nullptr && module->DeclareSession({}, device, -1, -1) != nullptr;
}

} // namespace

int CConfigureHandle::getDeviceConfig_V2(long device, int, int type, char* buffer, int, int)
{
    if (type != types::kDigitalChannel || buffer == nullptr || !declareSession(device))
        return TARN_CLIENT_ERROR_PARAM;
    auto general = std::make_unique<GENERAL_CONFIG_INFO>();
    Praxen_GetGeneralConfigInfo(general.get(), static_cast<unsigned long>(device));
    return Praxen_GetDigChannelInfo(
        reinterpret_cast<DIGIT_CHANNEL_CONFIG_INFO*>(buffer), static_cast<unsigned long>(device));
}

int CConfigureHandle::setDeviceConfig_V2(long device, int, int type, char* record, int)
{
    if (type != types::kDigitalChannel || record == nullptr || !declareSession(device))
        return TARN_CLIENT_ERROR_PARAM;
    return Praxen_SaveDigChannelInfo(
        reinterpret_cast<DIGIT_CHANNEL_CONFIG_INFO*>(record), static_cast<unsigned long>(device));
}

int CConfigureHandle::OnLogicMsgAck(Inner_Msg& sent, Inner_Msg& ack)
{
    // The module answers success with 1 or more.
    const bool succeeded = ack.nResult > 0;
    switch (sent.nMsgID) {
    case LogicMsgId::CacheChannelNames:
        if (ack.nResult == 0)
            Q_EMIT sig_RefreshChannelName(static_cast<long>(sent.lDeviceID));
        break;
    case LogicMsgId::GetDigitalTour:
        Q_EMIT updateDigiChTourCfg(succeeded);
        break;
    case LogicMsgId::SetDigitalTour:
        Q_EMIT digiChTourSeted(succeeded);
        break;
    case LogicMsgId::LinkWall:
    case LogicMsgId::GetScreenDivision:
        CDataCenter::Instance()->SetDisplaySplit(
            static_cast<unsigned long>(ack.lDeviceID), ack.nParam2 != 0 ? kFourWindows : kOneWindow);
        Q_EMIT refreshDecodeScreenDiv(static_cast<ulong>(ack.lDeviceID));
        break;
    default:
        break;
    }
    return 0;
}

int CConfigureHandle::OnLogicMsgNotify(Inner_Msg& msg)
{
    for (const NotifyRow& row : kNotifyRows) {
        if (row.id == msg.nMsgID) {
            row.handle(msg);
            break;
        }
    }
    return 0;
}
