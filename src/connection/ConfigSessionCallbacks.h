#pragma once

// The three functions through which the configuration library reaches a
// device: registered per device by CDeviceConfigSession, called from inside
// the library's operations with the session as `user`. They keep no state,
// take no lock and return the device SDK's result untranslated (above 0 for
// success).
//
// Before any device call each answers -1 for a null session, -2 for a
// device the data store does not hold, and -3 for a device without a login
// or not online.

namespace tarn::config {

// Fills `buffer` (`size` bytes) with configuration `config` of a channel.
// Ids from 66541 are the device's JSON documents, read into their blocks;
// 318 is the intelligent-analysis information; any other id is a binary
// configuration, whose length goes to `returned`. -3 without a connection
// object for the device's vendor.
int GetParmCallFunc(
    unsigned long config, int channel, char* buffer, unsigned long size, void* user, unsigned long* returned);

// Sends `buffer` (its byte count carried by `size` as an integer) as
// configuration `config`. 65540 and ids from 66541 go as JSON documents, the
// latter always for channel -1 (0 when the block makes no document); 29
// waits up to five minutes; any other id is a binary configuration. -3
// without a connection object for the device's vendor, whatever the id.
int SaveParmCallFunc(
    unsigned long config, int channel, char* buffer, void* size, void* user, unsigned long* reserved);

// Ability probes of `type` (DeviceAbility.h): the prologue above without
// the online test, then the type's device request, its reply read into
// `record` within `size` bytes. 1 at once for a type that asks nothing;
// a failed device call's own result; -1 for a reply that does not parse.
int GetAbilityCallBackFunc(
    unsigned long type, int channel, char* record, unsigned long size, void* user, unsigned long* length);

} // namespace tarn::config
