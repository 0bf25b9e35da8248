// The items that requests leave in the device log.

#include "Operations.h"
#include "kostra.h"

#include <cstdio>
#include <string_view>

namespace tarn::devsim {
namespace {

using quendo::wire::intMember;
using quendo::wire::textMember;

constexpr std::size_t kTimeTextBytes = 32;

// The text is built from the request's own fields, not from the device clock: 2024, 3, 7, 9, 5, 0
// gives "2024-03-07 09:05:00". The widths are minimums, so a longer number is written in full
// until snprintf cuts the text to fit the buffer.
std::string timeText(const OperationMessage& request)
{
    char text[kTimeTextBytes];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d",
        static_cast<int>(intMember(request.json, "year")), static_cast<int>(intMember(request.json, "month")),
        static_cast<int>(intMember(request.json, "day")), static_cast<int>(intMember(request.json, "hour")),
        static_cast<int>(intMember(request.json, "minute")), static_cast<int>(intMember(request.json, "second")));
    return text;
}

struct Logged {
    std::string type;
    std::string data;
};

// The item of a request that succeeded; an empty type leaves none.
Logged itemOf(Device& device, const Peer& peer, const OperationMessage& request)
{
    const std::string_view name = request.name;
    if (name == "login")
        return {"LogIn", peer.user + ",TCP"};
    if (name == "logout")
        return {"LogOut", peer.user + ",TCP"};
    if (name == "config.set")
        return {"SaveConfig", "Config:" + std::to_string(intMember(request.json, "command"))};
    // A file operation is not logged as a configuration change: it fails this test, matches no
    // later name and ends with the empty item.
    if (name == "json.set" && textMember(request.json, "name", 128) != kFileOperation)
        return {"SaveConfig", "Config:" + textMember(request.json, "name", 128)};
    if (name == "time.set")
        return {"SetTime", timeText(request)};
    if (name == "control" && intMember(request.json, "action", -1) == KOSTRA_CONTROL_REBOOT)
        return {"Reboot", peer.user};
    if (name == "control" && intMember(request.json, "action", -1) == KOSTRA_CONTROL_CLEAR_LOG) {
        // Clearing comes before the caller adds the returned item, so the emptied log then
        // receives the ClearLog entry itself.
        device.log().clear();
        return {"ClearLog", peer.user};
    }
    return {};
}

} // namespace

// Reads the outcome from the reply, so the request must have been handled first. A negative ret
// returns before itemOf runs, which keeps a refused clear request from emptying the log.
void logOperation(Device& device, const Peer& peer, const OperationMessage& request, const Reply& reply)
{
    if (reply.ret < 0)
        return;
    Logged item = itemOf(device, peer, request);
    if (!item.type.empty())
        device.log().add(std::move(item.type), peer.user, std::move(item.data), device.now());
}

} // namespace tarn::devsim
