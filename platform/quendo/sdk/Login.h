#pragma once

#include "kostra.h"

#include <cstdint>
#include <string>

namespace quendo::sdk {

struct LoginRequest {
    std::string address; // dotted IPv4 or cloud serial
    int port = 0;
    std::string user;
    std::string password;
    int kind = KOSTRA_LOGIN_NORMAL;
    int socketMode = KOSTRA_SOCKET_TCP;
};

// The whole login of KOSTRA_Login*: the handle, or 0 with the last error set.
std::int64_t login(const LoginRequest& request, KOSTRA_DEVICEINFO* info, int* error);

} // namespace quendo::sdk
