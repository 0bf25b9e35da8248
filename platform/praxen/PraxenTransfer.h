#pragma once

#include "PraxenLayout.h"

namespace praxen {

// Reads every part of a record of `channel` from the device into `record`
// (or leaves it untouched on a failure). The Praxen_* result.
int readRecord(const RecordLayout& layout, void* record, int channel, unsigned long devId);

// Sends every part of `record` that has a way to the device, in order,
// stopping at the first that fails. The Praxen_* result.
int writeRecord(const RecordLayout& layout, const void* record, int channel, unsigned long devId);

} // namespace praxen
