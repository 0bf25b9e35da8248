// Start-up, settings and callback registration.

#include "LastError.h"
#include "Sdk.h"
#include "kostra.h"

#include <algorithm>
#include <cstring>

using quendo::sdk::Sdk;

namespace {

constexpr long kMinConnectWaitMs = 100;
constexpr long kMaxConnectWaitMs = 60000;
constexpr long kMaxTries = 10;
constexpr std::size_t kMaxServerBytes = 63;

} // namespace

extern "C" {

KOSTRA_BOOL KOSTRA_Init(KOSTRA_DisconnectCallback onDisconnect, void* user)
{
    if (!Sdk::init(onDisconnect, user))
        return quendo::sdk::failWith(KOSTRA_ERR_NOT_INITIALIZED, 0);
    quendo::sdk::setLastError(KOSTRA_OK);
    return 1;
}

void KOSTRA_Cleanup(void) { Sdk::cleanup(); }

int KOSTRA_GetLastError(void) { return quendo::sdk::lastError(); }

void KOSTRA_SetConnectTime(long waitMs, long tries)
{
    if (const auto sdk = Sdk::current())
        sdk->setConnectTime(
            std::chrono::milliseconds(std::clamp(waitMs, kMinConnectWaitMs, kMaxConnectWaitMs)),
            static_cast<int>(std::clamp(tries, 1L, kMaxTries)));
}

long KOSTRA_UserData(int type, const char* data, int length)
{
    const auto sdk = Sdk::current();
    if (!sdk)
        return 0;
    if (type != KOSTRA_USERDATA_P2P_SERVER || data == nullptr || length < 0)
        return quendo::sdk::failWith(KOSTRA_ERR_BAD_ARGUMENT, 0L);
    const std::size_t size
        = length == 0 ? ::strnlen(data, kMaxServerBytes + 1) : static_cast<std::size_t>(length);
    if (size > kMaxServerBytes)
        return quendo::sdk::failWith(KOSTRA_ERR_BAD_ARGUMENT, 0L);
    sdk->setP2PServer(std::string(data, ::strnlen(data, size)));
    quendo::sdk::setLastError(KOSTRA_OK);
    return 1;
}

void KOSTRA_SkipP2P(int skip)
{
    if (const auto sdk = Sdk::current())
        sdk->setSkipP2P(skip != 0);
}

void KOSTRA_Encrypt(int encrypt)
{
    if (const auto sdk = Sdk::current())
        sdk->setEncrypt(encrypt != 0);
}

int KOSTRA_InitAppInfo(const void* info)
{
    const auto sdk = Sdk::current();
    if (!sdk)
        return 0;
    if (info == nullptr)
        return quendo::sdk::failWith(KOSTRA_ERR_BAD_ARGUMENT, 0);
    sdk->setAppInfo(info);
    quendo::sdk::setLastError(KOSTRA_OK);
    return 1;
}

KOSTRA_BOOL KOSTRA_SetDVRMessCallBack(KOSTRA_MessageCallback onMessage, void* user)
{
    const auto sdk = Sdk::current();
    if (!sdk)
        return 0;
    sdk->setMessageCallback(onMessage, user);
    quendo::sdk::setLastError(KOSTRA_OK);
    return 1;
}

KOSTRA_BOOL KOSTRA_SetSubDisconnectCallBack(KOSTRA_SubDisconnectCallback onLost, void* user)
{
    const auto sdk = Sdk::current();
    if (!sdk)
        return 0;
    sdk->setSubDisconnectCallback(onLost, user);
    quendo::sdk::setLastError(KOSTRA_OK);
    return 1;
}

} // extern "C"
