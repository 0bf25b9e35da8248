#pragma once

// Adding, changing and removing devices of the list. They need the started
// library (-1 otherwise), since a new device is queued for login and a
// removed one logged out. The list holds at most 1000 devices.
//
// While a cloud account is logged in (Tarn_Client_UserLogin type 1), adding
// by cloud key, changing and removing are made on the cloud account first,
// blocking for one exchange of up to 5000 ms; the list here changes only
// when the cloud took the change, and the next login of the account shows
// it. A name another device has is refused before the cloud is asked. A refusal by the cloud comes back as -7
// wrong password, -8 no such account, -4 no answer in time, -5 the cloud could not be reached, or -1 (for
// example a serial the account has already, or does not have). The cloud keeps at most 19 bytes of a serial
// and 15 of a user name or password.

#include "TarnDevice.h"
#include "TarnExport.h"

// How Tarn_Client_AddDeviceByIP checks a new device.
typedef enum Tarn_AddDeviceMode {
    Tarn_AddDevice_Unchecked = 0,    // no name or address check; LAN records are handed out one each
    Tarn_AddDevice_Checked = 1,      // a known name, or a known address and port, is refused
    Tarn_AddDevice_CheckedLogin = 2, // checked, and logged in even with Local/autoConnectDevice off
} Tarn_AddDeviceMode;

// Adds a device by address (one with a colon gets login type 5). `name`
// null stores the address as the name; `user` null stores "admin"; texts are
// cut to 63 bytes. For vendor 1 only, `analogChannels` and `deviceType` are
// kept. A device found by a LAN search at that address lends its MAC and
// serial. With Local/autoConnectDevice on (or mode 2) the device is pinged
// (up to 100 ms, blocking) and queued for login, and bound to the first idle
// live window. Returns the new device id; -100 the list is full; -12 the
// name exists; -13 the address and port, or the cloud serial, exist; -6 no
// such group; 0 the write failed; -1 a null address or the library not started.
TARN_API long Tarn_Client_AddDeviceByIP(const char* address, int port, const char* user, const char* password,
    int vendor, const char* name, long group, int analogChannels, int deviceType, int mode);

// Adds a device by its cloud key "<serial>_<MAC>" (login type 2, or -1 when a
// LAN search found it: then its address and port are taken). For a cloud
// account the cloud learns it first, with the Cloud/AddDeviceAddress setting
// as its address and port 34567. Results as Tarn_Client_AddDeviceByIP; -1
// also for a key without both parts or with a part over 31 characters; a
// cloud refusal (see above; 0 for a failure the cloud gives no code for).
TARN_API long Tarn_Client_AddDeviceByID(const char* key, const char* user, const char* password, int vendor,
    const char* name, long group, int alarmInputs);

// Adds a device by its cloud UUID (login type 4). `reserved` is not used.
// Results as Tarn_Client_AddDeviceByIP.
TARN_API long Tarn_Client_AddDeviceByUUID(
    const char* uuid, const char* user, const char* password, int reserved, const char* name, long group);

// Changes device `id`: takes the user, password, name, address, cloud serial
// (cut to 63 bytes), login type, port, alarm inputs, group and vendor from
// `values`; every other field keeps its stored value. A change of how the
// device is reached logs it in anew. Sends (TARN_MSG_DEVICE,
// TARN_DEVICE_CHANGED) when saved. For a cloud account (unless the new
// login type is 4) the device moves to group 0, and the cloud's copy named by
// the stored cloud serial takes the new name, user and password first.
// Returns 0 saved; -2 no such device; -13 another device has the new address
// and port; -1 another device has the name, a null record or the library not
// started; -3 the write failed; a cloud refusal (see above).
TARN_API int Tarn_Client_EditDevice(long id, const Tarn_DeviceInfo* values);

// Changes the user, password and name of the device of the cloud key.
// Returns 1 saved; 0 no such device; the refusal of Tarn_Client_EditDevice
// otherwise; -1 for a null text or the library not started.
TARN_API int Tarn_Client_EditDeviceByID(
    const char* key, const char* user, const char* password, const char* name);

// Removes device `id` with everything kept for it. A logged-in device is
// logged out first: this blocks until the login module has answered for that
// device, at most 5000 ms, so it must not be called inside the callback.
// For a cloud account the cloud removes it (by its cloud serial) first.
// Returns 0 removed; -2 no such device; the logout's negative result, or -1
// when it did not answer in time (the device is then kept); -3 the store
// could not delete it (the device stays in the list with its state, alarm
// settings and caches); -1 the library not started; a cloud refusal (see
// above), with the device kept.
TARN_API int Tarn_Client_RemoveDevice(long id);

// Removes the device of the cloud key, as Tarn_Client_RemoveDevice. Returns
// 1 removed; 0 not (no such device, a malformed key, no logout answer in
// time, a delete the store refused); -1 the library not started.
TARN_API int Tarn_Client_RemoveDeviceByID(const char* key);

// Removes every device, one by one, each as Tarn_Client_RemoveDevice (so it
// may block). Returns 1; -1 the library not started.
TARN_API int Tarn_Client_RemoveAllDevice(void);
