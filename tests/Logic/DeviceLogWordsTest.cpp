// The classification of device log items: kind, sub-code and the two texts
// the host shows, from the device's type word and data text.

#include "Logic/DeviceLogWords.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn::configure {
namespace {

// One row holds the two inputs of classifyLogItem followed by the four record fields expected from
// it.
struct Case {
    const char* type;
    std::string data;
    std::uint32_t kind;
    std::int32_t subCode;
    const char* text1;
    const char* text2;
};

// A traced row: "admin,TCP" splits at its comma into "admin" and "TCP". With a third part 204 the
// second text becomes empty, and with 206 it becomes a fixed message. Without a comma the whole
// data lands in the second text. "Login" and "LogIn" both give kind 6. "Unheard" stands for a type
// word with no rule of its own: kind 9, split at the comma.
const Case kCases[] = {
    {"LogIn", "admin,TCP", 6, 0, "admin", "TCP"},
    {"LogIn", "admin,TCP,204", 6, 0, "admin", ""},
    {"Login", "admin,TCP,206", 6, 0, "admin", "Ipaddressintheblacklist!"},
    {"LogIn", "admin", 6, 0, "", "admin"},
    {"LogOut", "admin,TCP", 6, 1, "admin", "LogOut"},
    {"EventStop", "MotionDetect,ch1", 4, 19, "", ",ch1"},
    {"EventStart", "NetAbort", 4, 9, "", ""},
    {"EventLatch", "Nothing", 4, 0, "", ""},
    {"FileSearch", "2026-01-02 03:04:05, 1, H", 7, 1, "", "SearchHand"},
    {"FileSearch", "not a date, at all", 7, 1, "not a date", " at all"},
    {"FileAccess", "PlayBack,ch2", 7, 2, "PlayBack", "PlayBack"},
    {"FileAccess", "Other,ch2", 7, 2, "", ""},
    {"FileAccessError", "Write", 7, 0, "", "IWriteFileFailed"},
    {"SaveConfig", "Config:9", 2, 0, "Config", ":9"},
    {"ShutDown", "Power [Abnormal]", 1, 0, "", "Abnormal"},
    {"ShutDown", "Power [x]", 1, 0, "", "Power "},
    {"NatServer", "Update host ip 1.2.3.4", 1, 10, "&Update host ip", ""},
    {"ModifyTime", "UTC", 1, 2, "", "TimeChanged"},
    {"Record", "Timing,ch3", 5, 1, "", "ch3"},
    {"SetDriverType", "a,b", 3, 0, "b", "b"},
    {"Unheard", "left,right", 9, 0, "left", "right"},
    // A device's text is data: "%" goes, nothing is formatted.
    {"Reboot", "%s%n%d by admin", 1, 6, "", "snd by admin"},
};

TEST(DeviceLogWordsTest, ItemsAreClassifiedByTheirTypeWord)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.data);
        // A zeroed record for each row, so a field the classifier leaves alone reads as 0 or empty
        // and nothing carries over from the row before.
        tagTarn_LogInfo record{};
        classifyLogItem(c.type, c.data, record);
        EXPECT_EQ(record.nKind, c.kind);
        EXPECT_EQ(record.nSubCode, c.subCode);
        EXPECT_STREQ(record.szText1, c.text1);
        EXPECT_STREQ(record.szText2, c.text2);
    }
}

TEST(DeviceLogWordsTest, TextsAreCutWithinTheirFields)
{
    tagTarn_LogInfo record{};
    const std::string first(500, 'a');
    const std::string second(500, 'b');
    classifyLogItem("Unheard", first + "," + second, record);
    // The expected text is one character shorter than its field, because the last byte must stay
    // the terminating zero. Building a string from the field relies on that zero too.
    EXPECT_EQ(std::string(record.szText1), first.substr(0, sizeof record.szText1 - 1));
    EXPECT_EQ(std::string(record.szText2), second.substr(0, sizeof record.szText2 - 1));
}

} // namespace
} // namespace tarn::configure
