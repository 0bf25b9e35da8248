#pragma once

// Ability records that the configuration library hands to the ability
// callback. Most begin with the reply header (JsonReply.h) and carry their
// payload from byte kAbilityPayload on; the library chooses each record's
// size, and the callback writes no byte beyond it.

#include "JsonReply.h"

#include <cstddef>
#include <cstdint>

namespace tarn::config {

inline constexpr std::size_t kAbilityPayload = sizeof(ReplyHeader);

// The camera ability of a channel (type 0) at the payload; for the whole
// device, one block of kCameraAbilityBlock bytes per channel from the
// payload on, each laid out like a record of its own (these fields after
// kAbilityPayload bytes of the block).
struct AbilityCamera {
    std::int32_t Count;
    std::int32_t ElecLevel;
    std::int32_t Luminace;
    std::int32_t Speeds[16];
    std::int32_t Status;
    std::int32_t SupportIntellDoubleLight;
    std::int32_t SupportPreventOverExpo;
    char Version[100];
};
static_assert(sizeof(AbilityCamera) == 188);
static_assert(offsetof(AbilityCamera, Status) == 76);
static_assert(offsetof(AbilityCamera, Version) == 88);
inline constexpr std::size_t kCameraAbilityBlock = kAbilityPayload + sizeof(AbilityCamera);
static_assert(kCameraAbilityBlock == 332);

// One voice tip (types 6, 24), after a count.
struct AbilityVoiceTip {
    std::int32_t VoiceEnum;
    char VoiceText[152];
};
static_assert(sizeof(AbilityVoiceTip) == 156);
inline constexpr std::size_t kVoiceTipsOffset = kAbilityPayload + sizeof(std::int32_t);
// The local voice tips (type 24) name the detection they are for here.
inline constexpr std::size_t kVoiceTipSelectorOffset = 15748;
inline constexpr std::size_t kVoiceTipCapacity
    = (kVoiceTipSelectorOffset - kVoiceTipsOffset) / sizeof(AbilityVoiceTip);
static_assert(kVoiceTipCapacity == 100);

// Limits of the human-detection rules (types 7, 8).
struct AbilityRuleLimits {
    std::uint8_t ShowRule;
    std::uint8_t ShowTrack;
    std::uint8_t Sensitivity;
    std::uint8_t SupportArea;
    std::uint8_t SupportLine;
    std::uint8_t reserved0[3];
    std::uint64_t dwLowObjectType;
    std::uint64_t dwHighObjectType;
    std::uint64_t dwAreaLine;
    std::int32_t LineNum;
    std::uint8_t reserved1[4];
    std::uint64_t dwLineDirect;
    std::int32_t AreaNum;
    std::uint8_t reserved2[4];
    std::uint64_t dwAreaDirect;
};
static_assert(sizeof(AbilityRuleLimits) == 64);
static_assert(offsetof(AbilityRuleLimits, dwLowObjectType) == 8);
static_assert(offsetof(AbilityRuleLimits, LineNum) == 32);
static_assert(offsetof(AbilityRuleLimits, dwLineDirect) == 40);
static_assert(offsetof(AbilityRuleLimits, AreaNum) == 48);
static_assert(offsetof(AbilityRuleLimits, dwAreaDirect) == 56);

// Password safety questions (type 10): their number and the first seven.
inline constexpr std::size_t kSafetyQuestionSlots = 7;
inline constexpr std::size_t kSafetyQuestionSize = 256;

// Day-light modes (types 27, 28): a flag per mode 0 to 6.
inline constexpr std::size_t kDayLightModes = 7;

// Encoder resolutions (type 31): four arrays of 32 ints from byte 0.
inline constexpr std::size_t kResolutionValues = 32;
inline constexpr std::size_t kResolutionArrays = 4;

} // namespace tarn::config
