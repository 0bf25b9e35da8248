#include "Global/PlaybackTexts.h"
#include "Global/ProcessControl.h"
#include "Global/PtzPad.h"
#include "Global/SemaphoreReset.h"

#include <gtest/gtest.h>

#include <QSemaphore>

#include <array>
#include <utility>

TEST(PlaybackTexts, StartFailuresHaveTheirOwnTextsAndEverythingElseIsUnknown)
{
    struct Case {
        unsigned int id;
        int result;
        const char* text;
    };
    const Case cases[] = {
        {403, 2, "Tip.The channel is opened!"},
        {403, 3, "Tip.Open file failed!"},
        {403, 4, "Tip.No power!"},
        {403, 5, "Tip.The device is removed!"},
        {403, 6, "Tip.Unknown error!"},
        {403, -1, "Tip.Unknown error!"},
        {404, 2, "Tip.Unknown error!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertPlaybackAck(c.id, c.result), QLatin1String(c.text)) << c.id << " " << c.result;

    EXPECT_EQ(ConvertMsgResult(7, 0), "Tip.Playback or download error!");
    EXPECT_EQ(ConvertMsgResult(403, 3), "Tip.Open file failed!");
    EXPECT_TRUE(ConvertMsgResult(404, 3).isEmpty());
    EXPECT_EQ(ConvertPlaybackNotify(), "Tip.Playback or download error!");
}

TEST(ProcessControl, WordsRoundTripAndOnlyExactWordsAreRead)
{
    for (int command = ProcessStart; command <= ProcessRestart; ++command) {
        QString word;
        PacketSendData(command, word);
        int read = -1;
        EXPECT_EQ(ParaseData(word, read), 0) << word.toStdString();
        EXPECT_EQ(read, command);
    }
    QString unchanged = QStringLiteral("kept");
    PacketSendData(5, unchanged);
    EXPECT_EQ(unchanged, "kept");

    int command = 99;
    EXPECT_NE(ParaseData(QStringLiteral("qprocess::start"), command), 0)
        << "the line feed belongs to the word";
    EXPECT_EQ(command, 99);
    QString resume;
    PacketSendData(ProcessResume, resume);
    EXPECT_EQ(resume, "qprocess::resum\n");
}

TEST(ResetSemaphore, TakesWhatIsAvailable)
{
    QSemaphore semaphore(3);
    EXPECT_TRUE(ResetSemaphore(&semaphore));
    EXPECT_EQ(semaphore.available(), 0);
    EXPECT_TRUE(ResetSemaphore(&semaphore)) << "nothing to take";
    EXPECT_FALSE(ResetSemaphore(nullptr));
}

TEST(PtzPad, SectorsAreTheCentreAndThreeRimPoints)
{
    int points[kPadRimPoints][2];
    getSector(30, points); // a = 20, b = trunc(sqrt(500)) = 22
    const int rim[kPadRimPoints][2]
        = {{-20, -22}, {0, -30}, {20, -22}, {30, 0}, {20, 22}, {0, 30}, {-20, 22}, {-30, 0}};
    for (int i = 0; i < kPadRimPoints; ++i) {
        EXPECT_EQ(points[i][0], rim[i][0]) << i;
        EXPECT_EQ(points[i][1], rim[i][1]) << i;
    }

    using SectorFn = void (*)(int, int*, int(*)[2]);
    const std::pair<SectorFn, std::array<int, 8>> sectors[] = {
        {getup, {50, 50, 30, 28, 50, 20, 70, 28}},
        {getright, {50, 50, 70, 28, 80, 50, 70, 72}},
        {getdown, {50, 50, 70, 72, 50, 80, 30, 72}},
        {getleft, {50, 50, 30, 72, 20, 50, 30, 28}},
    };
    for (const auto& [fn, expected] : sectors) {
        int out[8];
        fn(50, out, points);
        EXPECT_EQ(std::to_array(out), expected);
    }
}
