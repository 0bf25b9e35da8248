#pragma once

// Names of downloads by file. A name carries the second its download
// started, so downloads of one camera started in one second would take one
// name, and each would replace the one before when it completes. A name that
// is on disk, or that a download of this process has taken and not yet
// given back, gets a suffix "-2", "-3", ... before its extension instead.
//
// Threads: any; the names taken are kept under one mutex.

#include <QString>

namespace tarn::download {

// "<folder>/<stem><extension>", or the first free "<folder>/<stem>-N<extension>",
// taken until releaseName.
QString takeName(const QString& folder, const QString& stem, const QString& extension);
// Gives a taken name back; an empty or unknown one is ignored.
void releaseName(const QString& path);

} // namespace tarn::download
