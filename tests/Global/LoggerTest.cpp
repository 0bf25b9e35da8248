#include "Global/Logger.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace {

class RecordingHandler : public CLogHandler {
public:
    bool Publish(CLogRecord& record) override
    {
        std::string text;
        record.GetFormatedMessage(text, false);
        messages.push_back(text);
        return true;
    }
    std::vector<std::string> messages;
};

} // namespace

TEST(LoggerTest, HandlerSlotsHoldEachHandlerOnceAndRefuseTheHundredAndTwentyNinth)
{
    CLogger logger("slots");
    RecordingHandler first;
    EXPECT_EQ(logger.AddHandler(&first), 1);
    EXPECT_EQ(logger.AddHandler(&first), 1);
    EXPECT_EQ(logger.GetHandlerAt(0), &first);
    EXPECT_EQ(logger.GetHandlerAt(1), nullptr);

    std::vector<RecordingHandler> others(CLogger::kHandlerSlots - 1);
    for (RecordingHandler& other : others)
        ASSERT_EQ(logger.AddHandler(&other), 1);
    RecordingHandler extra;
    EXPECT_EQ(logger.AddHandler(&extra), -1);

    for (int index : {-1, CLogger::kHandlerSlots}) {
        EXPECT_EQ(logger.GetHandlerAt(index), nullptr);
        EXPECT_EQ(logger.RemoveHandlerAt(index), nullptr);
    }
    EXPECT_EQ(logger.RemoveHandlerAt(5), &others[4]);
    EXPECT_EQ(logger.GetHandlerAt(5), nullptr);
    EXPECT_EQ(logger.AddHandler(&extra), 1);
    EXPECT_EQ(logger.GetHandlerAt(5), &extra) << "the first empty slot is taken";
}

TEST(LoggerTest, EveryHandlerGetsEachRecordAndFormattedMessagesAreCut)
{
    CLogger logger("fan-out");
    RecordingHandler first;
    RecordingHandler second;
    logger.AddHandler(&first);
    logger.AddHandler(&second);

    EXPECT_TRUE(logger.log(_level_::Info, "f.cpp", 1, "plain"));
    const std::string longText(2000, 'y');
    EXPECT_TRUE(logger.logf(_level_::Info, "f.cpp", 2, "%d:%s", 42, longText.c_str()));

    for (const RecordingHandler* handler : {&first, &second}) {
        ASSERT_EQ(handler->messages.size(), 2u);
        EXPECT_EQ(handler->messages[0], "plain\n");
        EXPECT_EQ(handler->messages[1], "42:" + std::string(CLogger::kMaxFormattedLength - 3, 'y') + "\n");
    }
}

TEST(LoggerTest, RecordsFromSeveralThreadsArePublishedOneAtATimeInSequence)
{
    QTemporaryDir dir;
    CLogger logger("threads");
    CFileLogHandler handler(
        _level_::All, QDir(dir.path()).filePath("seq").toStdString().c_str(), 100'000'000, false, true);
    logger.AddHandler(&handler);
    auto writer = [&logger] {
        for (int i = 0; i < 500; ++i)
            logger.logf(_level_::Info, "t.cpp", 1, "line %d", i);
    };
    std::thread a(writer);
    std::thread b(writer);
    a.join();
    b.join();
    CLogRecord last(_level_::Info, "threads", "last", "t.cpp", 1);
    handler.Publish(last);
    EXPECT_EQ(last.GetSequence(), 1000u);
}

namespace {

class LoggerSingletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override
    {
        CLoggerSingleton::UnInstance();
        QDir::setCurrent(m_previous);
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace

TEST_F(LoggerSingletonTest, WritesVerboseRecordsBelowTheWorkingFolderWhenReleased)
{
    CLoggerSingleton* logger = CLoggerSingleton::Instance();
    EXPECT_EQ(CLoggerSingleton::Instance(), logger);
    logger->log(_level_::Finest, "main.cpp", 9, "started");

    const QStringList files = QDir(m_dir.path() + "/log").entryList({"ClienetLog_*.log"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(m_dir.path() + "/log/" + files.front());
    EXPECT_EQ(file.size(), 0) << "text waits in the buffer";

    CLoggerSingleton::UnInstance();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("Logger name: MulitCLog\nLevel: FINEST\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Sequence: 0\nSource file: main.cpp\nSource line: 9\nMessage: started\n\n"));
}
