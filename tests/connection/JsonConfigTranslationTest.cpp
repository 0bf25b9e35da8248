// Blocks to device documents and back, with the texts devices send.

#include "connection/JsonConfigTranslation.h"
#include "TarnConfigBlocks.h"
#include "connection/CarShapeDocument.h"
#include "connection/JsonReply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace tarn::config;

// A device's reply: the envelope around a payload named `name`.
std::string reply(const std::string& name, const std::string& payload, int ret = 100)
{
    return R"({"Name":")" + name + R"(","Ret":)" + std::to_string(ret) + R"(,"SessionID":"0x1",")" + name
        + R"(":)" + payload + "}";
}

template <class Block> int read(unsigned long id, const std::string& text, Block& block)
{
    return GetCfgFromJson(text, id, reinterpret_cast<char*>(&block));
}

// What a device that stored our document would answer for it.
template <class Block>
std::string echo(unsigned long id, const Block& block, const CurrentDocument& current = {})
{
    std::string text;
    char name[128] = {};
    EXPECT_TRUE(GetJsonFromCfg(text, id, reinterpret_cast<const char*>(&block), name, sizeof name, current));
    return reply(name, text);
}

TEST(JsonTranslation, ExchangeSetsOnlyTheMaskBitsAndWritesEightUpperCaseDigits)
{
    unsigned char flags[32];
    std::memset(flags, 1, sizeof flags);
    std::memset(flags, 0, 4);
    Json::Value object;
    object["Mask"] = "0x0000000F";
    ASSERT_TRUE(exchange(object, "Mask", flags, kExchangeRead));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(flags[i], 1) << i;

    unsigned char ends[32] = {};
    ends[0] = ends[31] = 1;
    ASSERT_TRUE(exchange(object, "Mask", ends, kExchangeWrite));
    EXPECT_EQ(object["Mask"].asString(), "0x80000001");

    object["Mask"] = 17;
    EXPECT_FALSE(exchange(object, "Mask", flags, kExchangeRead));
    EXPECT_TRUE(exchange(object, "Mask", flags, 2)) << "another direction does nothing";
}

TEST(JsonTranslation, GeneralTextsMapToTheirValues)
{
    struct Case {
        const char* payload;
        std::int32_t videoOut;
        std::int32_t overwrite;
        std::int32_t shutdown;
    };
    const Case cases[] = {
        {R"({"VideoOutPut":"VGA/TV","OverWrite":"OverWrite","ScreenAutoShutDown":5})", 1, 1, 5},
        {R"({"VideoOutPut":"Auto VGA","OverWrite":"StopRecord","ScreenAutoShutdown":7})", 0, 0, 7},
        {R"({"VideoOutPut":"HDMI"})", 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        tagTarn_GeneralGeneral g{};
        g.VideoOutPut = g.OverWrite = g.ScreenAutoShutdown = 9;
        ASSERT_EQ(read(JsonGeneral, reply("General.General", c.payload), g), 1);
        EXPECT_EQ(g.VideoOutPut, c.videoOut);
        EXPECT_EQ(g.OverWrite, c.overwrite);
        EXPECT_EQ(g.ScreenAutoShutdown, c.shutdown);
    }
}

TEST(JsonTranslation, LocationSpellingsAndTheClockFormatAgreeBothWays)
{
    tagTarn_GeneralLocation l{};
    ASSERT_EQ(read(JsonLocation,
                  reply("General.Location",
                      R"({"DateSeparator":"--","DateFormat":"DDMMYY","TimeFormat":"12","DSTRule":"On",
                             "DSTStart":{"Month":3,"Week":2},"Language":"English"})"),
                  l),
        1);
    EXPECT_EQ(l.DateSeparator, 0);
    EXPECT_EQ(l.DateFormat, 2);
    EXPECT_NE(l.TimeFormat, 0);
    EXPECT_EQ(l.DSTRule, 1);
    EXPECT_EQ(l.DSTStart.Month, 3);
    EXPECT_STREQ(l.Language, "English");

    std::string text;
    char name[128];
    ASSERT_TRUE(GetJsonFromCfg(text, JsonLocation, reinterpret_cast<const char*>(&l), name, sizeof name, {}));
    const auto doc = parseJson(text);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["DateSeparator"].asString(), ".");
    EXPECT_EQ((*doc)["TimeFormat"].asString(), "12");
    EXPECT_STREQ(name, "General.Location");

    tagTarn_GeneralLocation back{};
    ASSERT_EQ(read(JsonLocation, reply(name, text), back), 1);
    EXPECT_EQ(std::memcmp(&back, &l, sizeof l), 0);
}

