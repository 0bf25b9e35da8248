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

struct Target {
    std::string address;
    int port = 0;
};

class BlockingChannel;
class Sdk;

// Where the request's device listens: its own address, or where the P2P
// server finds its cloud serial. 0 or a KOSTRA_ERR_* code (the reason of a
// cloud failure also in info->sCloudError when info is given).
int findTarget(Sdk& sdk, const LoginRequest& request, KOSTRA_DEVICEINFO* info, Target& target);
// Connects with the SDK's wait and number of tries; 0 or a KOSTRA_ERR_* code.
int connectWithTries(Sdk& sdk, BlockingChannel& channel, const Target& target);

// The whole login of KOSTRA_Login*: the handle, or 0 with the last error set.
std::int64_t login(const LoginRequest& request, KOSTRA_DEVICEINFO* info, int* error);

} // namespace quendo::sdk
