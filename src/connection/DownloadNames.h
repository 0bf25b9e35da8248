#pragma once

// Names of downloads by file. A name carries the second its download
// started, so downloads of one camera started in one second would take one
// name. The name is taken under the rule for new files (FreeName.h): one on
// disk, or whose part file "<name>.part" is (a download that runs), gets a
// suffix "-2", "-3", ... before its extension instead, and the part file is
// created empty at once to hold the name for this download alone.
//
// Threads: any.

#include <QString>

namespace tarn::download {

// "<folder>/<stem><extension>", or the first free "<folder>/<stem>-N<extension>",
// taken until releaseName; empty when the folder cannot take a file.
QString takeName(const QString& folder, const QString& stem, const QString& extension);
// Gives a taken name back once its download has ended: an empty part file
// left by a download that never started goes; an empty or unknown name is
// ignored.
void releaseName(const QString& path);

} // namespace tarn::download