TEST(JsonTranslation, DocumentsReadBackWhatWasWritten)
{
    tagTarn_GeneralGeneral g{};
    g.LocalNo = 4;
    g.FontSize = 2;
    g.VideoOutPut = 2;
    g.ScreenAutoShutdown = 30;
    std::strcpy(g.MachineName, R"(cam "north" \ gate)");
    tagTarn_GeneralGeneral gBack{};
    ASSERT_EQ(read(JsonGeneral, echo(JsonGeneral, g), gBack), 1);
    EXPECT_EQ(std::memcmp(&gBack, &g, sizeof g), 0) << "a name with quotes and backslashes stays one text";

    tagTarn_DeviceDesc d{};
    d.EnablePtz = 1;
    d.localPalyMax = 16;
    std::memset(d.GUITheme, 'g', sizeof d.GUITheme); // fills the field: no terminator
    d.EnableBeep[0] = d.EnableBeep[31] = 1;
    tagTarn_DeviceDesc dBack{};
    ASSERT_EQ(read(JsonDeviceDesc, echo(JsonDeviceDesc, d), dBack), 1);
    EXPECT_EQ(std::memcmp(&dBack, &d, sizeof d), 0);

    tagTarn_SpvSip s{1, "10.0.0.9"};
    tagTarn_SpvSip sBack{};
    ASSERT_EQ(read(JsonSpvSip, echo(JsonSpvSip, s), sBack), 1);
    EXPECT_EQ(std::memcmp(&sBack, &s, sizeof s), 0);
}

TEST(JsonTranslation, PreviewChannelsAreBoundedAndRequired)
{
    std::string forty = "[";
    for (int i = 0; i < 40; ++i)
        forty += std::to_string(i + 1) + (i < 39 ? "," : "]");
    tagTarn_MaxPreviewNum m{};
    ASSERT_EQ(read(JsonMaxPreview,
                  reply("fVideo.MaxPreviewNum", R"({"PreviewNum":8,"SupportChannel":)" + forty + "}"), m),
        1);
    EXPECT_EQ(m.PreviewNum, 8);
    EXPECT_EQ(m.SupportChannel[31], 32);

    EXPECT_EQ(
        read(JsonMaxPreview, reply("fVideo.MaxPreviewNum", R"({"PreviewNum":8,"SupportChannel":[]})"), m),
        -1);
    EXPECT_EQ(read(JsonMaxPreview, R"({"Name":"fVideo.MaxPreviewNum","Ret":100})", m), -1);
}

TEST(JsonTranslation, BadRepliesGiveErrors)
{
    struct Case {
        const char* why;
        std::string text;
        int result;
        bool untouched;
    };
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const Case cases[] = {
        {"not JSON", "{\"Name\":", -1, true},
        {"device error", reply("General.General", R"({"LocalNo":3})", 103), -103, true},
        {"no Ret", R"({"Name":"General.General","General.General":{"LocalNo":3}})", -1, true},
        {"Ret of the wrong type", R"({"Name":"General.General","Ret":"100"})", -1, true},
        {"payload not an object", reply("General.General", "[1,2]"), -1, true},
        {"value of the wrong type", reply("General.General", R"({"LocalNo":3,"MachineName":{}})"), -1, false},
        {"byte out of range", reply("General.General", R"({"LocalNo":3,"FontSize":300})"), -1, false},
        {"byte negative", reply("General.General", R"({"LocalNo":3,"IranCalendarEnable":-1})"), -1, false},
        {"deep nesting", reply("General.General", deep), -1, true},
        {"trailing text", reply("General.General", "{}") + "x", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        tagTarn_GeneralGeneral g{};
        g.LocalNo = 77;
        EXPECT_EQ(read(JsonGeneral, c.text, g), c.result);
        EXPECT_EQ(g.LocalNo, c.untouched ? 77 : 3);
    }
    tagTarn_GeneralGeneral g{};
    EXPECT_EQ(GetCfgFromJson("{}", 66548, reinterpret_cast<char*>(&g)), -1) << "unknown id";

    EXPECT_FALSE(parseJson(deep)) << "nesting beyond the limit";
    EXPECT_TRUE(parseJson(std::string(10, '[') + std::string(10, ']')));

    char full[8];
    std::memset(full, '{', sizeof full);
    EXPECT_FALSE(replyText(full, sizeof full)) << "a text that fills its buffer did not fit";
}

TEST(JsonTranslation, TheClockIsReadFromItsOwnMember)
{
    tagTarn_DeviceClock c{};
    ASSERT_EQ(
        read(JsonTimeQuery, R"({"Name":"OPTimeQuery","Ret":100,"OPTimeQuery":"2026-12-29 06:13:07"})", c), 1);
    EXPECT_EQ(c.year, 2026);
    EXPECT_EQ(c.day, 29);
    EXPECT_EQ(c.second, 7);
    EXPECT_EQ(read(JsonTimeQuery, R"({"Name":"OPTimeQuery","Ret":100,"OPTimeQuery":"soon"})", c), -1);
    std::string text;
    char name[128];
    EXPECT_FALSE(
        GetJsonFromCfg(text, JsonTimeQuery, reinterpret_cast<const char*>(&c), name, sizeof name, {}));
}

TEST(JsonTranslation, FaceFunctionSwitchChangesOnlyItsKeyOfTheDevicesDocument)
{
    tagTarn_FunctionEnable f{1};
    const CurrentDocument device = [](std::string_view) -> std::optional<std::string> {
        return R"({"Name":"Ability.FunctionEnable","Ret":100,
                   "Ability.FunctionEnable":{"FaceFunctionEnable":false,"HumanEnable":true}})";
    };
    std::string text;
    char name[128];
    ASSERT_TRUE(GetJsonFromCfg(
        text, JsonFunctionEnable, reinterpret_cast<const char*>(&f), name, sizeof name, device));
    const auto doc = parseJson(text);
    ASSERT_TRUE(doc);
    EXPECT_TRUE((*doc)["FaceFunctionEnable"].asBool());
    EXPECT_TRUE((*doc)["HumanEnable"].asBool());

    const CurrentDocument silent
        = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    const CurrentDocument garbled = [](std::string_view) -> std::optional<std::string> { return "{]"; };
    EXPECT_FALSE(GetJsonFromCfg(
        text, JsonFunctionEnable, reinterpret_cast<const char*>(&f), name, sizeof name, silent));
    EXPECT_FALSE(GetJsonFromCfg(
        text, JsonFunctionEnable, reinterpret_cast<const char*>(&f), name, sizeof name, garbled));

    tagTarn_FunctionEnable back{};
    EXPECT_EQ(read(JsonFunctionEnable, reply("Ability.FunctionEnable", R"({"HumanEnable":true})"), back), -1);
}

