#pragma once

// The ability requests of the configuration library: what each ability
// type asks the device, and how its reply fills the library's record.
// No state; any thread.

#include <cstddef>
#include <span>
#include <string_view>

namespace tarn::config {

enum class AbilityFetch {
    None,           // answered without the device
    ChannelAbility, // the SDK's channel ability call
    Json,           // a JSON configuration fetch
    Store,          // a JSON configuration store of a document the record holds
};

struct AbilityRequest {
    unsigned long type;
    std::string_view name;
    AbilityFetch fetch;
    int command;      // SDK command of a JSON fetch or store
    bool wholeDevice; // asked for channel -1 whatever the channel
    int waitMs;
    bool failedCallIsError; // a failed device call answers -1, not the call's result
};

inline constexpr unsigned long kSystemFunctionAbility = 22;
// The ability reply buffer; a reply that does not fit in it is refused.
inline constexpr std::size_t kAbilityReplyBytes = 307200;

std::span<const AbilityRequest> abilityRequests();
// The row of a type, or nullptr for a type above 32 (answered 1 at once).
const AbilityRequest* findAbility(unsigned long type);

// The detections whose voice tips type 24 selects by the int at byte 15748.
std::span<const std::string_view> voiceTipConfigNames();

// Fills `record` (`size` bytes, the library's) from a device's reply to the
// request of `type` for `channel`. 1 for success (100 for the capability
// list); -1 for a reply that is not JSON, has the wrong types or does not
// fit the record; the negated "Ret" of a device error, after copying the
// reply header where the type has one. No byte beyond `size` is written;
// a failure part-way keeps what was written before it.
int fillAbility(unsigned long type, int channel, std::string_view reply, char* record, std::size_t size);

} // namespace tarn::config
