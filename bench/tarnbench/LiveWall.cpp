#include "LiveWall.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <thread>

namespace tarn::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kFluency = 1;
constexpr auto kFirstPictures = 30s;

QString sendLogPath(const QTemporaryDir& folder) { return folder.filePath("sent.log"); }

QString recordFolder(const QTemporaryDir& folder) { return folder.filePath("records"); }

} // namespace

bool LiveWall::start(const Clip& clip, int windows, const char* figure)
{
    if (qEnvironmentVariableIsSet("TARN_BENCH_KEEP")) {
        m_folder.setAutoRemove(false);
        std::fprintf(stderr, "tarn-bench: %s: the send log and recordings stay in %s\n", figure,
            qPrintable(m_folder.path()));
    }
    if (!m_device.start(
            deviceArguments(windows, {"--source", clip.mp4, "--send-log", sendLogPath(m_folder)}))) {
        std::fprintf(stderr, "tarn-bench: %s: the simulated devices did not start\n", figure);
        return false;
    }
    m_library = std::make_unique<Library>(m_host);
    if (!m_library->start()) {
        std::fprintf(stderr, "tarn-bench: %s: the library did not start\n", figure);
        return false;
    }
    Tarn_Client_SetFluencylevel(kFluency);
    std::vector<long> ids;
    for (int i = 0; i < windows; ++i) {
        ids.push_back(m_library->addOnline(kFirstPort + i));
        if (ids.back() <= 0) {
            std::fprintf(stderr, "tarn-bench: %s: a camera did not log in\n", figure);
            return false;
        }
    }
    m_residentBefore = residentKiB();
    for (int window = 0; window < windows; ++window) {
        auto counter = makeCounterOnAppThread();
        counter->keepArrivals();
        Tarn_Client_CreatePlayWindow(window, counter.get(), Tarn_Window_Live);
        m_counters.emplace_back(counter.release());
        if (Tarn_Client_StartPreview(ids[static_cast<std::size_t>(window)], window, 0, 0, 0) != 1) {
            std::fprintf(stderr, "tarn-bench: %s: a preview did not start\n", figure);
            return false;
        }
    }
    const auto limit = Clock::now() + kFirstPictures;
    for (const auto& counter : m_counters) {
        while (counter->pictures == 0 && Clock::now() < limit)
            std::this_thread::sleep_for(10ms);
        if (counter->pictures == 0) {
            std::fprintf(stderr, "tarn-bench: %s: a window showed no picture\n", figure);
            return false;
        }
    }
    return true;
}

std::vector<LiveWall::Stream> LiveWall::streams() const
{
    std::vector<Stream> out(m_counters.size());
    QFile log(sendLogPath(m_folder));
    if (log.open(QIODevice::ReadOnly)) {
        for (QByteArray line = log.readLine(); !line.isEmpty(); line = log.readLine()) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            const auto index = static_cast<std::size_t>(fields.value(0).toInt() - kFirstPort);
            if (fields.size() == 2 && index < out.size())
                out[index].sent.push_back(fields[1].toLongLong());
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].arrived = m_counters[i]->arrivals();
    return out;
}

bool LiveWall::startRecording()
{
    const QByteArray folder = recordFolder(m_folder).toLocal8Bit();
    QDir().mkpath(folder);
    bool asked = true;
    for (int window = 0; window < static_cast<int>(m_counters.size()); ++window)
        asked = Tarn_Client_StartManualRecord(window, 0, folder.constData()) == 1 && asked;
    return asked;
}

bool LiveWall::recording() const
{
    for (int window = 0; window < static_cast<int>(m_counters.size()); ++window) {
        if (Tarn_Client_isRecording(window) != 1)
            return false;
    }
    return true;
}

void LiveWall::stopRecording()
{
    for (int window = 0; window < static_cast<int>(m_counters.size()); ++window)
        Tarn_Client_StopManualRecord(window);
}

} // namespace tarn::bench
