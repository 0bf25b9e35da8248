#pragma once

// The recorded files of a test camera as a host finds them in its folders,
// and what ffmpeg and the strict walker make of them.

#include "../decode/PictureReceiver.h"
#include "RecordingFixture.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tarn::test {

// A record format and the suffix a plan recording gets in it.
struct PlanFormat {
    int format; // Local/RecordFormat
    int encodeMode;
    const char* h264Suffix;
    const char* h265Suffix;
};
inline constexpr PlanFormat kPlanFormats[] = {
    {0, 0, ".avi", ".h265"},
    {1, 0, ".mp4", ".mp4"},
    {2, 0, ".h264", ".h265"},
    {3, 2, ".h265", ".h265"},
    {3, 1, ".h264", ".h264"},
};

// The file exists and the window has shown three seconds of pictures since.
bool recordsAWhile(const QString& file, const PictureReceiver& receiver);
// The camera's folder under a base folder.
QString cameraFolder(const QString& base);
QStringList filesIn(const QString& folder);
// The one file of `folder` that is not in `known`, once it exists.
QString newFileIn(const QString& folder, const QStringList& known = {});
QSet<QString> pathsOf(const QList<TQ_RECORD_INFO>& entries);
// The pictures ffmpeg finds in a recorded file of any format; every AVI file
// also passes the strict walk.
std::size_t picturesIn(const QString& file, Codec codec);

} // namespace tarn::test
