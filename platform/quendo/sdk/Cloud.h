#pragma once

// Questions to the P2P server, which knows where each cloud serial is online.

#include <string>
#include <vector>

namespace quendo::sdk {

class Sdk;

struct CloudEndpoint {
    std::string serial;
    bool online = false;
    std::string address; // dotted IPv4, when online
    int port = 0;
};

inline constexpr std::size_t kMaxSerialBytes = 63;
inline constexpr std::size_t kMaxSerialsPerQuestion = 1024;

// Splits "ADDRESS" or "ADDRESS:PORT"; false for anything else.
bool parseEndpoint(const std::string& text, int defaultPort, std::string& address, int& port);

// Asks the configured server about each serial. Returns 0 and one endpoint
// per serial, in order, or a KOSTRA_ERR_* code when the server could not be
// asked (none configured, unreachable, not answering, not the protocol).
int askP2PServer(Sdk& sdk, const std::vector<std::string>& serials, std::vector<CloudEndpoint>& out);

} // namespace quendo::sdk
