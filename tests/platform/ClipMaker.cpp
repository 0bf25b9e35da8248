#include "ClipMaker.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tarn::test {

namespace {

constexpr int kAudioRate = 8000;
constexpr int kAudioFrameBytes = 320; // 40 ms of G.711 at 8 kHz

struct AccessUnit {
    Bytes data;
    bool key = false;
};

// The elementary stream cut into access units by libavformat's parser.
std::vector<AccessUnit> readAccessUnits(const QString& path)
{
    std::vector<AccessUnit> units;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return units;
    avformat_find_stream_info(input, nullptr);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        units.push_back(
            {Bytes(packet->data, packet->data + packet->size), (packet->flags & AV_PKT_FLAG_KEY) != 0});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return units;
}

std::vector<Bytes> splitPictures(const QByteArray& yuv, int width, int height)
{
    const int size = width * height * 3 / 2;
    std::vector<Bytes> pictures;
    for (int at = 0; at + size <= yuv.size(); at += size)
        pictures.emplace_back(yuv.constData() + at, yuv.constData() + at + size);
    return pictures;
}

QStringList encoderArguments(const ClipSpec& spec)
{
    const QString gop = QString::number(spec.keyInterval);
    if (spec.encodeType == TSF_ENCODE_H265)
        return {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
            QString("keyint=%1:min-keyint=%1:bframes=0:repeat-headers=1:log-level=error").arg(gop), "-f",
            "hevc"};
    return {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-g", gop, "-keyint_min", gop,
        "-x264-params", "repeat-headers=1:scenecut=0", "-f", "h264"};
}

} // namespace

bool writeFile(const QString& path, const char* data, std::size_t length)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(data, static_cast<qint64>(length)) == static_cast<qint64>(length);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int runTool(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return -1;
    if (output != nullptr)
        *output = process.readAllStandardOutput() + process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

Clip makeClip(const ClipSpec& spec, const QString& folder)
{
    Clip clip;
    clip.spec = spec;
    const QString suffix = spec.encodeType == TSF_ENCODE_H265 ? "h265" : "h264";
    clip.elementaryPath = QString("%1/clip_%2x%3_%4.%5")
                              .arg(folder)
                              .arg(spec.width)
                              .arg(spec.height)
                              .arg(spec.frames)
                              .arg(suffix);
    const QString source
        = QString("testsrc2=size=%1x%2:rate=%3").arg(spec.width).arg(spec.height).arg(spec.frameRate);
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v",
        QString::number(spec.frames), "-pix_fmt", "yuv420p"};
    args += encoderArguments(spec);
    args += clip.elementaryPath;
    EXPECT_EQ(runTool("ffmpeg", args), 0) << "ffmpeg could not make the clip";

    const QString yuvPath = clip.elementaryPath + ".yuv";
    EXPECT_EQ(runTool("ffmpeg",
                  {"-v", "error", "-y", "-i", clip.elementaryPath, "-f", "rawvideo", "-pix_fmt", "yuv420p",
                      yuvPath}),
        0);
    clip.reference = splitPictures(readFile(yuvPath), spec.width, spec.height);

    Bytes audio;
    if (spec.audio) {
        clip.audioPath = clip.elementaryPath + ".alaw";
        const double seconds = static_cast<double>(spec.frames) / spec.frameRate;
        EXPECT_EQ(runTool("ffmpeg",
                      {"-v", "error", "-y", "-f", "lavfi", "-i",
                          QString("sine=frequency=440:sample_rate=%1").arg(kAudioRate), "-t",
                          QString::number(seconds), "-c:a", "pcm_alaw", "-f", "alaw", clip.audioPath}),
            0);
        const QByteArray bytes = readFile(clip.audioPath);
        audio.assign(bytes.begin(), bytes.end());
    }

    const VideoShape shape{spec.encodeType, static_cast<std::uint32_t>(spec.width),
        static_cast<std::uint32_t>(spec.height), static_cast<std::uint32_t>(spec.frameRate)};
    const auto units = readAccessUnits(clip.elementaryPath);
    std::size_t audioAt = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto& unit = units[i];
        const std::uint32_t second = spec.startTime + static_cast<std::uint32_t>(i / spec.frameRate);
        const Bytes frame
            = unit.key ? keyFrame(shape, second, unit.data) : videoFrame(spec.encodeType, unit.data);
        appendBytes(clip.stream, frame.data(), frame.size());
        clip.keyFrames.push_back(unit.key);
        clip.videoFrameEnds.push_back(clip.stream.size());
        // The audio of this frame's time span follows it.
        const std::size_t audioUntil = (i + 1) * kAudioRate / static_cast<std::size_t>(spec.frameRate);
        while (audioAt + kAudioFrameBytes <= std::min(audioUntil, audio.size())) {
            const Bytes a = audioFrame(Bytes(audio.begin() + static_cast<std::ptrdiff_t>(audioAt),
                audio.begin() + static_cast<std::ptrdiff_t>(audioAt + kAudioFrameBytes)));
            appendBytes(clip.stream, a.data(), a.size());
            audioAt += kAudioFrameBytes;
        }
    }
    EXPECT_EQ(units.size(), static_cast<std::size_t>(spec.frames));
    EXPECT_EQ(clip.reference.size(), static_cast<std::size_t>(spec.frames));
    return clip;
}

} // namespace tarn::test
