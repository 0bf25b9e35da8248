// JSON documents with a reply, file transfers and the data upload.

#include "Bound.h"
#include "FileTransfer.h"
#include "Texts.h"
#include "kostra.h"

#include <memory>

using quendo::sdk::bindSession;
using quendo::sdk::configResult;
using quendo::sdk::validName;
using quendo::sdk::yesNo;

namespace {

constexpr int kMaxTextBytes = 1 << 20;
constexpr std::size_t kMaxUploadParameterBytes = 67;
constexpr int kUploadWaitMs = 5000;

Json::Value documentAddress(const char* name, int command, int channel)
{
    Json::Value json(Json::objectValue);
    json["name"] = name;
    json["command"] = command;
    json["channel"] = channel;
    return json;
}

bool validText(const char* text, int length, bool required)
{
    if (text == nullptr)
        return !required && length == 0;
    return length >= (required ? 1 : 0) && length <= kMaxTextBytes;
}

// The answer document of a store: the device's, or the plain success it stands for.
std::string answerOf(const quendo::wire::Message& reply, const char* name)
{
    if (!reply.body.empty())
        return reply.body;
    Json::Value document(Json::objectValue);
    document["Name"] = name;
    document["Ret"] = 100;
    return quendo::wire::writeJson(document);
}

void sendFile(const std::shared_ptr<quendo::sdk::Session>& session, std::int64_t login,
    quendo::sdk::LocalFile file, KOSTRA_SendFileCallback onEnd, void* user, quendo::sdk::Sdk& sdk)
{
    int result = quendo::sdk::sendPieces(*session, file, [](std::int64_t) { return true; });
    int outcome = KOSTRA_TRANSFER_BROKEN;
    int code = -result;
    if (result == KOSTRA_OK) {
        result = quendo::sdk::finishFile(*session);
        outcome = result == KOSTRA_OK ? KOSTRA_TRANSFER_DONE
            : result > 0              ? KOSTRA_TRANSFER_REFUSED
                                      : KOSTRA_TRANSFER_BROKEN;
        code = result > 0 ? result : -result;
    } else if (result != KOSTRA_ERR_NOT_LOGGED_IN && result != KOSTRA_ERR_NO_ANSWER
        && result != KOSTRA_ERR_FILE)
        outcome = KOSTRA_TRANSFER_REFUSED; // the device declined a piece
    if (onEnd == nullptr)
        return;
    sdk.runner().post({quendo::sdk::CallbackKind::Transfer, login},
        [onEnd, login, outcome, code, user] { onEnd(login, outcome, code, nullptr, user); });
}

void exportFile(const std::shared_ptr<quendo::sdk::Session>& session, std::int64_t login,
    tarn::wholefile::WholeFile& out, std::int64_t size, int channel, int waitMs, KOSTRA_ExportCallback onEnd,
    void* user, quendo::sdk::Sdk& sdk)
{
    std::int64_t written = 0;
    const int result = quendo::sdk::readPieces(*session, out, size, waitMs, written);
    out.abandon();
    if (onEnd == nullptr)
        return;
    const int outcome = result == KOSTRA_OK ? KOSTRA_EXPORT_DONE : result;
    sdk.runner().post(
        {quendo::sdk::CallbackKind::Transfer, login}, [onEnd, login, channel, written, outcome, user] {
            onEnd(login, channel, static_cast<int>(written), outcome, user);
        });
}

KOSTRA_BOOL uploadRequest(int64_t login, const char* operation, int kind, const char* parameters)
{
    if (parameters != nullptr
        && ::strnlen(parameters, kMaxUploadParameterBytes + 1) > kMaxUploadParameterBytes)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    Json::Value json(Json::objectValue);
    json["kind"] = kind;
    json["parameters"] = parameters ? parameters : "";
    return yesNo(bound->request(operation, std::move(json), {}, kUploadWaitMs));
}

} // namespace

extern "C" {

int KOSTRA_GetDevConfig_JsonV2_EX(int64_t login, const char* name, int command, int channel,
    const char* request, int requestLength, char* reply, int size, int* returned, int waitMs)
{
    if (!validName(name) || !validText(request, requestLength, false))
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    std::string body
        = request ? std::string(request, static_cast<std::size_t>(requestLength)) : std::string();
    return quendo::sdk::readDocument(login, "json.get", documentAddress(name, command, channel),
        std::move(body), reply, size, returned, waitMs);
}

int KOSTRA_SetDevConfig_JsonV2_EX(int64_t login, const char* name, int command, int channel, const char* text,
    int length, char* reply, int size, int waitMs)
{
    if (!validName(name) || !validText(text, length, true) || (reply == nullptr && size != 0))
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return configResult(quendo::sdk::lastError());
    quendo::wire::Message answer;
    int result = bound->request("json.set", documentAddress(name, command, channel),
        std::string(text, static_cast<std::size_t>(length)), waitMs, &answer);
    if (result == KOSTRA_OK && reply != nullptr)
        result = quendo::sdk::copyText(answerOf(answer, name), reply, size, nullptr);
    return configResult(result);
}

int KOSTRA_SendFileDataToDevice(int64_t login, const char* path, KOSTRA_SendFileCallback onEnd, void* user)
{
    auto file = quendo::sdk::openLocalFile(path);
    if (!file)
        return quendo::sdk::failWith(KOSTRA_ERR_FILE, 0);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    auto& sdk = *bound.sdk;
    if (!sdk.fileJobs().queue(
            [session = bound.session, login,
                file = std::make_shared<quendo::sdk::LocalFile>(std::move(*file)), onEnd, user,
                &sdk] { sendFile(session, login, std::move(*file), onEnd, user, sdk); }))
        return quendo::sdk::failWith(KOSTRA_ERR_NOT_INITIALIZED, 0);
    return quendo::sdk::failWith(KOSTRA_OK, 1);
}

int KOSTRA_ExportFileFromDevice(int64_t login, const char* path, int size, int channel, int,
    KOSTRA_ExportCallback onEnd, void* user, int waitMs)
{
    if (path == nullptr || *path == '\0' || size < 0 || size > quendo::sdk::kMaxFileBytes)
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return configResult(quendo::sdk::lastError());
    // The old file stays until the new one is whole.
    auto out = std::make_shared<tarn::wholefile::WholeFile>(path);
    if (!out->open())
        return configResult(KOSTRA_ERR_FILE);
    auto& sdk = *bound.sdk;
    const bool queued = sdk.fileJobs().queue(
        [session = bound.session, login, out, size, channel, waitMs, onEnd, user, &sdk] {
            exportFile(session, login, *out, size, channel, waitMs, onEnd, user, sdk);
        });
    return configResult(queued ? KOSTRA_OK : KOSTRA_ERR_NOT_INITIALIZED);
}

KOSTRA_BOOL KOSTRA_StartUploadData(
    int64_t login, int kind, KOSTRA_UploadDataCallback, void*, const char* parameters)
{
    return uploadRequest(login, "upload.start", kind, parameters);
}

KOSTRA_BOOL KOSTRA_StopUploadData(int64_t login, int kind, const char* parameters)
{
    return uploadRequest(login, "upload.stop", kind, parameters);
}

} // extern "C"
