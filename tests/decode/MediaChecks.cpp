/*
 * Runs ffprobe and ffmpeg on a media file and turns what they print or write into values a test
 * can compare. Decoded pictures and sound go through a file beside the input, named with an added
 * suffix, so that directory must be writable.
 */
#include "MediaChecks.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tarn::test {

QString codecsOf(const QString& file)
{
    QByteArray out;
    // The output options drop section names and keys, which leaves the bare codec names.
    runTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name", "-of", "compact=p=0:nk=1", file},
        &out);
    return QString::fromUtf8(out).trimmed();
}

QByteArray ffmpegComplaints(const QString& file)
{
    QByteArray out;
    runTool("ffmpeg", {"-v", "error", "-i", file, "-f", "null", "-"}, &out);
    return out;
}

std::vector<Bytes> decodedPictures(const QString& file, const ClipSpec& spec)
{
    const QString yuv = file + ".yuv";
    runTool("ffmpeg", {"-v", "error", "-y", "-i", file, "-f", "rawvideo", "-pix_fmt", "yuv420p", yuv});
    const QByteArray all = readFile(yuv);
    // 4:2:0 takes one and a half bytes a pixel, so 352x288 gives 152064. The size must be positive
    // for the loop to advance, and a partial last picture is dropped.
    const int size = spec.width * spec.height * 3 / 2;
    std::vector<Bytes> out;
    for (int at = 0; at + size <= all.size(); at += size)
        out.emplace_back(all.constData() + at, all.constData() + at + size);
    return out;
}

QByteArray decodedSound(const QString& file)
{
    const QString pcm = file + ".pcm";
    runTool("ffmpeg", {"-v", "error", "-y", "-i", file, "-map", "0:a", "-f", "s16le", pcm});
    return readFile(pcm);
}

std::size_t cleanPictureCount(const QString& file)
{
    QByteArray complaints;
    runTool("ffmpeg", {"-v", "error", "-i", file, "-f", "null", "-"}, &complaints);
    EXPECT_EQ(complaints.toStdString(), "") << file.toStdString();
    QByteArray frames;
    runTool("ffprobe",
        {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames",
            "-of", "csv=p=0", file},
        &frames);
    // Text that is not a number, such as empty output, counts as 0.
    return frames.trimmed().toULong();
}

} // namespace tarn::test
