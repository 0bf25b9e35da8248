#pragma once

// Writes a clip as the library records it: the framed stream through the
// library's AVI writer (run as a tool, so that the player's tests link
// nothing of the library). With `complete` false the file is what a writer
// that never wrote its header leaves after a crash: 2,048 zero bytes, the
// chunks and no index.

#include "ClipMaker.h"

#include <QString>

namespace tarn::test {

bool writeDeviceAvi(const Clip& clip, const QString& path, bool complete);

} // namespace tarn::test
