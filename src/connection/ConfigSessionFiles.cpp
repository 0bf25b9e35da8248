// Files through the configuration session: the custom alarm voice and the
// export and import of configuration files. Each transfer is announced with
// the device's "OPFile" document and then carried by the SDK, which calls
// back once when it has ended; a transfer that could not start gives a
// negative result, and then no callback comes.

#include "Global/AppPaths.h"
#include "connection/ConfigSessionDevice.h"
#include "connection/DeviceConfigSession.h"
#include "connection/JsonReply.h"
#include "kostra.h"

#include <QFile>

#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>

using tarn::config::kFileOperation;
using tarn::config::kFileOperationName;
using tarn::config::sessionDevice;

namespace {

constexpr const char* kVoiceFileName = "customAlarmVoice.pcm";
constexpr int kVoiceAnnounceWaitMs = 2000;
constexpr int kFileAnnounceWaitMs = 5000;
constexpr int kExportWaitMs = 5000;
constexpr std::size_t kExportReplyBytes = 4096;

// "OPFile" purposes.
enum FilePurpose : int {
    kPurposeVoice = 0,
    kPurposeImportAll = 1,
    kPurposeExportAll = 2,
    kPurposeImportChannel = 4,
    kPurposeExportChannel = 5,
    kPurposeExportChannelAlt = 6,
};

constexpr int kVoiceUnopenable = -1;
constexpr int kVoiceEmpty = -2;
constexpr int kVoiceRefused = -3;

Json::Value fileDocument(const char* action, int purpose, qint64 size)
{
    Json::Value document(Json::objectValue);
    if (action != nullptr)
        document["Action"] = action;
    document["FileType"] = 1;
    document["FilePurpose"] = purpose;
    document["FileSize"] = static_cast<Json::Int64>(size);
    document["FileName"] = "";
    document["Path"] = "";
    document["Parameter"] = Json::Value(Json::objectValue);
    return document;
}

// A channel's file names its channel twice, at the top and in the parameters.
void nameChannel(Json::Value& document, int channel)
{
    Json::Value list(Json::arrayValue);
    list.append(channel);
    document["Channel"] = list;
    document["Parameter"]["Channel"] = list;
}

// The announcement of a configuration file of `kind`: the whole device's,
// or one channel's; nothing for a kind that is neither.
std::optional<Json::Value> transferDocument(const char* action, int kind, qint64 size, int channel,
    int wholeKind, std::initializer_list<int> channelKinds)
{
    Json::Value document = fileDocument(action, kind, size);
    if (kind == wholeKind)
        return document;
    for (const int channelKind : channelKinds) {
        if (kind == channelKind) {
            nameChannel(document, channel);
            return document;
        }
    }
    return std::nullopt;
}

Json::Value voiceDocument(unsigned long selector, int channel, qint64 size)
{
    Json::Value document = fileDocument(nullptr, kPurposeVoice, size);
    if (selector != 0)
        document["Channel"] = channel;
    document["FileName"] = kVoiceFileName;
    Json::Value& format = document["Parameter"]["AudioFormat"];
    format["BitRate"] = 128;
    format["SampleRate"] = 8000;
    format["SampleBit"] = 8;
    format["EncodeType"] = "G711_ALAW";
    return document;
}

// The SDK's start of a file sent: 1, or its error (never 0, which would read
// as a transfer that is under way).
int startSending(
    std::int64_t login, const char* path, CDeviceConfigSession::FileSentCallback progress, void* user)
{
    if (KOSTRA_SendFileDataToDevice(login, path, progress, user) != 0)
        return 1;
    const int error = KOSTRA_GetLastError();
    return error < 0 ? error : -1;
}

// The size the device announced for the file it prepared; -1 when its answer says none.
qint64 announcedSize(const char* reply)
{
    const auto text = tarn::config::replyText(reply, kExportReplyBytes);
    const auto answer = text ? tarn::config::parseJson(*text) : std::nullopt;
    if (!answer || !answer->isObject() || tarn::config::replyResult(*answer) != 1)
        return -1;
    const Json::Value& size = (*answer)[kFileOperationName]["FileSize"];
    // The transfer counts its bytes in an int: a larger size would wrap into
    // a small one and a cut file would pass for the export.
    return size.isInt64() && size.asInt64() >= 0 && size.asInt64() <= std::numeric_limits<int>::max()
        ? size.asInt64()
        : -1;
}

} // namespace

int CDeviceConfigSession::SetDevFileData(
    char*, unsigned long selector, int channel, FileSentCallback progress, void* user)
{
    const auto device = sessionDevice(devId);
    if (!device)
        return -1;
    const QString path = tarn::applicationDir() + "/" + kVoiceFileName;
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return kVoiceUnopenable;
    const qint64 size = file.size();
    file.close();
    if (size == 0)
        return kVoiceEmpty;
    if (tarn::config::storeDocument(device->login, kFileOperationName, kFileOperation, -1,
            voiceDocument(selector, channel, size), kVoiceAnnounceWaitMs)
        != 1)
        return kVoiceRefused;
    return startSending(device->login, path.toLocal8Bit().constData(), progress, user);
}

int CDeviceConfigSession::GetLocalExportConfig(
    int kind, int channel, char* path, FileReceivedCallback progress, void* user)
{
    const auto document = transferDocument(
        "Recv", kind, 0, channel, kPurposeExportAll, {kPurposeExportChannel, kPurposeExportChannelAlt});
    if (!document)
        return 0;
    const auto device = sessionDevice(devId);
    if (!device || path == nullptr)
        return -1;
    const std::string text = tarn::config::renderJson(*document);
    char reply[kExportReplyBytes] = {};
    const int announced = KOSTRA_SetDevConfig_JsonV2_EX(device->login, kFileOperationName, kFileOperation, -1,
        text.c_str(), static_cast<int>(text.size()), reply, sizeof reply, kFileAnnounceWaitMs);
    if (announced < 0)
        return announced;
    const qint64 size = announcedSize(reply);
    if (size < 0)
        return -1;
    return KOSTRA_ExportFileFromDevice(
        device->login, path, static_cast<int>(size), channel, 0, progress, user, kExportWaitMs);
}

int CDeviceConfigSession::SetLocalImportConfig(
    int kind, int channel, char* path, int size, FileSentCallback progress, void* user)
{
    const auto document
        = transferDocument("Send", kind, size, channel, kPurposeImportAll, {kPurposeImportChannel});
    if (!document)
        return 0;
    const auto device = sessionDevice(devId);
    if (!device || path == nullptr)
        return -1;
    const int announced = tarn::config::storeDocument(
        device->login, kFileOperationName, kFileOperation, -1, *document, kFileAnnounceWaitMs);
    if (announced != 1)
        return announced < 0 ? announced : -1;
    return startSending(device->login, path, progress, user);
}
