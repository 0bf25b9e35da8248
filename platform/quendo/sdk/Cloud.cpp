#include "Cloud.h"

#include "BlockingChannel.h"
#include "JsonRead.h"
#include "Sdk.h"

#include <arpa/inet.h>

#include <charconv>

namespace quendo::sdk {

bool parseEndpoint(const std::string& text, int defaultPort, std::string& address, int& port)
{
    const auto colon = text.find(':');
    address = text.substr(0, colon);
    port = defaultPort;
    if (colon != std::string::npos) {
        const char* first = text.data() + colon + 1;
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(first, last, port);
        if (error != std::errc() || end != last || port <= 0 || port > 65535)
            return false;
    }
    in_addr parsed{};
    return ::inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

int askP2PServer(Sdk& sdk, const std::vector<std::string>& serials, std::vector<CloudEndpoint>& out)
{
    const ConnectSettings settings = sdk.connectSettings();
    std::string address;
    int port = 0;
    if (settings.p2pServer.empty() || !parseEndpoint(settings.p2pServer, KOSTRA_DEFAULT_PORT, address, port))
        return KOSTRA_ERR_CONNECT;
    BlockingChannel channel(sdk.cancelFd());
    if (const int connected = channel.connect(address, port, settings.wait); connected != KOSTRA_OK)
        return connected;
    Json::Value request(Json::objectValue);
    for (const auto& serial : serials)
        request["serials"].append(serial);
    wire::Message reply;
    if (const int asked
        = channel.exchange("resolve", request, reply, BlockingChannel::Clock::now() + settings.wait);
        asked != KOSTRA_OK)
        return asked;
    const Json::Value* listed = tarn::json::arrayMember(reply.json, "devices");
    if (tarn::json::intMember(reply.json, "ret").value_or(-1) < 0 || listed == nullptr
        || listed->size() != serials.size())
        return KOSTRA_ERR_PROTOCOL;
    const Json::Value& devices = *listed;
    out.clear();
    for (Json::ArrayIndex i = 0; i < devices.size(); ++i) {
        CloudEndpoint endpoint;
        endpoint.serial = serials[i];
        const Json::Value& device = devices[i];
        endpoint.online = tarn::json::boolMember(device, "online").value_or(false);
        endpoint.address = wire::textMember(device, "address", 15);
        endpoint.port = static_cast<int>(wire::intMember(device, "port"));
        in_addr parsed{};
        if (endpoint.online
            && (::inet_pton(AF_INET, endpoint.address.c_str(), &parsed) != 1 || endpoint.port <= 0
                || endpoint.port > 65535))
            endpoint.online = false;
        out.push_back(std::move(endpoint));
    }
    return KOSTRA_OK;
}

} // namespace quendo::sdk
