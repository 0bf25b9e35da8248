#include "Global/WriteLogThread.h"

#include "Global/AppPaths.h"
#include "Global/Singleton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <chrono>

namespace {

const QString kFolder = QStringLiteral("/ErrorLog/");
const QString kFilePrefix = QStringLiteral("Arden_Error_Log_");
const QString kFileTimeFormat = QStringLiteral("yyyy_MM_dd_hh_mm_ss");
const QString kStartLine
    = QStringLiteral("--------------------->Arden Error Info Start<----------------------");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// An idle writer looks at its queue at least this often; a new line wakes it
// at once.
constexpr auto kIdleWait = std::chrono::seconds(1);
// How long the release waits for the queue to drain before it lets the
// writer finish only the line in hand.
constexpr unsigned long kDrainLimitMs = 10'000;

tarn::SingletonSlot<CWriteLogThread> g_writer;

} // namespace

CWriteLogThread* CWriteLogThread::Instance()
{
    return g_writer.get([] {
        auto* writer = new CWriteLogThread;
        writer->start(QThread::InheritPriority);
        return writer;
    });
}

void CWriteLogThread::UnInstance() { g_writer.reset(); }

CWriteLogThread::CWriteLogThread()
{
    const QString folder = tarn::applicationDir() + kFolder;
    QDir().mkpath(folder);
    m_fileName = folder + kFilePrefix + QDateTime::currentDateTime().toString(kFileTimeFormat)
        + QStringLiteral(".txt");
    m_queue.push_back(kStartLine);
}

CWriteLogThread::~CWriteLogThread()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queueChanged.notify_all();
    if (!wait(kDrainLimitMs)) {
        m_abandon = true;
        wait();
    }
}

void CWriteLogThread::AddErrorLog(QString line)
{
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(line));
    }
    m_queueChanged.notify_one();
}

void CWriteLogThread::WriteLog(QString line)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return;
    file.write(line.toLocal8Bit() + kLineEnd);
    file.close();
}

bool CWriteLogThread::takeLine(QString& line)
{
    std::unique_lock lock(m_queueMutex);
    m_queueChanged.wait_for(lock, kIdleWait, [this] { return m_stop || !m_queue.empty(); });
    if (m_queue.empty())
        return false;
    line = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void CWriteLogThread::run()
{
    QString line;
    while (!m_abandon) {
        if (takeLine(line)) {
            WriteLog(line);
            continue;
        }
        if (m_stop)
            return; // stopped and drained
    }
}
