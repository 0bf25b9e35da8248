#pragma once

// The baselines of the file figures, timed on the wall clock: ffmpeg copying
// a video into AVI, a sync of its file, and a file's bytes copied through a
// loop-back TCP socket into another file.

#include <QString>

#include <optional>

namespace tarn::bench {

// Seconds `ffmpeg -c copy` takes from the Annex B file `source` (25
// pictures a second) to the AVI file `target`.
std::optional<double> ffmpegCopySeconds(const QString& source, const QString& target);
// Seconds a sync of the file `path` takes: the writing of what of it is still
// in the page cache.
std::optional<double> syncSeconds(const QString& path);

struct CopyCost {
    double seconds = 0;
    // CPU of the receiving side alone, the thread that reads the socket and
    // writes the file: the work a download leaves to the library.
    double receiverCpuSeconds = 0;
};

// Sends `source` through a socket on 127.0.0.1 and writes what arrives to
// `target`; with `durable`, until the file is on the disk.
std::optional<CopyCost> loopbackCopy(const QString& source, const QString& target, bool durable);

} // namespace tarn::bench
