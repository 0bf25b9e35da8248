#include "Logic/ConfigTransferCalls.h"

#include "Logic/TransferCallbacks.h"
#include "connection/DeviceConfigSession.h"

#include <QString>

#include <cstring>

namespace tarn::configure {
namespace {

using config::ConfigOp;

// Kinds of the configuration files: the whole device's.
constexpr int kExportAll = 2;
constexpr int kImportAll = 1;
constexpr int kPathUnfit = -1;

template <class Record> Record* as(const ConfigCall& call) { return static_cast<Record*>(call.record); }

// Where the transfer callbacks send their notifications: the parent of the
// configuration module, while it lives.
void* notificationReceiver() { return &TransferReceiver::instance(); }

// The local file of an export or import, or null when it fills its field
// without a terminator (a cut path would name another file).
char* pathOf(tagTarn_DeviceImportAndExportConfig& record)
{
    return ::strnlen(record.path, sizeof record.path) < sizeof record.path ? record.path : nullptr;
}

int alarmVoice(ConfigCall& call)
{
    return call.session.SetDevFileData(static_cast<char*>(call.record), call.bytes, call.channel,
        &RecordSendCallBack, notificationReceiver());
}

int exportFile(ConfigCall& call)
{
    char* path = pathOf(*as<tagTarn_DeviceImportAndExportConfig>(call));
    if (path == nullptr)
        return kPathUnfit;
    return call.session.GetLocalExportConfig(
        kExportAll, call.channel, path, &cbRecvMutilTransData, notificationReceiver());
}

int importFile(ConfigCall& call)
{
    auto* record = as<tagTarn_DeviceImportAndExportConfig>(call);
    char* path = pathOf(*record);
    if (path == nullptr)
        return kPathUnfit;
    return call.session.SetLocalImportConfig(kImportAll, call.channel, path,
        static_cast<int>(record->fileSize), &cbSendMutilTransData, notificationReceiver());
}

#define TARN_DEVICE_CALL(member, Record)                                                                     \
    {                                                                                                        \
        ConfigOp::member, [](ConfigCall& c) { return c.session.member(as<Record>(c)); }                      \
    }
#define TARN_CHANNEL_CALL(member, Record)                                                                    \
    {                                                                                                        \
        ConfigOp::member, [](ConfigCall& c) { return c.session.member(c.channel, as<Record>(c)); }           \
    }

const InvokerRow kInvokers[] = {
    {ConfigOp::SetDevFileData, alarmVoice},
    {ConfigOp::GetLocalExportConfig, exportFile},
    {ConfigOp::SetLocalImportConfig, importFile},
    TARN_DEVICE_CALL(GetRestorePwdInfo, tagTarn_RestorePwdInfo),
    TARN_DEVICE_CALL(SetRestorePwdInfo, tagTarn_RestorePwdInfo),
    TARN_CHANNEL_CALL(NvrIPCControl, tagTarn_DeviceImportAndExportConfig),
    {ConfigOp::setDevPingAddress,
        [](ConfigCall& c) {
            return c.session.setDevPingAddress(c.channel, as<tagTarn_PingAddress>(c)->address);
        }},
    TARN_CHANNEL_CALL(startUploadDataConfig, tagTarn_UploadDataConfig),
    TARN_CHANNEL_CALL(stopUploadDataConfig, tagTarn_UploadDataConfig),
    TARN_CHANNEL_CALL(GetJsonConfigByJsonV2, tagTarn_JsonV2Info),
    TARN_CHANNEL_CALL(SetJsonConfigByJsonV2, tagTarn_JsonV2Info),
    {ConfigOp::GetPtzFlipConfig, [](ConfigCall& c) { return c.session.GetPtzFlipConfig(c.channel); }},
    {ConfigOp::SetPtzFlipConfig,
        [](ConfigCall& c) {
            const auto* text = static_cast<const char*>(c.record);
            return c.session.SetPtzFlipConfig(
                c.channel, QString::fromLocal8Bit(text, static_cast<int>(::strnlen(text, c.bytes))));
        }},
    TARN_CHANNEL_CALL(GetDevVolume, tagTarn_ALL_Volume),
    TARN_DEVICE_CALL(SetDeviceVolume, tagTarn_ALL_Volume),
    TARN_DEVICE_CALL(GetLostConetLogInfo, tagTarn_LostConetLogInfoAll),
    TARN_DEVICE_CALL(SetLostConetLogInfo, tagTarn_LostConetLogInfoAll),
    TARN_DEVICE_CALL(ResetLostConetLogInfo, tagTarn_LostConetDevInfo),
};

#undef TARN_DEVICE_CALL
#undef TARN_CHANNEL_CALL

} // namespace

std::span<const InvokerRow> transferInvokers() { return kInvokers; }

} // namespace tarn::configure
