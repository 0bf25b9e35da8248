#include "Login.h"

#include "BlockingChannel.h"
#include "Cloud.h"
#include "JsonRead.h"
#include "LastError.h"
#include "Sdk.h"
#include "Session.h"
#include "wire/Auth.h"
#include "wire/Link.h"

#include <algorithm>
#include <cstring>

namespace quendo::sdk {
namespace {

constexpr std::size_t kMaxUserBytes = 63;
constexpr std::size_t kMaxPasswordBytes = 255;

template <std::size_t N> void copyText(char (&field)[N], const std::string& text)
{
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::int32_t count(const Json::Value& device, const char* key)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(wire::intMember(device, key), 0, 4096));
}

void fillDeviceInfo(const Json::Value& device, KOSTRA_DEVICEINFO& info)
{
    const std::int32_t requestWord = info.nRequestWord;
    info = KOSTRA_DEVICEINFO{};
    info.nRequestWord = requestWord;
    copyText(info.sSoftwareVersion, wire::textMember(device, "version"));
    copyText(info.sHardwareVersion, wire::textMember(device, "hardware"));
    copyText(info.sMacAddress, wire::textMember(device, "mac"));
    copyText(info.sBuildTime, wire::textMember(device, "built"));
    copyText(info.sSerialNumber, wire::textMember(device, "serial"));
    copyText(info.sProductModel, wire::textMember(device, "model"));
    info.nAnalogChannels = count(device, "analog");
    info.nDigitalChannels = count(device, "digital");
    info.nAlarmInPorts = count(device, "alarmIn");
    info.nAlarmOutPorts = count(device, "alarmOut");
    info.nTalkInChannels = count(device, "talk");
    info.nTalkOutChannels = count(device, "talk");
    info.nAudioInChannels = count(device, "audioIn");
    info.nDeviceType = static_cast<std::int32_t>(wire::intMember(device, "type"));
}

} // namespace

int findTarget(Sdk& sdk, const LoginRequest& request, KOSTRA_DEVICEINFO* info, Target& target)
{
    if (request.socketMode == KOSTRA_SOCKET_TCP) {
        target = {request.address, request.port};
        return KOSTRA_OK;
    }
    if (request.socketMode != KOSTRA_SOCKET_CLOUD && request.socketMode != KOSTRA_SOCKET_CLOUD_ALT)
        return KOSTRA_ERR_BAD_ARGUMENT;
    if (sdk.connectSettings().skipP2P)
        return KOSTRA_ERR_NOT_SUPPORTED;
    if (request.address.empty() || request.address.size() > kMaxSerialBytes)
        return KOSTRA_ERR_BAD_ARGUMENT;
    std::vector<CloudEndpoint> endpoints;
    const int asked = askP2PServer(sdk, {request.address}, endpoints);
    if (asked != KOSTRA_OK) {
        if (info)
            copyText(info->sCloudError, "the P2P server could not be asked");
        return asked;
    }
    if (!endpoints.front().online) {
        if (info)
            copyText(info->sCloudError, "the device is not online at the P2P server");
        return KOSTRA_ERR_OFFLINE;
    }
    target = {endpoints.front().address, endpoints.front().port};
    return KOSTRA_OK;
}

int connectWithTries(Sdk& sdk, BlockingChannel& channel, const Target& target)
{
    const ConnectSettings settings = sdk.connectSettings();
    int result = KOSTRA_ERR_CONNECT;
    for (int attempt = 0; attempt < settings.tries; ++attempt) {
        result = channel.connect(target.address, target.port, settings.wait);
        if (result == KOSTRA_OK || result == KOSTRA_ERR_BAD_ARGUMENT || result == KOSTRA_ERR_NOT_INITIALIZED)
            break;
    }
    return result;
}

namespace {

// A reply's "ret": the device's code, or a protocol error when it is no integer.
int replyCode(const wire::Message& reply)
{
    return tarn::json::intMember(reply.json, "ret").value_or(KOSTRA_ERR_PROTOCOL);
}

// Hello, then the answer to the device's challenge. 0 and the device's
// description, or the KOSTRA_ERR_* code of the step that failed.
int authenticate(BlockingChannel& channel, const LoginRequest& request, std::int32_t requestWord,
    BlockingChannel::Clock::time_point deadline, Json::Value& device)
{
    wire::Message reply;
    if (const int said = channel.exchange("hello", Json::Value(Json::objectValue), reply, deadline);
        said != KOSTRA_OK)
        return said;
    std::string deviceNonce;
    if (const int ret = replyCode(reply); ret < 0)
        return ret;
    if (!wire::fromHex(wire::textMember(reply.json, "nonce"), wire::kNonceBytes, deviceNonce))
        return KOSTRA_ERR_PROTOCOL;
    const std::string clientNonce = wire::randomBytes(wire::kNonceBytes);
    if (clientNonce.empty())
        return KOSTRA_ERR_CONNECT;

    Json::Value login(Json::objectValue);
    login["user"] = request.user;
    login["kind"] = request.kind;
    login["requestWord"] = requestWord;
    login["clientNonce"] = wire::toHex(clientNonce);
    login["proof"] = wire::toHex(
        wire::loginProof(wire::passwordKey(request.password), request.user, deviceNonce, clientNonce));
    if (const int said = channel.exchange("login", login, reply, deadline); said != KOSTRA_OK)
        return said;
    if (const int ret = replyCode(reply); ret < 0)
        return ret;
    const Json::Value* described = tarn::json::objectMember(reply.json, "device");
    if (described == nullptr)
        return KOSTRA_ERR_PROTOCOL;
    device = *described;
    return KOSTRA_OK;
}

std::int64_t fail(int code, int* error)
{
    if (error)
        *error = code;
    return failWith<std::int64_t>(code, 0);
}

} // namespace

std::int64_t login(const LoginRequest& request, KOSTRA_DEVICEINFO* info, int* error)
{
    const auto sdk = Sdk::current();
    if (!sdk)
        return fail(KOSTRA_ERR_NOT_INITIALIZED, error);
    if (request.user.size() > kMaxUserBytes || request.password.size() > kMaxPasswordBytes)
        return fail(KOSTRA_ERR_BAD_ARGUMENT, error);
    if (info)
        info->sCloudError[0] = '\0';

    Target target;
    if (const int found = findTarget(*sdk, request, info, target); found != KOSTRA_OK)
        return fail(found, error);
    BlockingChannel channel(sdk->cancelFd());
    if (const int connected = connectWithTries(*sdk, channel, target); connected != KOSTRA_OK)
        return fail(connected, error);
    Json::Value device;
    const auto deadline = BlockingChannel::Clock::now() + sdk->connectSettings().wait;
    if (const int done = authenticate(channel, request, info ? info->nRequestWord : 0, deadline, device);
        done != KOSTRA_OK)
        return fail(done, error);

    const auto session = sdk->addSession(target.address, target.port);
    if (!session)
        return fail(lastError(), error);
    const auto link = wire::Link::open(sdk->loop(), channel.releaseFd(), session, channel.takeReader());
    if (!link) {
        sdk->removeSession(session->handle());
        return fail(KOSTRA_ERR_CONNECT, error);
    }
    session->attach(link);
    if (info)
        fillDeviceInfo(device, *info);
    if (error)
        *error = KOSTRA_OK;
    setLastError(KOSTRA_OK);
    return session->handle();
}

} // namespace quendo::sdk
