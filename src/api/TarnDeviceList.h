#pragma once

// The stored device list and the device groups. Every function copies whole
// records between the library and the caller's buffer and returns at once
// (the list walks wait for a running load of the logged-in user's data).
// None of them sends a host message. They work before Tarn_Client_Init.

#include "TarnDevice.h"
#include "TarnExport.h"

#ifdef __cplusplus
class QString;
#endif

// Copies up to *count groups into `groups`, in id order, and writes the
// number copied into *count. Waits while the logged-in user's data is being
// read. Returns the number copied; -1 for a null pointer or a capacity below 1.
TARN_API int Tarn_Client_GetGroupList(Tarn_DeviceGroupInfo* groups, int* count);

// Adds a group of that name (cut to 63 bytes). Returns the new group id; -1
// for a null name, a name that a group has, or a failed write.
TARN_API long Tarn_Client_AddGroup(const char* name);

// Renames group `id` (name cut to 63 bytes). Returns 1 renamed, 0 not (no
// such group, or a failed write); -1 for a null name.
TARN_API int Tarn_Client_EditGroup(long id, const char* name);

// Removes group `id`; group 0 cannot be removed. Returns 1 removed, 0 not.
TARN_API int Tarn_Client_RemoveGroup(long id);

// Copy the group of that id or name into `out`. Return 1 found, 0 not (also
// for a null pointer).
TARN_API int Tarn_Client_GetGroupInfo(long id, Tarn_DeviceGroupInfo* out);
TARN_API int Tarn_Client_GetGroupInfoByName(const char* name, Tarn_DeviceGroupInfo* out);

// Copies up to *count devices of group `groupId` into `devices`, in id
// order, and writes the number copied into *count. Waits while the logged-in
// user's data is being read. Returns the number copied; -1 for a null
// pointer or a capacity below 1 (also written to the error log).
TARN_API int Tarn_Client_GetLocalDeviceList(long groupId, Tarn_DeviceInfo* devices, int* count);

// Copies device `id` into `out`. Returns 1; -2 no such device (the buffer is
// left alone); -1 for a null buffer.
TARN_API int Tarn_Client_GetDeviceInfo(long id, Tarn_DeviceInfo* out);

// Copy the device of the key "<cloud serial>_<MAC>", the first device of the
// address, or the device of the cloud serial and login type. Return 1 found,
// 0 not (also for a null pointer).
TARN_API int Tarn_Client_GetDeviceByID(const char* key, Tarn_DeviceInfo* out);
TARN_API int Tarn_Client_GetDeviceByIP(const char* address, Tarn_DeviceInfo* out);
TARN_API int Tarn_Client_GetDeviceByCloudID(const char* serial, int loginType, Tarn_DeviceInfo* out);

// The host's walk of the device list in id order, on one cursor that every
// caller shares: two threads walking at once disturb each other. First
// starts over. Return 1 with the device copied, 0 at the end (also for a
// null buffer).
TARN_API int Tarn_Client_GetFirstDevice(Tarn_DeviceInfo* out);
TARN_API int Tarn_Client_GetNextDevice(Tarn_DeviceInfo* out);

// 1 when the logged-in user's data has been read, 0 while it is being read
// (or before the first login).
TARN_API int Tarn_Client_IsFinishReadLocalDevInfo(void);

#ifdef __cplusplus
// Writes the device list file "devices.backup" into `folder` (mode 0600;
// docs/device-list-file.md). Returns 0 written; -1 not written, an existing
// file left as it was: the folder cannot take the file, or the device list
// cannot be read (no local user logged in, a database that does not open).
TARN_API int Tarn_Client_ExportDevicesDB(const QString& folder);

// Adds the rows of `folder`'s "devices.backup" to the stored device list in
// one transaction; bad rows are skipped, nothing is run as SQL. The list in
// memory changes only at the next login. Returns 0 read; -1 the file is
// missing or unreadable, or there is no device list to add to (no local
// user logged in, a database that does not open), or the rows could not be
// committed (none is then added).
TARN_API int Tarn_Client_ImportDevicesDB(const QString& folder);
#endif
