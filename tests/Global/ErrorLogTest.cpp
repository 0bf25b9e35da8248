#include "Global/WriteLogThread.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>
#include <vector>

namespace {

const QByteArray kStartLine = "--------------------->Arden Error Info Start<----------------------\r\n";

class ErrorLogTest : public tarn::test::AppDirTest {
protected:
    void TearDown() override
    {
        CWriteLogThread::UnInstance();
        AppDirTest::TearDown();
    }

    // Releases the writer, which writes out what is queued, and reads its file.
    QByteArray releaseAndRead()
    {
        const QString fileName = CWriteLogThread::Instance()->fileName();
        CWriteLogThread::UnInstance();
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QString nameAt(const QDateTime& when)
{
    return "Arden_Error_Log_" + when.toString("yyyy_MM_dd_hh_mm_ss") + ".txt";
}

} // namespace

TEST_F(ErrorLogTest, EachStartWritesANewFileNamedAfterItsTimeThatOpensWithTheStartLine)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QFileInfo file(CWriteLogThread::Instance()->fileName());
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_EQ(file.absolutePath(), QDir(appDir()).filePath("ErrorLog"));
    EXPECT_TRUE(file.fileName() == nameAt(before) || file.fileName() == nameAt(after))
        << file.fileName().toStdString();
    EXPECT_EQ(releaseAndRead(), kStartLine);
}

TEST_F(ErrorLogTest, LinesFromSeveralThreadsArriveWholeInQueueOrderEachWithCrLf)
{
    CWriteLogThread* log = CWriteLogThread::Instance();
    log->AddErrorLog("ends with a break\n");
    constexpr int kPerThread = 200;
    auto writeLines = [log](char tag) {
        for (int i = 0; i < kPerThread; ++i)
            log->AddErrorLog(QString("%1 line %2 of a longer text").arg(tag).arg(i));
    };
    std::thread first(writeLines, 'a');
    std::thread second(writeLines, 'b');
    first.join();
    second.join();

    const QByteArray text = releaseAndRead();
    ASSERT_TRUE(text.startsWith(kStartLine + "ends with a break\n\r\n"));
    const QList<QByteArray> lines = text.mid(kStartLine.size()).split('\n');
    int next[2] = {0, 0};
    for (const QByteArray& line : lines.mid(2)) {
        if (line.isEmpty())
            continue;
        ASSERT_TRUE(line.endsWith("of a longer text\r")) << line.toStdString();
        const int who = line.startsWith('a') ? 0 : 1;
        EXPECT_EQ(line,
            QString("%1 line %2 of a longer text\r").arg(who == 0 ? 'a' : 'b').arg(next[who]).toLocal8Bit());
        ++next[who];
    }
    EXPECT_EQ(next[0], kPerThread);
    EXPECT_EQ(next[1], kPerThread);
}

TEST_F(ErrorLogTest, LinesStillQueuedAtReleaseAreWritten)
{
    CWriteLogThread* log = CWriteLogThread::Instance();
    constexpr int kLines = 2000;
    for (int i = 0; i < kLines; ++i)
        log->AddErrorLog(QString("queued %1").arg(i));

    const QByteArray text = releaseAndRead();
    EXPECT_EQ(text.count("\r\n"), kLines + 1);
    EXPECT_TRUE(text.endsWith(QString("queued %1\r\n").arg(kLines - 1).toLatin1()));
}

TEST_F(ErrorLogTest, AFolderThatCannotBeMadeLosesTheLinesQuietly)
{
    QFile blocker(QDir(appDir()).filePath("ErrorLog"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
    blocker.close();

    CWriteLogThread::Instance()->AddErrorLog("lost");
    EXPECT_EQ(releaseAndRead(), QByteArray());
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

TEST_F(ErrorLogTest, ThreadsThatLogFirstAtOnceShareOneWriter)
{
    std::vector<CWriteLogThread*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] {
            seen[i] = CWriteLogThread::Instance();
            seen[i]->AddErrorLog(QString("from thread %1").arg(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (CWriteLogThread* writer : seen)
        EXPECT_EQ(writer, seen.front());
    EXPECT_EQ(releaseAndRead().count("from thread"), 8);
}
