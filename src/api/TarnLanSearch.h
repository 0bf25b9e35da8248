#pragma once

// Devices on the local network: finding them, and changing their network
// address without a login. docs/lan-protocol.md describes the protocol and
// what a hostile LAN can do with it.
//
// The search and the change without login work on the caller's thread and
// block it for their wait times; do not call them inside the message
// callback. The proposal and the change of a stored device return at once
// and answer with a host message. Every search and change broadcasts on
// every IPv4 interface of the machine, and the proposal and the automatic
// change ping the host's /24 subnet one address at a time (up to 1000 ms
// each, so up to minutes on a full subnet).
//
// The search and the change without login work whether or not the library
// is started. Tarn_Client_UnInit cancels running searches (of every type),
// changes and sweeps and waits for them; while it runs a search finds
// nothing and a change without login gives -1, and once it has returned both
// work again.

#include "TarnExport.h"
#include "TarnLan.h"

#include <QString>

// Finds the devices on the local network for `waitMs` milliseconds and
// writes one record per device (merged by MAC, else by serial) to `out`,
// sorted by address. `*count` is the capacity of `out` on entry and the
// number written on return; the search is asked for at most half the
// capacity, since a device may answer on several interfaces. Each device
// found is recorded by the library under "<serial>_<MAC>": a stored device
// with that serial and MAC takes the found address and port and, with
// Local/autoConnectDevice on, is logged in again (host message (1, 3)).
// `includeKnown` false leaves out devices of the device list (but for cloud
// devices). `type` 1 asks the device SDK's own search (which may fill the
// whole capacity: it delivers each device once, and only its answers carry
// the SDK's texts SdkInfo1 to SdkInfo3); 2 finds nothing; any other value
// uses the LAN protocol. Blocks for the wait time. Returns 0; nothing
// happens for a null `out` or `count`.
TARN_API int Tarn_Client_SearchDevice(
    Tarn_LanDeviceInfo* out, int* count, bool includeKnown, int waitMs, int type);

// Asks the device which Wi-Fi access points it sees, through the
// configuration module: `buffer` is a tagTarn_NetWifiDeviceAll (4484 bytes,
// TarnConfigRecords.h) that must stay valid until the answer, the read of
// configuration type 22 for channel `channel`: (TARN_MSG_CONFIG,
// TARN_CONFIG_READ) with p3 22 and n the result. Returns 1 at once; -1 when
// the library does not run or `buffer` is null.
TARN_API int Tarn_Client_SearchWifiDevices(long device, int channel, char* buffer);

// Copies the found device recorded under `key` ("<serial>_<MAC>"; a serial
// of twelve zeros matches by MAC) into `out`. 1 found; 0 not found (`out`
// untouched); -1 a null `out`.
TARN_API int Tarn_Client_GetLanDeviceInfo(const QString& key, Tarn_LanDeviceInfo* out);

// Changes the address of the found device recorded under `key` without a
// login: the device is asked to take `address`, `mask`, `gateway` (dotted
// IPv4 texts) and the service `port`, proving `user` and `password`, which
// cross the LAN only as the password's 8-character hash. Blocks until the
// device answers, at most 10 s. On success the recorded device, and a
// stored device with its serial and MAC, take the new address and port.
// Returns 1 taken; 0 no device found under `key` (nothing sent); -7 the
// device refused the user name or password; -4 no answer; -1 a null or
// malformed argument (an address that is no dotted IPv4 address, a user
// name or password of 64 bytes or more), any other answer, or shutdown;
// another negative client code. A refusal leaves everything recorded as it
// was.
TARN_API int Tarn_Client_ModifyIPWithoutLogin(const char* key, const char* address, int port,
    const char* mask, const char* gateway, const char* user, const char* password);

// Changes the address of a found device and re-points the stored device
// `device` to it. `record` is a tagTarn_AddrConfig: the found device
// (lanDevInfo, as a search gave it) with its new HostIP, Submask, GateWay and
// TCPPort, and the device's UserName and Password; the library fills in the
// host's MAC and the modify flag. Returns 1 at once (-1 when the library is
// not started); the outcome arrives as host message (1, 16). The record is
// written by the library's thread and must live until then.
TARN_API int Tarn_Client_ModifyDeviceIP(long device, char* record);

// Proposes a free address in the host's subnet for `device`: `record` (a
// Tarn_LanDeviceInfo) receives the host's MAC, the first address after the
// host's own that answers no ping, mask 255.255.255.0 and the subnet's
// gateway a.b.c.1. Returns 1 at once (-1 when the library is not started);
// the outcome arrives as host message (1, 15). The record must live until
// then.
TARN_API int Tarn_Client_GetAutoGetAddress(long device, char* record);

// Switches the automatic address change: while on, a device of the list
// whose address no longer answers while the search found it, or whose
// address another found device also uses, is given the first free address
// from .11 of the host's subnet before its next login attempt. Off at start;
// leave it off on a LAN you do not trust. 1; -1 when the library is not
// started.
TARN_API int Tarn_Client_EnableAutoModDeviceIP(bool enable);

// Keeps the low byte of `flag` as the host's automatic-address setting,
// which the library itself does not act on. 1.
TARN_API int Tarn_Client_SetAutoModifyIP(int flag);
