#include "RecordedFiles.h"

#include "../decode/MediaChecks.h"
#include "../decode/RecordedStreams.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

namespace tarn::test {

using namespace std::chrono_literals;

namespace {

constexpr std::size_t kThreeSecondsOfPictures = 75; // at least a second after the first key frame

} // namespace

bool recordsAWhile(const QString& file, const PictureReceiver& receiver)
{
    if (file.isEmpty() || !waitFor([&] { return QFileInfo::exists(file); }))
        return false;
    const std::size_t seen = receiver.pictureCount();
    return waitFor([&] { return receiver.pictureCount() >= seen + kThreeSecondsOfPictures; }, 20s);
}

QString cameraFolder(const QString& base) { return QDir(base).filePath("Ch1_Hall_1"); }

QStringList filesIn(const QString& folder)
{
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        out << QDir(folder).filePath(name);
    return out;
}

QString newFileIn(const QString& folder, const QStringList& known)
{
    QString found;
    waitFor(
        [&] {
            for (const QString& file : filesIn(folder)) {
                if (!known.contains(file) && !file.endsWith(".idx"))
                    found = file;
            }
            return !found.isEmpty();
        },
        20s);
    return found;
}

QSet<QString> pathsOf(const QList<TQ_RECORD_INFO>& entries)
{
    QSet<QString> out;
    for (const TQ_RECORD_INFO& e : entries)
        out.insert(QString::fromLocal8Bit(e.FilePath));
    return out;
}

std::size_t picturesIn(const QString& file, Codec codec)
{
    if (file.endsWith(".avi")) {
        EXPECT_EQ(problemsOf(walkRiff(readFile(file))), "") << file.toStdString();
        return cleanPictureCount(file);
    }
    const QString annexB = file + (codec == Codec::H264 ? ".h264" : ".hevc");
    EXPECT_TRUE(extractVideo(file, annexB)) << file.toStdString();
    return cleanPictureCount(annexB);
}

} // namespace tarn::test
