// Live streams.

#include "Bound.h"
#include "LiveStream.h"
#include "kostra.h"

using quendo::sdk::bindSession;
using quendo::sdk::yesNo;

namespace {

constexpr int kStreamWaitMs = 5000;

// Tells the device, without waiting, that a stream is closed.
void closeAtDevice(quendo::sdk::Sdk& sdk, const quendo::sdk::LiveStream& stream)
{
    if (const auto session = sdk.session(stream.login)) {
        Json::Value json(Json::objectValue);
        json["id"] = static_cast<Json::Int64>(stream.handle);
        session->notify("stream.close", std::move(json));
    }
}

// Silences the stream that `take` finds (and, for a stop, takes out of the
// table), then runs `after` on it. Stale handles give a bad-argument result.
template <typename Take, typename After> KOSTRA_BOOL silenceStream(Take take, After after)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    const auto stream = take(*sdk);
    if (!stream)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    sdk->silence(*stream);
    after(*sdk, *stream);
    return yesNo(KOSTRA_OK);
}

} // namespace

extern "C" {

int64_t KOSTRA_RealPlay(int64_t login, const KOSTRA_CLIENTINFO* client)
{
    if (client == nullptr)
        return quendo::sdk::failWith<int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    const auto stream = bound.sdk->addStream(login);
    if (!stream)
        return 0;
    Json::Value request(Json::objectValue);
    request["id"] = static_cast<Json::Int64>(stream->handle);
    request["channel"] = client->nChannel;
    request["stream"] = client->nStream;
    const int result = bound->request("stream.open", std::move(request), {}, kStreamWaitMs);
    if (result != KOSTRA_OK) {
        bound.sdk->removeStream(stream->handle);
        return quendo::sdk::failWith<int64_t>(result, 0);
    }
    quendo::sdk::setLastError(KOSTRA_OK);
    return stream->handle;
}

KOSTRA_BOOL KOSTRA_SetRealDataCallBack(int64_t realHandle, KOSTRA_RealDataCallback onData, void* user)
{
    if (onData == nullptr)
        return KOSTRA_DelRealDataCallBack(realHandle);
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    const auto stream = sdk->stream(realHandle);
    if (!stream)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    bool start = false;
    {
        std::lock_guard lock(stream->mutex);
        stream->receiver = onData;
        stream->user = user;
        start = !stream->started;
        stream->started = true;
    }
    if (!start)
        return yesNo(KOSTRA_OK);
    const auto bound = bindSession(stream->login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request["id"] = static_cast<Json::Int64>(realHandle);
    const int result = bound->request("stream.start", std::move(request), {}, kStreamWaitMs);
    if (result != KOSTRA_OK) {
        std::lock_guard lock(stream->mutex);
        stream->started = false;
    }
    return yesNo(result);
}

KOSTRA_BOOL KOSTRA_DelRealDataCallBack(int64_t realHandle)
{
    return silenceStream([realHandle](quendo::sdk::Sdk& sdk) { return sdk.stream(realHandle); },
        [](quendo::sdk::Sdk&, auto&) {});
}

KOSTRA_BOOL KOSTRA_StopRealPlay(int64_t realHandle)
{
    return silenceStream([realHandle](quendo::sdk::Sdk& sdk) { return sdk.removeStream(realHandle); },
        [](quendo::sdk::Sdk& sdk, auto& stream) { closeAtDevice(sdk, stream); });
}

int KOSTRA_GetP2PConnectType(int64_t realHandle, int)
{
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return KOSTRA_ERR_NOT_INITIALIZED;
    if (!sdk->stream(realHandle))
        return quendo::sdk::failWith(KOSTRA_ERR_BAD_ARGUMENT, static_cast<int>(KOSTRA_ERR_BAD_ARGUMENT));
    quendo::sdk::setLastError(KOSTRA_OK);
    return KOSTRA_CONNECT_DIRECT;
}

KOSTRA_BOOL KOSTRA_MakeKeyFrame(int64_t login, int channel, int stream)
{
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request["channel"] = channel;
    request["stream"] = stream;
    return yesNo(bound->request("stream.keyframe", std::move(request), {}, kStreamWaitMs));
}

} // extern "C"
