#pragma once

namespace tarn::record {

// Whether a device's recordings take their suffix from Local/RecordFormat:
// the maker's own devices and its decoders 1, 7, 8, 9 and 10. Every other
// vendor's recordings are ".h264".
bool followsRecordFormat(int vendor);

} // namespace tarn::record
