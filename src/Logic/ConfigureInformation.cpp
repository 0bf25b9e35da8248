// The configuration module's smaller requests about a device: channel
// names, decoder states, the OEM status, configurations by function, the
// fisheye mode, the digital-channel tour, the decoder's screen division and
// the encode check before a video opens.

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Logic/ConfigureMdl.h"
#include "api/TarnErrors.h"
#include "connection/DeviceConfigSession.h"
#include "connection/SocketInterFace.h"

#include <QString>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace tarn::configure {
namespace {

constexpr int kDeviceWide = -1;
constexpr int kTranslated = 0;

// Device configurations by number that these requests read or write.
enum DeviceConfig : long {
    kChannelNames = 0,
    kDigitalTour = 97,
    kScreenDivision = 98,
    kFishEye = 224,
    kEncodeCheck = 0x8000019b,
};
constexpr std::size_t kChannelNamesBytes = sizeof(TQ_CHANNELNAME_CFG);
constexpr std::size_t kDigitalTourBytes = 265480;
// The device's screen division (configuration 98): only the division is read.
struct ScreenDivisionRecord {
    char before[8];
    std::int32_t division;
    char after[2620];
};
static_assert(sizeof(ScreenDivisionRecord) == 2632);
static_assert(offsetof(ScreenDivisionRecord, division) == 8);
constexpr std::size_t kEncodeCheckBytes = 52;

// The fisheye record: its mode word and the lens word a mode sets.
struct FishEyeRecord {
    std::int32_t mode;
    std::int32_t lens;
    std::uint8_t rest[56];
};
static_assert(sizeof(FishEyeRecord) == 64);

struct Link {
    Tarn_DeviceInfo* device = nullptr;
    long login = 0;
    ISocketInterFace* connection = nullptr;
};

bool ownVendor(int vendor) { return isSdkVendor(vendor); }

// The stored device with its login handle (at least `minLogin`) and
// connection object; nothing when any is missing.
std::optional<Link> linkOf(long deviceId, long minLogin = 1)
{
    Tarn_DeviceInfo* device = CDataCenter::Instance()->GetDevcInfo(deviceId);
    if (device == nullptr || device->LoginID < minLogin)
        return std::nullopt;
    ISocketInterFace* connection
        = ISocketInterFace::CreateObject(static_cast<tagTarn_DeviceType>(device->DeviceType),
            static_cast<tagTarn_DeviceVendor>(device->Vendor));
    if (connection == nullptr)
        return std::nullopt;
    return Link{device, static_cast<long>(device->LoginID), connection};
}

long readConfig(const Link& link, long command, int channel, void* record, std::size_t bytes)
{
    unsigned long returned = 0;
    return link.connection->GetDevConfig(
        link.login, 0, command, channel, static_cast<char*>(record), bytes, returned, kTranslated);
}

long writeConfig(const Link& link, long command, int channel, void* record, std::size_t bytes)
{
    return link.connection->SetDevConfig(
        link.login, 0, command, channel, static_cast<char*>(record), bytes, kTranslated);
}

void notifyResult(CConfigureMdl& module, LogicMsgId id, long deviceId, int result, void* record = nullptr)
{
    Logic_Msg msg = module.notification(id, deviceId);
    msg.nParam1 = result;
    msg.pBuf1 = record;
    module.notify(msg);
}

// The lens word of fisheye mode `mode`; the record's own for other modes.
std::int32_t lensOf(int mode, const FishEyeRecord& record)
{
    constexpr std::int32_t kWallLens = 2;
    switch (mode) {
    case 0:
        return record.mode == kWallLens ? kWallLens : 9;
    case 1:
        return 10;
    case 2:
        return 6;
    case 3:
        return 0;
    case 4:
        return 3;
    default:
        return record.lens;
    }
}

// ----- Configuration by function number -----

using FunctionCall = int (*)(CDeviceConfigSession& session, int channel, int extra, void* record);

struct FunctionRow {
    int function;
    FunctionCall read;
    FunctionCall write;
};

// The number-plate operations are not offered by the devices served: they
// answer 0 without a device call. List control (read 7) answers 1.
int offeredNowhere(CDeviceConfigSession&, int, int, void*) { return 0; }
int listControl(CDeviceConfigSession&, int, int, void*) { return 1; }
int plateRead(CDeviceConfigSession& s, int channel, int, void* record)
{
    return s.GetPlateDetectConfig(channel, static_cast<tagTarn_PlateDetectConfig*>(record));
}
int plateWrite(CDeviceConfigSession& s, int channel, int, void* record)
{
    return s.SetPlateDetectConfig(channel, static_cast<tagTarn_PlateDetectConfig*>(record));
}
int splitWrite(CDeviceConfigSession& s, int channel, int, void* record)
{
    return s.SetDecodeSplitCtrl(channel, static_cast<tagTarn_SplitControl*>(record));
}

constexpr int kListControl = 7;

const FunctionRow kFunctions[] = {
    {0, offeredNowhere, offeredNowhere},
    {1, nullptr, offeredNowhere},
    {3, offeredNowhere, offeredNowhere},
    {4, offeredNowhere, offeredNowhere},
    {5, offeredNowhere, offeredNowhere},
    {6, offeredNowhere, offeredNowhere},
    {kListControl, listControl, nullptr},
    {8, offeredNowhere, offeredNowhere},
    {10, offeredNowhere, offeredNowhere},
    {11, nullptr, offeredNowhere},
    {12, plateRead, plateWrite},
    {13, nullptr, splitWrite},
};

int byFunction(CConfigureMdl& module, Logic_Msg& msg, bool read)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    CDeviceConfigSession* session = module.DeclareSession({}, deviceId, -1, -1);
    if (CDataCenter::Instance()->GetDevcInfo(deviceId) == nullptr)
        return 0;
    const int function = msg.nParam2;
    int result = 0;
    for (const FunctionRow& row : kFunctions) {
        const FunctionCall call = read ? row.read : row.write;
        if (row.function == function && call != nullptr && msg.pBuf1 != nullptr)
            result = call(*session, msg.nParam1, msg.nParam3, msg.pBuf1);
    }
    Logic_Msg answer
        = module.notification(read ? LogicMsgId::FunctionRead : LogicMsgId::FunctionWritten, deviceId);
    answer.nParam1 = read && function == kListControl ? msg.nParam3 : msg.nParam1;
    answer.nParam2 = function;
    answer.nParam3 = result;
    module.notify(answer);
    return TARN_CLIENT_OK;
}

