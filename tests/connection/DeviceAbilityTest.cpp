// Ability replies into the library's records, within their sizes.

#include "connection/DeviceAbility.h"
#include "TarnConfigRecords.h"
#include "connection/AbilityRecords.h"
#include "connection/DeviceAbilities.h"
#include "connection/SystemFunctionTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tarn::config;

std::string reply(const std::string& name, const std::string& payload, int ret = 100)
{
    return R"({"Name":")" + name + R"(","Ret":)" + std::to_string(ret) + R"(,"SessionID":"0x2",")" + name
        + R"(":)" + payload + "}";
}

// A record of the library's size with guard bytes after it: a write past
// the size shows in the guard.
struct GuardedRecord {
    explicit GuardedRecord(std::size_t size)
        : bytes(size + kGuard, 0)
        , size(size)
    {
        std::memset(bytes.data() + size, 0x5a, kGuard);
    }
    char* data() { return bytes.data(); }
    bool guardIntact() const
    {
        for (std::size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != 0x5a)
                return false;
        return true;
    }
    int fill(unsigned long type, int channel, const std::string& text)
    {
        return fillAbility(type, channel, text, bytes.data(), size);
    }
    template <class T> T at(std::size_t offset) const
    {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }

    static constexpr std::size_t kGuard = 64;
    std::vector<char> bytes;
    std::size_t size;
};

TEST(DeviceAbility, SystemFunctionFlagsFollowTheirKeys)
{
    GuardedRecord record(kAbilityPayload + kTarnSystemFunctionFlagCount);
    const std::string caps = R"({"AlarmFunction":{"AlarmConfig":true,"PEAInHumanPed":false},
                                 "OtherFunction":{"SupportSetVolume":true,"SupportAutoCreateDestory":true}})";
    EXPECT_EQ(record.fill(kSystemFunctionAbility, -1, reply("SystemFunction", caps)), 100);
    const auto flag = [&](std::size_t i) { return record.at<std::uint8_t>(kAbilityPayload + i); };
    EXPECT_EQ(flag(Tarn_SysFunc_AlarmConfig), 1);
    EXPECT_EQ(flag(Tarn_SysFunc_PEAInHumanPed), 0);
    EXPECT_EQ(flag(Tarn_SysFunc_SupportSetVolume), 1);
    EXPECT_EQ(flag(Tarn_SysFunc_SupportConnMulti), 1) << "absent: devices before the key took several links";
    EXPECT_EQ(flag(Tarn_SysFunc_SupportFTPTest), 0);
    EXPECT_EQ(flag(230), 1);
    EXPECT_EQ(flag(241), 1) << "the same key as flag 230";
    EXPECT_STREQ(record.data(), "SystemFunction");
    EXPECT_TRUE(record.guardIntact());

    EXPECT_EQ(
        record.fill(kSystemFunctionAbility, -1, reply("SystemFunction", R"({"AlarmFunction":[]})")), -1);
    EXPECT_EQ(record.fill(kSystemFunctionAbility, -1, "<html>"), -1)
        << "a reply that does not parse is an error";
}

TEST(DeviceAbility, SystemFunctionKeysSitAtTheirFlags)
{
    const auto keys = systemFunctionKeys();
    ASSERT_EQ(keys.size(), kTarnSystemFunctionFlagCount);
    EXPECT_EQ(keys[0].key, "DoubleStream");
    EXPECT_EQ(keys[Tarn_SysFunc_NetServiceFirst + 19].key, "NetRTSP");
    EXPECT_EQ(keys[Tarn_SysFunc_SupportDeviceInfoNew].key, "SupportDeviceInfoNew");
    EXPECT_EQ(keys[Tarn_SysFunc_SupportSetInVolume].key, "SupportSetInVolume");
    EXPECT_EQ(keys[114].key, "DownLoadPause");
    EXPECT_EQ(keys[228].key, "SupportRestoreConfigV2");
    EXPECT_EQ(keys[234].section, "NetServerFunction");
}

TEST(DeviceAbility, ExtendedRecordingFlagComesFromItsConfiguration)
{
    std::uint8_t flags[kTarnSystemFunctionFlagCount] = {};
    flags[Tarn_SysFunc_SupportExtRecord] = 1;
    applyExtRecord(-3, 0, flags);
    EXPECT_EQ(flags[Tarn_SysFunc_SupportExtRecord], 1) << "a failed read keeps the flag";
    applyExtRecord(1, 3, flags);
    EXPECT_EQ(flags[Tarn_SysFunc_SupportExtRecord], 0);
    applyExtRecord(1, 2, flags);
    EXPECT_EQ(flags[Tarn_SysFunc_SupportExtRecord], 1);
}

