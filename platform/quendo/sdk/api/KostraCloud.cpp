// Online state of cloud serials.

#include "Cloud.h"
#include "LastError.h"
#include "Sdk.h"

#include <cstring>
#include <set>
#include <string_view>

namespace {

// The distinct serials of a ";"-joined list, in their first order; false for
// a serial that is too long or a list that is too long.
bool splitSerials(const char* list, std::vector<std::string>& out)
{
    std::set<std::string_view> seen;
    std::string_view rest(list);
    while (!rest.empty()) {
        const auto end = rest.find(';');
        const std::string_view serial = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (serial.empty())
            continue;
        if (serial.size() > quendo::sdk::kMaxSerialBytes)
            return false;
        if (!seen.insert(serial).second)
            continue;
        if (out.size() == quendo::sdk::kMaxSerialsPerQuestion)
            return false;
        out.emplace_back(serial);
    }
    return true;
}

} // namespace

extern "C" int KOSTRA_QueryP2PState(const char* serials, KOSTRA_P2PStateCallback onState, void* user)
{
    using namespace quendo::sdk;
    const auto sdk = Sdk::current();
    if (!sdk)
        return 0;
    std::vector<std::string> list;
    if (onState == nullptr || serials == nullptr || !splitSerials(serials, list))
        return failWith(KOSTRA_ERR_BAD_ARGUMENT, 0);
    std::vector<CloudEndpoint> endpoints;
    if (!list.empty()
        && (sdk->connectSettings().skipP2P || askP2PServer(*sdk, list, endpoints) != KOSTRA_OK)) {
        endpoints.clear();
        for (const auto& serial : list)
            endpoints.push_back({serial, false, {}, 0});
    }
    for (const auto& endpoint : endpoints)
        sdk->runner().post({CallbackKind::P2PState, 0}, [onState, user, endpoint] {
            onState(endpoint.serial.c_str(), endpoint.online ? KOSTRA_P2P_ONLINE : KOSTRA_P2P_OFFLINE, user);
        });
    setLastError(KOSTRA_OK);
    return 1;
}
