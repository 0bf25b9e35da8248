/*
 * Judges what a soak run left on disk. checkRecordings() compares two views of the recordings, the
 * files in the folder and the paths in the library's index, looking again until they agree or time
 * runs out, and then has ffprobe decode the files. filesContaining() is independent of that and
 * searches file contents for a byte string.
 */
#include "EndChecks.h"

#include "TarnClient.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <climits>
#include <set>
#include <thread>

namespace tarn::soak {
namespace {

constexpr int kIndexRoom = 100000;
constexpr int kProbeLimitMs = 120000;
constexpr int kIndexLookMs = 500;

const QStringList kRecordingPatterns{"*.h264", "*.h265", "*.avi"};

std::set<QString> indexedFiles(const std::vector<long>& devices)
{
    std::set<QString> paths;
    std::vector<tagTarn_RecordInfo> found(kIndexRoom);
    for (const long device : devices) {
        int room = kIndexRoom;
        // The result is capped at the size of the buffer before it is used as a count, and a
        // negative result adds nothing. Paths are made absolute because they are compared as
        // strings with those from recordingFiles().
        const int total
            = Tarn_Client_QureyLocalRecordByChannel(device, 0, 0, LONG_MAX, 0, found.data(), &room);
        for (int i = 0; i < std::min(total, kIndexRoom); ++i)
            paths.insert(QFileInfo(QString::fromLocal8Bit(found[static_cast<std::size_t>(i)].Name))
                             .absoluteFilePath());
    }
    return paths;
}

// Pictures ffprobe decodes in the file's first video stream; -1 when it fails.
long decodedPictures(const QString& file)
{
    QProcess probe;
    probe.start("ffprobe",
        {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries", "stream=nb_read_frames",
            "-of", "csv=p=0", file});
    // A program that cannot be started, a crash and a run past two minutes all end up here as -1.
    if (!probe.waitForFinished(kProbeLimitMs) || probe.exitStatus() != QProcess::NormalExit)
        return -1;
    bool ok = false;
    const long pictures = probe.readAllStandardOutput().trimmed().toLong(&ok);
    // Output that is not one plain number, including none at all, also gives -1. A result of 0
    // means that ffprobe reported a count of zero.
    return ok ? pictures : -1;
}

QStringList recordingFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, kRecordingPatterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QFileInfo(it.next()).absoluteFilePath();
    return files;
}

} // namespace

RecordingVerdict checkRecordings(
    const std::string& folder, const std::vector<long>& devices, std::chrono::seconds indexLimit)
{
    RecordingVerdict verdict;
    const QString root = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
    const auto deadline = std::chrono::steady_clock::now() + indexLimit;
    QStringList files;
    std::set<QString> indexed;
    for (;;) {
        files = recordingFiles(root);
        indexed = indexedFiles(devices);
        // An empty folder satisfies this at once and gives a verdict with no files, so a caller
        // that expects recordings has to look at `files` as well.
        const bool allIndexed = std::all_of(
            files.begin(), files.end(), [&](const QString& file) { return indexed.count(file) != 0; });
        // The deadline is tested after the look, so even a limit of zero gets one full comparison.
        // The lists of the last look are the ones judged below.
        if (allIndexed || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kIndexLookMs));
    }
    for (const QString& file : files) {
        ++verdict.files;
        if (indexed.count(file) != 0)
            ++verdict.indexed;
        else
            verdict.faults.push_back("not indexed: " + file.toStdString());
        // Decoding does not depend on the index, so one file can add two faults: not indexed, and
        // no picture decoded.
        const long pictures = decodedPictures(file);
        if (pictures <= 0)
            verdict.faults.push_back("no picture decoded (" + std::to_string(pictures)
                + "): " + file.toStdString() + " (" + std::to_string(QFileInfo(file).size()) + " bytes)");
    }
    for (const QString& file : indexed) {
        // The opposite direction: a path in the index whose file is gone. Entries that do not
        // begin with the folder's path are passed over.
        if (file.startsWith(root) && !QFileInfo::exists(file))
            verdict.faults.push_back("indexed but missing: " + file.toStdString());
    }
    return verdict;
}

std::vector<std::string> filesContaining(
    const std::string& folder, const std::string& secret, const std::vector<std::string>& allowed)
{
    std::vector<std::string> found;
    const QByteArray needle = QByteArray::fromStdString(secret);
    const QDir root(QString::fromStdString(folder));
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Compared relative to the folder: with the folder /run, the file /run/logs/a.log matches
        // the allowed entry logs/a.log.
        if (std::find(allowed.begin(), allowed.end(), root.relativeFilePath(path).toStdString())
            != allowed.end())
            continue;
        QFile file(path);
        // The file is searched as one block, so a match cannot be cut in two at the edge of a
        // read.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            found.push_back(path.toStdString());
    }
    return found;
}

} // namespace tarn::soak
