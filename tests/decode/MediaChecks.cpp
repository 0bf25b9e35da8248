#include "MediaChecks.h"

#include <QStringList>

namespace tarn::test {

QString codecsOf(const QString& file)
{
    QByteArray out;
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

} // namespace tarn::test