TEST(DeviceAbility, DeviceErrorFillsOnlyTheHeader)
{
    GuardedRecord record(kAbilityPayload + 16);
    EXPECT_EQ(record.fill(2, 1, reply("ChannelSystemFunction@SmartH264", "[1,1]", 103)), -103);
    EXPECT_STREQ(record.data(), "ChannelSystemFunction@SmartH264");
    EXPECT_EQ(record.at<std::int32_t>(offsetof(ReplyHeader, ret)), 103);
    EXPECT_EQ(record.at<std::uint8_t>(kAbilityPayload), 0);
    EXPECT_EQ(fillAbility(11, 0, "", nullptr, 0), 1) << "answered without the device";
}

TEST(DeviceAbility, ListsStopAtTheRecordsEnd)
{
    std::string many = "[";
    for (int i = 0; i < 1000; ++i)
        many += (i ? ",1" : "1");
    many += "]";
    GuardedRecord flags(kAbilityPayload + 16);
    EXPECT_EQ(flags.fill(2, 0, reply("ChannelSystemFunction@SmartH264", many)), 1);
    EXPECT_EQ(flags.at<std::uint8_t>(kAbilityPayload + 15), 1);
    EXPECT_TRUE(flags.guardIntact());

    std::string tips = R"({"VoiceTip":[)";
    for (int i = 0; i < 150; ++i)
        tips += std::string(i ? "," : "") + R"({"VoiceEnum":)" + std::to_string(i) + R"(,"VoiceText":")"
            + std::string(300, 't') + R"("})";
    tips += "]}";
    GuardedRecord voice(kVoiceTipsOffset + 10 * sizeof(AbilityVoiceTip));
    EXPECT_EQ(voice.fill(6, 0, reply("Ability.VoiceTipType", tips)), 1);
    EXPECT_EQ(voice.at<std::int32_t>(kAbilityPayload), 10) << "the count says what the record holds";
    EXPECT_EQ(voice.at<AbilityVoiceTip>(kVoiceTipsOffset + 9 * sizeof(AbilityVoiceTip)).VoiceText[151], '\0');
    EXPECT_TRUE(voice.guardIntact());

    const std::string camera = R"({"Count":1,"Speeds":["0x1F"],"Version":"v2"})";
    GuardedRecord cameras(kAbilityPayload + 2 * kCameraAbilityBlock);
    EXPECT_EQ(
        cameras.fill(0, -1, reply("ChannelCameraAbility", "[" + camera + "," + camera + "," + camera + "]")),
        1);
    const AbilityCamera second
        = cameras.at<AbilityCamera>(kAbilityPayload + kCameraAbilityBlock + kAbilityPayload);
    EXPECT_EQ(second.Speeds[0], 0x1F);
    EXPECT_STREQ(second.Version, "v2");
    EXPECT_TRUE(cameras.guardIntact());

    // A speed mask is 32 bits: all of them set is a mask, one more bit a
    // wrong reply rather than a mask cut to its low half.
    GuardedRecord full(kAbilityPayload + kCameraAbilityBlock);
    EXPECT_EQ(full.fill(0, -1, reply("ChannelCameraAbility", R"([{"Speeds":["0xFFFFFFFF"]}])")), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(full.at<AbilityCamera>(kAbilityPayload + kAbilityPayload).Speeds[0]),
        0xFFFFFFFFu);
    GuardedRecord wide(kAbilityPayload + kCameraAbilityBlock);
    EXPECT_LT(wide.fill(0, -1, reply("ChannelCameraAbility", R"([{"Speeds":["0x100000001"]}])")), 0);
    EXPECT_TRUE(wide.guardIntact());
}

TEST(DeviceAbility, SafetyQuestionsCountAllAndKeepSeven)
{
    std::string questions = "[";
    for (int i = 0; i < 9; ++i)
        questions += std::string(i ? "," : "") + "\"question " + std::to_string(i) + "\"";
    questions += "]";
    GuardedRecord record(kAbilityPayload + 4 + kSafetyQuestionSlots * kSafetyQuestionSize);
    EXPECT_EQ(record.fill(10, 0, reply("QuestionDelivery", questions)), 1);
    EXPECT_EQ(record.at<std::int32_t>(kAbilityPayload), 9);
    EXPECT_STREQ(record.data() + kAbilityPayload + 4 + 6 * kSafetyQuestionSize, "question 6");
    EXPECT_TRUE(record.guardIntact());
}

