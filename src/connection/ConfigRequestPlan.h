#pragma once

// What a read or write of a configuration type does before any device
// call, decided from the type's row alone: whether it runs, and how many
// bytes travel between the caller's buffer and the module's.

#include "ConfigTypeTable.h"

#include <cstddef>

namespace tarn::config {

enum class Direction { Read, Write };

enum class Outcome {
    Run,    // carry the operation out
    Answer, // answer the request with `result` only: no device call, no notification
    Report, // report `result` in the direction's notification, with no device call
};

struct RequestPlan {
    Outcome outcome = Outcome::Run;
    int result = 0;
    const ConfigTypeDescriptor* row = nullptr;
    std::size_t bytes = 0; // copied into (read) or out of (write) the caller's buffer
};

// `hasRecord`: the caller gave a buffer; `declaredSize`: the size it says
// the buffer has.
//
// Read: no buffer where the type needs one: answered -1. Unknown type, or
// one that is not read: reported 0. A declared size that differs from the
// record's where the read checks it: reported -1, and the caller's buffer
// is not written; where the read does not compare sizes, a declared size
// that is positive and smaller than the record is reported -1 the same
// way. Otherwise it runs, copying the record's size (the
// declared size for a type without a record of its own).
//
// Write: no buffer: answered -1. Unknown type, or one that is not written:
// reported -25. A declared size that is positive and smaller than the
// record: reported -1, before any device call. Otherwise it runs, copying
// the record's size (the declared size for a type without a record).
RequestPlan planRequest(Direction direction, int type, bool hasRecord, int declaredSize);

} // namespace tarn::config
