#include "connection/SdkFileHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parts as texts: each from its start up to the next delimiter, the last
// one to the end of the text.
std::vector<std::string> split(const char* text, int max, bool& ok)
{
    SString parts[8] = {};
    int count = -1;
    ok = GetStrings(text, ',', parts, max, count);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.emplace_back(parts[i].str, parts[i].len);
    return texts;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(GetStrings, SplitsUpToTheLimitAndDropsAnEmptyLastPart)
{
    struct Case {
        const char* text;
        int max;
        Texts parts;
    };
    const Case cases[] = {
        {"a,bb,c", 8, {"a", "bb", "c"}}, {"a,bb,c,d", 2, {"a", "bb,c,d"}}, {"a,bb,", 8, {"a", "bb"}},
        {"", 8, {}}, {"abc", 8, {"abc"}}, {",a", 8, {",a"}}, // the search starts one past the start of a part
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(split(c.text, c.max, ok), c.parts) << '"' << c.text << "\" max " << c.max;
        EXPECT_TRUE(ok);
    }
}

TEST(GetStrings, PartsPointIntoTheTextItself)
{
    const char text[] = "x,y";
    SString parts[2];
    int count = 0;
    ASSERT_TRUE(GetStrings(text, ',', parts, 2, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(parts[0].str, text);
    EXPECT_EQ(parts[1].str, text + 2);
}

TEST(GetStrings, RefusesMissingTextOrRoom)
{
    SString parts[1];
    int count = 5;
    EXPECT_FALSE(GetStrings(nullptr, ',', parts, 1, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(GetStrings("a,b", ',', parts, 0, count));
    EXPECT_FALSE(GetStrings("a,b", ',', nullptr, 1, count));
    EXPECT_TRUE(GetFileInfo(nullptr, nullptr));
}
