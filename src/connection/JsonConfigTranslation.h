#pragma once

// Translation between the configuration blocks of TarnConfigBlocks.h and
// the JSON documents devices keep them as. No state; any thread.

#include <json/json.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::config {

// Configurations that devices keep only as JSON documents, by the id the
// configuration library asks for them with.
enum PrivateJsonConfigId : unsigned long {
    JsonGeneral = 66541,        // "General.General", tagTarn_GeneralGeneral
    JsonLocation = 66542,       // "General.Location", tagTarn_GeneralLocation
    JsonMaxPreview = 66543,     // "fVideo.MaxPreviewNum", tagTarn_MaxPreviewNum
    JsonDeviceDesc = 66544,     // "Ability.DeviceDesc", tagTarn_DeviceDesc
    JsonFunctionEnable = 66545, // "Ability.FunctionEnable", tagTarn_FunctionEnable
    JsonSpvSip = 66546,         // "NetWork.SPVSIP", tagTarn_SpvSip
    JsonTimeQuery = 66547,      // "OPTimeQuery", tagTarn_DeviceClock; fetch only
};

// The documents the store of configurations 21 and 25 sends.
inline constexpr unsigned long kWhiteLightStore = 21; // "Camera.WhiteLight", tagTarn_WhiteLight
inline constexpr unsigned long kVolumeStore = 25;     // "fVideo.Volume", tagTarn_VolumeEntry

// The JSON name of a private id ("" for another id) and the size of its
// block.
std::string_view privateJsonName(unsigned long id);
std::size_t privateJsonBlockSize(unsigned long id);

// Reads a device's reply to a fetch of private id `id` into its block at
// `record` (the block's size, see privateJsonBlockSize). 1 for success; the
// negated "Ret" of a device error, the record untouched; -1 for text that
// is not JSON, an unknown id or a missing part, the record untouched; -1
// for a member of the wrong type, with the fields read before it kept.
int GetCfgFromJson(std::string_view reply, unsigned long id, char* record);

// The device's current document of a name, for the stores that change only
// their own keys of it; nothing when the device did not answer.
using CurrentDocument = std::function<std::optional<std::string>(std::string_view name)>;

// Builds the document of the block at `record` for private ids 66541 to
// 66546 and for configurations 21 and 25: its name into `name` (a field of
// `nameSize` bytes) and its indented text into `text`. False for a null
// record or name, another id, and a "Ability.FunctionEnable" whose current
// document could not be had.
bool GetJsonFromCfg(std::string& text, unsigned long id, const char* record, char* name, std::size_t nameSize,
    const CurrentDocument& current);

// 32 one-byte flags as the mask text "0x%08X" of member `key` (bit i is
// flag i). Direction 1 writes the member; 0 reads it, setting the flag of
// every set bit and leaving the others; any other direction does nothing.
// A read of a member that is not such a text is false.
inline constexpr std::size_t kMaskFlags = 32;
inline constexpr int kExchangeRead = 0;
inline constexpr int kExchangeWrite = 1;
bool exchange(Json::Value& object, const char* key, unsigned char* flags, int direction);
bool readMask(const Json::Value& object, const char* key, unsigned char* flags);
void writeMask(Json::Value& object, const char* key, const unsigned char* flags);

} // namespace tarn::config
