#include "Global/FileLogHandler.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <ctime>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class FileLogHandlerTest : public ::testing::Test {
protected:
    std::string base(const QString& relative = "logs/client") const
    {
        return QDir(m_dir.path()).filePath(relative).toStdString();
    }

    // The log files of a base name, oldest first.
    QStringList files(const QString& relative = "logs/client") const
    {
        const QFileInfo info(QString::fromStdString(base(relative)));
        QStringList names
            = QDir(info.absolutePath()).entryList({info.fileName() + "_*.log"}, QDir::Files, QDir::Name);
        for (QString& name : names)
            name = QDir(info.absolutePath()).filePath(name);
        return names;
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool publish(CFileLogHandler& handler, const std::string& message, _level_ level = _level_::Info)
    {
        CLogRecord record(level, "test", message.c_str(), "test.cpp", 1);
        return handler.Publish(record);
    }

    QTemporaryDir m_dir;
};

const std::string kLine(99, 'x'); // 100 bytes once formatted

} // namespace

TEST_F(FileLogHandlerTest, OpensAPrivateTimeNamedFileBelowFoldersItMakesForAnAbsoluteBaseName)
{
    const std::time_t before = std::time(nullptr);
    CFileLogHandler handler(_level_::All, base("a/b/client").c_str(), 1'000'000, false, false);
    const std::time_t after = std::time(nullptr);

    const QStringList made = files("a/b/client");
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.front().toStdString(), handler.currentFile());
    bool named = false;
    for (std::time_t when : {before, after}) {
        std::tm local{};
        localtime_r(&when, &local);
        char expected[64];
        std::strftime(expected, sizeof expected, "client_%Y_%m_%d_%H_%M_%S.log", &local);
        named = named || QFileInfo(made.front()).fileName() == expected;
    }
    EXPECT_TRUE(named) << made.front().toStdString();
    struct stat info { };
    ASSERT_EQ(::stat(handler.currentFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileLogHandlerTest, TextReachesTheFileInWholeBuffersAndTheRestAtDestruction)
{
    auto handler = std::make_unique<CFileLogHandler>(_level_::All, base().c_str(), 10'000'000, false, false);
    const QString path = QString::fromStdString(handler->currentFile());
    constexpr int kLines = 1500; // 150,000 bytes: one full buffer and a part
    for (int i = 0; i < kLines; ++i)
        ASSERT_TRUE(publish(*handler, kLine));
    EXPECT_EQ(read(path).size(), static_cast<int>(CFileLogHandler::kDefaultBufferSize));

    handler.reset();
    EXPECT_EQ(read(path), QByteArray(kLines, 'x').replace("x", QByteArray(99, 'x') + '\n'));
}

TEST_F(FileLogHandlerTest, RecordsBelowTheThresholdAreDroppedWithoutUsingASequenceNumber)
{
    CFileLogHandler handler(_level_::Warning, base().c_str(), 1'000'000, false, false);
    CLogRecord info(_level_::Info, "t", "dropped", "f", 1);
    CLogRecord warning(_level_::Warning, "t", "kept", "f", 2);
    CLogRecord severe(_level_::Severe, "t", "kept too", "f", 3);
    EXPECT_TRUE(handler.Publish(info));
    EXPECT_TRUE(handler.Publish(warning));
    EXPECT_TRUE(handler.Publish(severe));
    EXPECT_EQ(warning.GetSequence(), 0u);
    EXPECT_EQ(severe.GetSequence(), 1u);
}

TEST_F(FileLogHandlerTest, AnOffHandlerMakesNoFolderAndWritesNothing)
{
    CFileLogHandler handler(_level_::Off, base().c_str(), 1'000'000, false, false);
    EXPECT_TRUE(publish(handler, "nothing", _level_::Severe));
    EXPECT_FALSE(QFileInfo::exists(QDir(m_dir.path()).filePath("logs")));
}

TEST_F(FileLogHandlerTest, ABaseNameBelowAFileOpensNothingAndDropsRecords)
{
    QFile blocker(QDir(m_dir.path()).filePath("logs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CFileLogHandler handler(_level_::All, base().c_str(), 1'000'000, false, false);
    EXPECT_TRUE(handler.currentFile().empty());
    EXPECT_TRUE(publish(handler, "dropped"));
}

TEST_F(FileLogHandlerTest, ResizingTheBufferWritesOutTheOldOneFirst)
{
    auto handler = std::make_unique<CFileLogHandler>(_level_::All, base().c_str(), 1'000'000, false, false);
    const QString path = QString::fromStdString(handler->currentFile());
    publish(*handler, "first");
    handler->SetBuffer(static_cast<int>(CFileLogHandler::kDefaultBufferSize));
    EXPECT_EQ(read(path), "") << "the same size keeps the buffer";

    handler->SetBuffer(100); // below the minimum: 3072 bytes
    EXPECT_EQ(read(path), "first\n");
    publish(*handler, "second");
    for (int i = 0; i < 31; ++i)
        publish(*handler, kLine);
    EXPECT_EQ(read(path).size(), 6 + 3072) << "the new buffer holds 3072 bytes";
    handler.reset();
    EXPECT_TRUE(read(path).startsWith("first\nsecond\n"));
}

TEST_F(FileLogHandlerTest, AFlushThatLeavesTheFileAtItsLimitMovesOnToANewFile)
{
    auto handler = std::make_unique<CFileLogHandler>(_level_::All, base().c_str(), 4096, false, false);
    handler->SetBuffer(3072);
    const std::time_t opened = std::time(nullptr);
    // A new file is named after the second it opens in; let that second pass.
    ASSERT_TRUE(tarn::test::waitFor([&] { return std::time(nullptr) > opened; }));

    for (int i = 0; i < 70; ++i) // 7,000 bytes: flushes at 3072 and 6144
        publish(*handler, kLine);
    handler.reset();

    const QStringList made = files();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(read(made[0]).size(), 6144);
    EXPECT_EQ(read(made[1]).size(), 7000 - 6144);
}

TEST_F(FileLogHandlerTest, AWriteThatKeepsFailingIsTriedOnceMoreAndReported)
{
    CFileLogHandler handler(_level_::All, base().c_str(), 1'000'000, false, false);
    handler.SetBuffer(3072);

    // Past the file-size limit every write fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool allWritten = true;
    for (int i = 0; i < 40; ++i)
        allWritten = publish(handler, kLine) && allWritten;
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(allWritten);
    EXPECT_TRUE(handler.currentFile().empty()) << "the handler gives up instead of trying for ever";
    int written = 0;
    for (const QString& file : files())
        written += static_cast<int>(read(file).size());
    EXPECT_GE(written, 1000) << "what fitted was written";
}
