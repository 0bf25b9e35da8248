// Login and logout.

#include "LastError.h"
#include "Login.h"
#include "Sdk.h"
#include "Session.h"

namespace {

std::int64_t loginWith(const char* address, int port, const char* user, const char* password,
    KOSTRA_DEVICEINFO* info, int kind, int* error, int socketMode)
{
    if (address == nullptr || user == nullptr) {
        if (error)
            *error = KOSTRA_ERR_BAD_ARGUMENT;
        return quendo::sdk::failWith<std::int64_t>(KOSTRA_ERR_BAD_ARGUMENT, 0);
    }
    quendo::sdk::LoginRequest request;
    request.address = address;
    request.port = port;
    request.user = user;
    request.password = password ? password : "";
    request.kind = kind;
    request.socketMode = socketMode;
    return quendo::sdk::login(request, info, error);
}

} // namespace

extern "C" {

int64_t KOSTRA_Login(const char* address, int port, const char* user, const char* password,
    KOSTRA_DEVICEINFO* info, int* error, int socketMode)
{
    return loginWith(address, port, user, password, info, KOSTRA_LOGIN_NORMAL, error, socketMode);
}

int64_t KOSTRA_LoginEx(const char* address, int port, const char* user, const char* password,
    KOSTRA_DEVICEINFO* info, int kind, int* error)
{
    return loginWith(address, port, user, password, info, kind, error, KOSTRA_SOCKET_TCP);
}

int64_t KOSTRA_LoginEx_V2(const char* address, int port, const char* user, const char* password,
    KOSTRA_DEVICEINFO* info, int kind, int* error, int socketMode)
{
    return loginWith(address, port, user, password, info, kind, error, socketMode);
}

KOSTRA_BOOL KOSTRA_Logout(int64_t login)
{
    quendo::sdk::setLastError(KOSTRA_OK);
    if (login == 0)
        return 1;
    const auto sdk = quendo::sdk::Sdk::current();
    if (!sdk)
        return 0;
    const auto session = sdk->removeSession(login);
    if (!session)
        return quendo::sdk::failWith(KOSTRA_ERR_NOT_LOGGED_IN, 0);
    session->logout();
    sdk->removeStreamsOf(login);
    for (const auto& talk : sdk->talks().removeOf(login))
        quendo::sdk::silenceTalk(sdk->runner(), *talk);
    sdk->transfers().endLogin(login);
    return 1;
}

} // extern "C"