TEST(JsonTranslation, StoresOfLightAndVolumeBuildTheirDocuments)
{
    tagTarn_WhiteLight w{};
    std::strcpy(w.WorkMode, "Intelligent");
    w.Duration = 60;
    w.Enable = 0;
    std::string text;
    char name[128];
    ASSERT_TRUE(
        GetJsonFromCfg(text, kWhiteLightStore, reinterpret_cast<const char*>(&w), name, sizeof name, {}));
    auto doc = parseJson(text);
    ASSERT_TRUE(doc);
    EXPECT_STREQ(name, "Camera.WhiteLight");
    EXPECT_EQ((*doc)["MoveTrigLight"]["Duration"].asInt(), 60);
    EXPECT_EQ((*doc)["WorkPeriod"]["Enable"].asInt(), 1);

    tagTarn_VolumeEntry v{"Single", 40, 50};
    ASSERT_TRUE(GetJsonFromCfg(text, kVolumeStore, reinterpret_cast<const char*>(&v), name, sizeof name, {}));
    doc = parseJson(text);
    ASSERT_TRUE(doc && doc->isArray() && doc->size() == 1);
    EXPECT_EQ((*doc)[0]["RightVolume"].asInt(), 50);

    EXPECT_FALSE(GetJsonFromCfg(text, 26, reinterpret_cast<const char*>(&v), name, sizeof name, {}));
    EXPECT_FALSE(GetJsonFromCfg(text, kVolumeStore, nullptr, name, sizeof name, {}));
}

TEST(JsonTranslation, CarShapeDocumentRoundTripsAndNamesOnlyKnownLinkTypes)
{
    tagTarn_CarShapeDetect block{};
    block.Enable = 1;
    block.Level = 3;
    block.RecordMask.flag[2] = 1;
    block.PtzLink[0] = {kTarnPtzLinkTour, 4};
    block.PtzLink[1] = {5, 9};
    block.TimeSection[6][5] = {1, 8, 30, 0, 17, 45, 59};
    block.VoiceEnable = 1;
    std::strcpy(block.AlarmInfo, "car");

    const Json::Value doc = carShapeDocument(block);
    const Json::Value& links = doc["EventHandler"]["PtzLink"];
    ASSERT_EQ(links.size(), kTarnPtzLinkCount);
    EXPECT_EQ(links[0][0].asString(), "Tour");
    EXPECT_TRUE(links[1][0].isNull());
    EXPECT_EQ(links[1][1].asInt(), 9);
    EXPECT_EQ(doc["EventHandler"]["TimeSection"][6][5].asString(), "1 08:30:00-17:45:59");
    EXPECT_EQ(doc["EventHandler"]["RecordMask"].asString(), "0x00000004");

    tagTarn_CarShapeDetect back{};
    ASSERT_TRUE(readCarShapeDocument(doc, back));
    back.PtzLink[1].type = 5; // an unnamed type reads as "None"
    EXPECT_EQ(std::memcmp(&back, &block, sizeof block), 0);

    Json::Value bad = doc;
    bad["EventHandler"]["TimeSection"][0][0] = "always";
    EXPECT_FALSE(readCarShapeDocument(bad, back));
}

} // namespace
