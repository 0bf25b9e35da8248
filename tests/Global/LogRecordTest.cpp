#include "Global/LogRecord.h"

#include <gtest/gtest.h>

#include <regex>

TEST(LogRecordTest, VerboseFormatNamesEveryFieldAndEndsWithABlankLine)
{
    CLogRecord record(_level_::Warning, "cams", "disk slow", "Disk.cpp", 42);
    record.SetSequence(7);
    std::string text = "before|";
    EXPECT_EQ(record.GetFormatedMessage(text, true), 0);

    const std::regex expected("before\\|Logger name: cams\n"
                              "Level: WARNING\n"
                              "Time: \\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}\\.(0|[1-9]\\d{0,2})\n"
                              "Sequence: 7\n"
                              "Source file: Disk.cpp\n"
                              "Source line: 42\n"
                              "Message: disk slow\n\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(LogRecordTest, PlainFormatIsTheMessageAloneAndNullTextsAreEmpty)
{
    std::string text;
    CLogRecord(_level_::Info, nullptr, "just this", nullptr, 0).GetFormatedMessage(text, false);
    EXPECT_EQ(text, "just this\n");

    text.clear();
    CLogRecord(_level_::Off, nullptr, nullptr, nullptr, 0).GetFormatedMessage(text, true);
    EXPECT_NE(text.find("Logger name: \nLevel: OFF\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Message: \n\n"), std::string::npos) << text;
}

TEST(LogRecordTest, LevelsCarryTheirPrintedNames)
{
    const char* names[] = {"ALL", "FINEST", "FINER", "FINE", "CONFIG", "INFO", "WARNING", "SEVERE", "OFF"};
    for (int level = 0; level <= 8; ++level)
        EXPECT_STREQ(levelName(static_cast<_level_>(level)), names[level]);
    EXPECT_STREQ(levelName(static_cast<_level_>(9)), "UNKNOWN");
}
