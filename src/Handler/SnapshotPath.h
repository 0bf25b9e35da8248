#pragma once

#include <QByteArray>

namespace tarn::snapshot {

// Where a snapshot goes when the host names no file: "<snapshot folder>/<local
// time to the millisecond>.bmp", or ".jpg" when the snapshot type asks for
// JPEG; local 8-bit.
QByteArray timedSnapshotPath();

} // namespace tarn::snapshot
