#pragma once

#include "api/TarnDevice.h"

#include <json/value.h>

#include <cstddef>

// What a device's "SystemFunction" ability document says, written into the
// capability fields of a device record. Any thread.

// The member of "SystemFunction"."OtherFunction" as a flag: a boolean, or a
// number other than 0; false when it is missing or of another kind.
bool abilityFlag(const Json::Value& otherFunction, const char* name);

// Fills the capability fields of `out` from the document's "OtherFunction".
// A camera takes its lens flags; another device has them cleared. Returns
// whether the device offers talk with the cameras behind its channels
// ("SupportAcrossIPCTalk"), which the caller then reads per channel.
bool applySystemFunction(const Json::Value& document, Tarn_DeviceInfo& out);

// Sets the per-channel IPC-talk flags from a "ChannelSystemFunction" document:
// the member named by its "Name", one integer per channel, 1 meaning
// supported; at most the first 64 channels. Any such channel also sets the
// device's flag.
void applyChannelTalk(const Json::Value& document, Tarn_DeviceInfo& out);

// Parses a device's JSON text of at most `length` bytes; false when it is
// not valid JSON.
bool parseDeviceJson(const char* text, std::size_t length, Json::Value& out);