TEST(DeviceAbility, LocalVoiceTipsOfTheSelectedDetectionEndWithTheDefault)
{
    GuardedRecord record(kVoiceTipSelectorOffset + 4);
    const std::int32_t carShape = 8;
    std::memcpy(record.data() + kVoiceTipSelectorOffset, &carShape, sizeof carShape);
    const std::string tips = R"({"Detect.CarShapeDetection":[3,1],
        "VoiceTip":[{"VoiceEnum":1,"VoiceText":"one"},{"VoiceEnum":3,"VoiceText":"three"},
                    {"VoiceEnum":-2,"VoiceText":"custom"}]})";
    EXPECT_EQ(record.fill(24, 0, reply("Ability.LocalVoiceTipType", tips)), 1);
    EXPECT_EQ(record.at<std::int32_t>(kAbilityPayload), 3);
    const auto tip = [&](std::size_t i) { return record.at<AbilityVoiceTip>(kVoiceTipsOffset + i * 156); };
    EXPECT_STREQ(tip(0).VoiceText, "three");
    EXPECT_EQ(tip(2).VoiceEnum, -2);
    EXPECT_STREQ(tip(2).VoiceText, "custom");

    const std::int32_t beyond = 9;
    std::memcpy(record.data() + kVoiceTipSelectorOffset, &beyond, sizeof beyond);
    EXPECT_EQ(record.fill(24, 0, reply("Ability.LocalVoiceTipType", tips)), -1);
}

TEST(DeviceAbility, VolumeGoesIntoTheChannelsSlotOnly)
{
    auto volume = Tarn_NewConfigRecord<tagTarn_ALL_Volume>();
    const std::string entries = R"([{"AudioMode":"Single","LeftVolume":10,"RightVolume":20},
                                    {"AudioMode":"Stereo","LeftVolume":70,"RightVolume":80}])";
    EXPECT_EQ(fillAbility(12, 2, reply("fVideo.Volume", entries), reinterpret_cast<char*>(volume.get()),
                  sizeof *volume),
        1);
    EXPECT_EQ(volume->output[2].LeftVolume, 70) << "the last entry wins";
    EXPECT_STREQ(volume->output[2].AudioMode, "Stereo");
    EXPECT_EQ(volume->outputValid, 1);
    EXPECT_EQ(volume->output[0].LeftVolume, 0);
    EXPECT_EQ(fillAbility(12, 64, reply("fVideo.Volume", entries), reinterpret_cast<char*>(volume.get()),
                  sizeof *volume),
        -1);
}

TEST(DeviceAbility, WhiteLightAndCarShapeFillTheirBlocksFromByteZero)
{
    tagTarn_CameraLightConfig light{};
    const std::string doc = R"({"WorkMode":"Auto","MoveTrigLight":{"Duration":30,"Level":2},
                                "WorkPeriod":{"Enable":1,"SHour":18,"SMinute":0,"EHour":6,"EMinute":30}})";
    EXPECT_EQ(
        fillAbility(20, 1, reply("Camera.WhiteLight", doc), reinterpret_cast<char*>(&light), sizeof light),
        1);
    EXPECT_STREQ(light.WhiteLight.WorkMode, "Auto");
    EXPECT_EQ(light.WhiteLight.EMinute, 30);
    EXPECT_EQ(fillAbility(20, 1, "nonsense", reinterpret_cast<char*>(&light), sizeof light), -1);

    auto car = Tarn_NewConfigRecord<tagTarn_CarShapeDetectConfig>();
    EXPECT_EQ(fillAbility(23, 1, reply("Detect.CarShapeDetection", R"({"Enable":true,"Level":4})"),
                  reinterpret_cast<char*>(car.get()), sizeof *car),
        1);
    EXPECT_EQ(car->CarShape.Enable, 1);
    EXPECT_EQ(car->CarShape.Level, 4);
}

TEST(DeviceAbility, RequestsNameTheirDeviceCalls)
{
    ASSERT_EQ(abilityRequests().size(), 33u);
    EXPECT_EQ(findAbility(22)->name, "SystemFunction");
    EXPECT_EQ(findAbility(22)->command, 1360);
    EXPECT_EQ(findAbility(28)->command, 1362);
    EXPECT_EQ(findAbility(21)->fetch, AbilityFetch::Store);
    EXPECT_TRUE(findAbility(32)->wholeDevice);
    EXPECT_TRUE(findAbility(30)->failedCallIsError);
    EXPECT_EQ(findAbility(33), nullptr);
    EXPECT_EQ(voiceTipConfigNames()[8], "Detect.CarShapeDetection");
}

} // namespace

namespace tarn::test {

// Found by fuzzing: the JSON reader threw on deep nesting, through a login.
TEST(DeviceDescription, TextThatIsNoBoundedDocumentIsRefused)
{
    const std::string cases[] = {std::string(2000, '['), "{\"a\":", "not json"};
    for (const auto& text : cases) {
        Json::Value document;
        EXPECT_FALSE(parseDeviceJson(text.data(), text.size(), document)) << text.substr(0, 20);
    }
    const char terminated[] = "{\"ChannelNum\":4}\0garbage";
    Json::Value document;
    ASSERT_TRUE(parseDeviceJson(terminated, sizeof terminated, document));
    EXPECT_EQ(document["ChannelNum"].asInt(), 4);
}

} // namespace tarn::test
