#pragma once

// Device configuration by type number. A configuration type (0 to 507)
// selects one record of TarnConfigRecords.h and what reading and writing it
// does; docs/configuration.md lists every type, its record, its size and
// its direction.
//
// Threads and answers
//   Tarn_Client_GetDeviceConfig and Tarn_Client_SetDeviceConfig return at
//   once; the library's configuration thread carries the request out and
//   the answer comes through the message callback on the library's pump
//   thread: (TARN_MSG_CONFIG, TARN_CONFIG_READ) after a read, with the
//   caller's record filled, and (TARN_MSG_CONFIG, TARN_CONFIG_WRITTEN) after
//   a write. The record must stay valid, and the host must leave it alone,
//   until that message has come: the library reads or fills it on its own
//   thread. Requests for one device are carried out one at a time, in order.
//
// Results in the answer
//   1 (or more) for success, else a negative client error (TarnErrors.h):
//   -3 the device is not logged in or not online; -1 a declared size that
//   does not match the record (a read: the record is left as it was) or is
//   smaller than it (a write: nothing is sent); a read of a type that is not
//   read answers 0, a write of a type that is not written -25. A device
//   that does not answer in time gives the connection's time-out error;
//   most configurations wait up to 20 s, a disk operation up to 5 minutes.
//
// Records the library releases
//   After a write of types 348 and 349 (from new[] of char), 357 (a
//   tagTarn_LostConetDevInfo from new), 370 (the text, from new[] of char)
//   and 504 to 507 (a tagTarn_ALL_Volume from new) the library deletes the
//   record, whatever the result: the host must not use it afterwards.

#include "TarnExport.h"

// Reads configuration `type` of a device's channel (-1: the whole device,
// where the type takes no channel) into `buffer`, which holds `size`
// bytes; `extra` is the alarm input of type 52 (-1: none, answered 0) and
// the search protocol of type 67 (-1: every protocol). A null buffer is
// answered without a message (type 369 needs none). Returns 1 at once; -1
// when the library does not run.
TARN_API int Tarn_Client_GetDeviceConfig(
    long device, int channel, int type, char* buffer, int size, int extra);

// Writes configuration `type` from `buffer` (`size` bytes declared; the
// record's own size is sent). Returns 1 at once; -1 when the library does
// not run.
TARN_API int Tarn_Client_SetDeviceConfig(long device, int channel, int type, char* buffer, int size);

// The digital channels (type 65 only) on the caller's thread, blocking for
// the device: the configuration library's own result (0 or more success,
// else a negative device code); -1 for another type, a null buffer or a
// library that does not run.
TARN_API int Tarn_Client_GetDeviceConfig_V2(
    long device, int channel, int type, char* buffer, int size, int extra);
TARN_API int Tarn_Client_SetDeviceConfig_V2(long device, int channel, int type, char* buffer, int size);

// The bit-rate table of an encode record's stream (`stream` 0 main, 1
// extra): answered by (TARN_MSG_CONFIG, TARN_CONFIG_BIT_RATE_TABLE) with 32
// ints. `out` is read, not written: its element 7 set to 1 asks for the
// extra stream's marked table. The second form computes the table after a
// change of the video format (`format`, a 32-byte record) and is followed by
// a TARN_CONFIG_READ of type 55. Both return 1 at once; -1 when the library
// does not run. The encode record must stay valid until the answer.
TARN_API int Tarn_Client_GetDeviceEncodeConfigBitRateValue(
    long device, int unused, char* encode, int channel, int stream, int* out);
TARN_API int Tarn_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
    long device, int unused, char* encode, int channel, char* format, int value, int* out);

// The device's channel names (a 4096-byte record) and a decoder's channel
// states (13696 bytes) into the caller's buffer, answered by
// TARN_CONFIG_CHANNEL_NAMES and TARN_CONFIG_DECODER_STATUS; the OEM status
// block into the device record, answered by TARN_CONFIG_OEM_STATUS. Each
// returns 1 at once; -1 when the library does not run.
TARN_API int Tarn_Client_GetChannelName(long device, char* buffer);
TARN_API int Tarn_Client_GetDecoderStatus(long device, char* buffer);
TARN_API int Tarn_Client_GetOemDeviceStatusInfo(long device);

// A configuration selected by function name (at most 511 bytes) as well as
// type, answered by TARN_CONFIG_FUNCTION_READ or TARN_CONFIG_FUNCTION_WRITTEN.
// 1 at once; -1 when the library does not run or the name is too long.
TARN_API int Tarn_Client_GetDeviceConfigByFunction(
    long device, int channel, int type, char* buffer, int size, int extra, const char* function);
TARN_API int Tarn_Client_SetDeviceConfigByFunction(
    long device, int channel, int type, char* buffer, int size, int extra, const char* function);

// A fisheye camera's mode, answered by TARN_CONFIG_FISHEYE. 1 at once; -1
// when the library does not run.
TARN_API int Tarn_Client_SetFishEyeMode(long device, int a, int b);

// A device setting by command number on the caller's thread, blocking up to
// the connection's time-out: the `index`-th stored device (0-based, in
// device-id order), channel 0. Returns 1 or a negative client error: -1 a
// null buffer (read only) or a library that does not run, -2 no such device,
// -3 not logged in; 0 when the device's vendor has no connection.
TARN_API int Tarn_Client_DevGetConfig(int index, int command, char* buffer, int size);
TARN_API int Tarn_Client_DevSetConfig(int index, int command, char* buffer, int size);