// A request that fills the caller's record: its session and device, or
// nothing when there is no record, or no such device (told with result 0).
struct Asked {
    CDeviceConfigSession* session;
    const Tarn_DeviceInfo* device;
};
std::optional<Asked> askedWithRecord(CConfigureMdl& module, const Logic_Msg& msg, LogicMsgId answer)
{
    if (msg.pBuf1 == nullptr)
        return std::nullopt;
    const long deviceId = static_cast<long>(msg.lDeviceID);
    CDeviceConfigSession* session = module.DeclareSession({}, deviceId, -1, -1);
    const Tarn_DeviceInfo* device = CDataCenter::Instance()->GetDevcInfo(deviceId);
    if (device == nullptr) {
        notifyResult(module, answer, deviceId, 0);
        return std::nullopt;
    }
    return Asked{session, device};
}

} // namespace

int handleGetChannelNames(CConfigureMdl& module, Logic_Msg& msg)
{
    const auto asked = askedWithRecord(module, msg, LogicMsgId::ChannelNames);
    if (!asked || asked->device->Vendor == Tarn_Vendor_Other)
        return 0;
    auto* record = static_cast<tarTarn_ChannelNames*>(msg.pBuf1);
    const int result = asked->session->GetChannelNameByDevice(record);
    notifyResult(module, LogicMsgId::ChannelNames, static_cast<long>(msg.lDeviceID), result, record);
    return result;
}

int handleGetDecoderStatus(CConfigureMdl& module, Logic_Msg& msg)
{
    const auto asked = askedWithRecord(module, msg, LogicMsgId::DecoderStatus);
    if (!asked)
        return 0;
    const long deviceId = static_cast<long>(msg.lDeviceID);
    auto* record = static_cast<tagTarn_NetDecorderChnStatusAll*>(msg.pBuf1);
    if (asked->device->Vendor == Tarn_Vendor_Other) {
        // Another maker's decoder names its channels beside their states.
        tarTarn_ChannelNames* names = module.decoderNames(deviceId);
        const int result = asked->session->GetNetDecorderChnStatusConfig(record, names);
        notifyResult(module, LogicMsgId::DecoderStatus, deviceId, result, record);
        notifyResult(module, LogicMsgId::ChannelNames, deviceId, result, names);
    } else if (ownVendor(asked->device->Vendor)) {
        const int result = asked->session->GetNetDecorderChnStatusConfig(record, nullptr);
        qCDebug(lcLogic) << "pSession->GetNetDecorderChnStatusConfig" << result << "  device "
                         << QString::fromLocal8Bit(asked->device->Name,
                                static_cast<int>(::strnlen(asked->device->Name, sizeof asked->device->Name)));
        notifyResult(module, LogicMsgId::DecoderStatus, deviceId, result, record);
    }
    return 0;
}

int handleGetOemStatus(CConfigureMdl& module, Logic_Msg& msg)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    CDeviceConfigSession* session = module.DeclareSession({}, deviceId, -1, -1);
    const Tarn_DeviceInfo* device = CDataCenter::Instance()->GetDevcInfo(deviceId);
    if (device != nullptr && ownVendor(device->Vendor))
        notifyResult(module, LogicMsgId::OemStatus, deviceId, session->GetOemDeviceStatusInfo());
    return 0;
}

