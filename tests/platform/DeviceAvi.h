#pragma once

// Writes AVI files laid out as the device recordings are: a 2,048-byte
// header ending in the movi list, key frames as 00 00 00 FD, their second
// and the Annex B data, other frames bare, no padding, an idx1 index. With
// `complete` false the header stays zero, as in a recording cut off by a
// crash.

#include "ClipMaker.h"

#include <QString>

namespace tarn::test {

bool writeDeviceAvi(const Clip& clip, const QString& path, bool complete);

} // namespace tarn::test
