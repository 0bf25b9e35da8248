#pragma once

// A configuration by number read into a record: the record changes only
// when the device's answer fills it whole. A device that answers a read with
// fewer bytes than the record (or none) has not described the setting, and
// the zeros or old bytes behind its answer must not pass for it.

class ISocketInterFace;

namespace tarn::config {

// As ISocketInterFace::GetDevConfig, but `buffer` is written only when the
// answer has exactly `size` bytes; a shorter one fails with the SDK's
// protocol error (raw) or its client code, and leaves `buffer` as it was.
long readWholeConfig(ISocketInterFace& connection, long login, long devId, long command, int channel,
    char* buffer, unsigned long size, int raw);

} // namespace tarn::config
