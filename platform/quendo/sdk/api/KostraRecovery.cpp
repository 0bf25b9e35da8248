// Password recovery: questions and answers without a login, each on a link
// of its own that ends with the call.

#include "BlockingChannel.h"
#include "LastError.h"
#include "Login.h"
#include "Sdk.h"
#include "Texts.h"
#include "kostra.h"

namespace {

constexpr std::size_t kMaxDataBytes = 64 * 1024;

int ask(const char* address, int port, const char* operation, const char* data, char* reply, int size,
    int* returned, int mode)
{
    using namespace quendo::sdk;
    namespace wire = quendo::wire;
    if (address == nullptr || !validName(operation) || reply == nullptr || size <= 0
        || (mode != KOSTRA_RECOVERY_ADDRESS && mode != KOSTRA_RECOVERY_CLOUD)
        || (data != nullptr && ::strnlen(data, kMaxDataBytes + 1) > kMaxDataBytes))
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto sdk = Sdk::current();
    if (!sdk)
        return configResult(KOSTRA_ERR_NOT_INITIALIZED);
    LoginRequest request;
    request.address = address;
    request.port = port;
    request.socketMode = mode == KOSTRA_RECOVERY_CLOUD ? KOSTRA_SOCKET_CLOUD : KOSTRA_SOCKET_TCP;
    Target target;
    if (const int found = findTarget(*sdk, request, nullptr, target); found != KOSTRA_OK)
        return configResult(found);
    BlockingChannel channel(sdk->cancelFd());
    if (const int connected = connectWithTries(*sdk, channel, target); connected != KOSTRA_OK)
        return configResult(connected);
    Json::Value question(Json::objectValue);
    question["operation"] = operation;
    if (data != nullptr)
        question["data"] = data;
    wire::Message answer;
    const auto deadline = BlockingChannel::Clock::now() + sdk->connectSettings().wait;
    const char* name = data != nullptr ? "recovery.set" : "recovery.get";
    if (const int said = channel.exchange(name, std::move(question), answer, deadline); said != KOSTRA_OK)
        return configResult(said);
    if (const int ret = static_cast<int>(wire::intMember(answer.json, "ret", KOSTRA_ERR_PROTOCOL)); ret < 0)
        return configResult(ret);
    return configResult(copyText(answer.body, reply, size, returned));
}

} // namespace

extern "C" {

int KOSTRA_GetRestorePwdInfo(
    const char* address, int port, const char* operation, char* reply, int size, int* returned, int mode)
{
    return ask(address, port, operation, nullptr, reply, size, returned, mode);
}

int KOSTRA_SetRestorePwdInfo(const char* address, int port, const char* operation, const char* data,
    char* reply, int size, int* returned, int mode)
{
    return ask(address, port, operation, data != nullptr ? data : "{}", reply, size, returned, mode);
}

} // extern "C"