int handleGetByFunction(CConfigureMdl& module, Logic_Msg& msg) { return byFunction(module, msg, true); }
int handleSetByFunction(CConfigureMdl& module, Logic_Msg& msg) { return byFunction(module, msg, false); }

int handleSetFishEye(CConfigureMdl& module, Logic_Msg& msg)
{
    const auto link = linkOf(static_cast<long>(msg.lDeviceID));
    if (link && ownVendor(link->device->Vendor)) {
        FishEyeRecord record{};
        // A record that could not be read is not written back.
        if (readConfig(*link, kFishEye, kDeviceWide, &record, sizeof record) < 1)
            return TARN_CLIENT_ERROR_PARAM;
        record.lens = lensOf(msg.nParam2, record);
        if (writeConfig(*link, kFishEye, kDeviceWide, &record, sizeof record) < 1)
            return TARN_CLIENT_ERROR_PARAM;
    }
    module.acknowledge(msg, 0);
    return 0;
}

int fishEyeMode(long deviceId, int* mode)
{
    const auto link = linkOf(deviceId);
    if (!link || !ownVendor(link->device->Vendor) || mode == nullptr)
        return 0;
    FishEyeRecord record{};
    const long result = readConfig(*link, kFishEye, kDeviceWide, &record, sizeof record);
    if (result < 1) {
        *mode = -1;
        return static_cast<int>(result);
    }
    // The modes the lens words of handleSetFishEye stand for; a set mode
    // word is mode 4, any other lens word mode 0.
    struct LensMode {
        std::int32_t lens;
        int mode;
    };
    constexpr LensMode kModeOfLens[] = {{10, 1}, {6, 2}, {0, 3}};
    constexpr int kModeWordSet = 4;
    *mode = record.mode != 0 ? kModeWordSet : 0;
    for (const LensMode& row : kModeOfLens)
        if (record.mode == 0 && record.lens == row.lens)
            *mode = row.mode;
    return static_cast<int>(result);
}

int handleCacheChannelNames(CConfigureMdl& module, Logic_Msg& msg)
{
    const auto link = linkOf(static_cast<long>(msg.lDeviceID), LONG_MIN);
    if (!link)
        return TARN_CLIENT_ERROR_PARAM;
    TQ_CHANNELNAME_CFG names{};
    static_assert(sizeof names == kChannelNamesBytes);
    if (readConfig(*link, kChannelNames, kDeviceWide, &names, sizeof names) < 1)
        return TARN_CLIENT_ERROR_PARAM;
    CDataCenter::Instance()->SetDevChannelName(static_cast<unsigned long>(msg.lDeviceID), names);
    module.acknowledge(msg, 0);
    return 0;
}

int handleDigitalTour(CConfigureMdl&, Logic_Msg& msg)
{
    const auto link = linkOf(static_cast<long>(msg.lDeviceID));
    if (!link || msg.pBuf1 == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    const int channel = static_cast<int>(msg.lParam1);
    const long result = msg.nMsgID == LogicMsgId::GetDigitalTour
        ? readConfig(*link, kDigitalTour, channel, msg.pBuf1, kDigitalTourBytes)
        : writeConfig(*link, kDigitalTour, channel, msg.pBuf1, kDigitalTourBytes);
    return result < 1 ? TARN_CLIENT_ERROR_PARAM : TARN_CLIENT_OK;
}

int handleGetScreenDivision(CConfigureMdl& module, Logic_Msg& msg)
{
    const auto link = linkOf(static_cast<long>(msg.lDeviceID));
    if (!link)
        return TARN_CLIENT_ERROR_PARAM;
    auto record = std::make_unique<ScreenDivisionRecord>();
    if (readConfig(*link, kScreenDivision, kDeviceWide, record.get(), sizeof *record) < 1)
        return TARN_CLIENT_ERROR_PARAM;
    msg.nParam2 = record->division;
    module.acknowledge(msg, TARN_CLIENT_OK);
    return 0;
}

int handleEncodeCheck(CConfigureMdl& module, Logic_Msg& msg)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    if (CDataCenter::Instance()->GetDevcInfo(deviceId) == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    if (CDataCenter::Instance()->GetDevStatus(deviceId) == DEV_STATUS_OFFLINE)
        return module.waitForLogin(msg);
    // The check's answer is not used: the live view opens on the acknowledgement.
    if (const auto link = linkOf(deviceId, LONG_MIN)) {
        unsigned char record[kEncodeCheckBytes] = {};
        readConfig(*link, kEncodeCheck, msg.nParam1, record, sizeof record);
    }
    return TARN_CLIENT_ERROR_PARAM;
}

} // namespace tarn::configure
