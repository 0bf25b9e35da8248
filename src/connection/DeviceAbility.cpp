#include "DeviceAbility.h"

#include "AbilityRecords.h"
#include "CarShapeDocument.h"
#include "JsonReply.h"
#include "SystemFunctionTable.h"
#include "TarnConfigRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tarn::config {

namespace {

// The library's record, written only within its size.
class Record {
public:
    Record(char* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool fits(std::size_t offset, std::size_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }

    template <class T> bool put(std::size_t offset, const T& value)
    {
        if (!fits(offset, sizeof value))
            return false;
        std::memcpy(m_data + offset, &value, sizeof value);
        return true;
    }
    template <class T> T get(std::size_t offset) const
    {
        T value{};
        if (fits(offset, sizeof value))
            std::memcpy(&value, m_data + offset, sizeof value);
        return value;
    }
    bool putText(std::size_t offset, std::size_t width, std::string_view text)
    {
        if (!fits(offset, width))
            return false;
        copyText(m_data + offset, width, text);
        return true;
    }

private:
    char* m_data;
    std::size_t m_size;
};

std::size_t payload(std::size_t offset) { return kAbilityPayload + offset; }

bool hexValue(const Json::Value& text, std::uint64_t& value)
{
    const auto digits = tarn::json::toText(text);
    if (!digits)
        return false;
    unsigned long long parsed = 0;
    if (std::sscanf(digits->c_str(), "%llx", &parsed) != 1)
        return false;
    value = parsed;
    return true;
}

// ---- Payload readers: false for a reply of the wrong shape.

bool readFlagList(const Json::Value& list, int, Record& record)
{
    if (!list.isArray())
        return false;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const auto number = tarn::json::toInt(list[i]);
        if (!number)
            return false;
        const std::uint8_t flag = *number == 1 ? 1 : 0;
        if (!record.put(payload(i), flag))
            break; // the record holds no more flags
    }
    return true;
}

bool readCameraBlock(const Json::Value& object, std::size_t block, Record& record)
{
    MemberReader r(object);
    AbilityCamera camera = record.get<AbilityCamera>(block + kAbilityPayload);
    r.integer("Count", camera.Count);
    r.integer("ElecLevel", camera.ElecLevel);
    r.integer("Luminace", camera.Luminace);
    r.integer("Status", camera.Status);
    r.integer("SupportIntellDoubleLight", camera.SupportIntellDoubleLight);
    r.integer("SupportPreventOverExpo", camera.SupportPreventOverExpo);
    r.text("Version", camera.Version, sizeof camera.Version);
    if (const Json::Value* speeds = r.member("Speeds")) {
        if (!speeds->isArray())
            return false;
        const Json::ArrayIndex count = std::min<Json::ArrayIndex>(speeds->size(), std::size(camera.Speeds));
        for (Json::ArrayIndex k = 0; k < count; ++k) {
            std::uint64_t speed = 0;
            // A mask wider than its 32 bits would lose speeds: a reply of the wrong shape.
            if (!hexValue((*speeds)[k], speed) || speed > std::numeric_limits<std::uint32_t>::max())
                return false;
            camera.Speeds[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(speed));
        }
    }
    record.put(block + kAbilityPayload, camera);
    return r.ok();
}

bool readCameraAbility(const Json::Value& value, int channel, Record& record)
{
    if (channel != -1)
        return readCameraBlock(value, 0, record);
    if (!value.isArray())
        return false;
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        const std::size_t block = kAbilityPayload + kCameraAbilityBlock * i;
        if (!record.fits(block, kCameraAbilityBlock))
            break;
        if (!readCameraBlock(value[i], block, record))
            return false;
    }
    return true;
}

// A voice tip list: entry i at 156 bytes each after the count.
bool putVoiceTip(Record& record, std::size_t index, std::int32_t number, std::string_view text)
{
    AbilityVoiceTip tip{};
    tip.VoiceEnum = number;
    copyText(tip.VoiceText, sizeof tip.VoiceText, text);
    return index < kVoiceTipCapacity && record.put(kVoiceTipsOffset + index * sizeof tip, tip);
}

struct VoiceTip {
    std::int32_t number;
    std::string text;
};

bool voiceTips(const Json::Value& list, std::vector<VoiceTip>& tips)
{
    if (!list.isArray())
        return false;
    for (const Json::Value& entry : list) {
        MemberReader r(entry);
        VoiceTip tip{0, {}};
        r.integer("VoiceEnum", tip.number);
        tip.text = r.text("VoiceText").value_or("");
        if (!r.ok())
            return false;
        tips.push_back(std::move(tip));
    }
    return true;
}

bool readVoiceTips(const Json::Value& value, int, Record& record)
{
    std::vector<VoiceTip> tips;
    const Json::Value& list = tarn::json::at(value, "VoiceTip");
    if (!voiceTips(list, tips))
        return false;
    std::int32_t written = 0;
    for (const VoiceTip& tip : tips)
        if (putVoiceTip(record, static_cast<std::size_t>(written), tip.number, tip.text))
            ++written;
    return record.put(payload(0), written);
}

constexpr std::array<std::string_view, 9> kVoiceTipConfigNames{
    "Detect.BlindDetect",
    "Detect.FaceDetection",
    "Detect.HumanDetectionDVR",
    "Detect.LossDetect",
    "Detect.MotionDetect",
    "Alarm.LocalAlarm",
    "Storage.StorageNotExist",
    "DefaultAlarmAudio",
    "Detect.CarShapeDetection",
};
constexpr std::int32_t kDefaultVoice = -2;

bool readLocalVoiceTips(const Json::Value& value, int, Record& record)
{
    record.putText(0, kReplyNameSize, "Ability.LocalVoiceTipType");
    const auto selector = record.get<std::int32_t>(kVoiceTipSelectorOffset);
    if (selector < 0 || static_cast<std::size_t>(selector) >= kVoiceTipConfigNames.size())
        return false;
    std::vector<VoiceTip> tips;
    if (!value.isObject() || !voiceTips(tarn::json::at(value, "VoiceTip"), tips))
        return false;
    const std::string_view config = kVoiceTipConfigNames[static_cast<std::size_t>(selector)];
    const Json::Value* numbers = value.find(config.data(), config.data() + config.size());
    if (numbers == nullptr || !numbers->isArray())
        return false;

    std::int32_t written = 0;
    bool listsDefault = false;
    for (const Json::Value& number : *numbers) {
        const auto read = tarn::json::toInt(number);
        if (!read)
            return false;
        const std::int32_t n = *read;
        listsDefault = listsDefault || n == kDefaultVoice;
        const auto tip
            = std::find_if(tips.begin(), tips.end(), [n](const VoiceTip& t) { return t.number == n; });
        if (putVoiceTip(record, static_cast<std::size_t>(written), n, tip != tips.end() ? tip->text : ""))
            ++written;
    }
    if (!listsDefault && !tips.empty() && tips.back().number == kDefaultVoice
        && putVoiceTip(record, static_cast<std::size_t>(written), kDefaultVoice, tips.back().text))
        ++written;
    return record.put(payload(0), written);
}

bool readRuleLimits(const Json::Value& value, int, Record& record)
{
    MemberReader r(value);
    AbilityRuleLimits limits = record.get<AbilityRuleLimits>(kAbilityPayload);
    r.flag("ShowRule", limits.ShowRule);
    r.flag("ShowTrack", limits.ShowTrack);
    r.flag("Sensitivity", limits.Sensitivity);
    r.flag("SupportArea", limits.SupportArea);
    r.flag("SupportLine", limits.SupportLine);
    r.integer("LineNum", limits.LineNum);
    r.integer("AreaNum", limits.AreaNum);
    struct Hex {
        const char* key;
        std::uint64_t AbilityRuleLimits::*field;
    };
    for (const Hex& h : {Hex{"dwLowObjectType", &AbilityRuleLimits::dwLowObjectType},
             Hex{"dwHighObjectType", &AbilityRuleLimits::dwHighObjectType},
             Hex{"dwAreaLine", &AbilityRuleLimits::dwAreaLine},
             Hex{"dwLineDirect", &AbilityRuleLimits::dwLineDirect},
             Hex{"dwAreaDirect", &AbilityRuleLimits::dwAreaDirect}}) {
        if (const Json::Value* text = r.member(h.key); text != nullptr && !hexValue(*text, limits.*h.field))
            r.fail();
    }
    record.put(kAbilityPayload, limits);
    return r.ok();
}

bool readSafetyQuestions(const Json::Value& value, int, Record& record)
{
    if (!value.isArray())
        return false;
    record.put(payload(0), static_cast<std::int32_t>(value.size()));
    const Json::ArrayIndex texts = std::min<Json::ArrayIndex>(value.size(), kSafetyQuestionSlots);
    for (Json::ArrayIndex i = 0; i < texts; ++i) {
        const auto question = tarn::json::toText(value[i]);
        if (!question)
            return false;
        record.putText(
            payload(sizeof(std::int32_t) + i * kSafetyQuestionSize), kSafetyQuestionSize, *question);
    }
    return true;
}

// The volume of one channel goes into its output slot of tagTarn_ALL_Volume.
bool readVolume(const Json::Value& value, int channel, Record& record)
{
    if (!value.isArray() || channel < 0 || static_cast<std::size_t>(channel) >= kTarnVolumeChannels)
        return false;
    const std::size_t slot = offsetof(tagTarn_ALL_Volume, output) + sizeof(tagTarn_VolumeEntry) * channel;
    for (const Json::Value& entry : value) {
        MemberReader r(entry);
        tagTarn_VolumeEntry volume = record.get<tagTarn_VolumeEntry>(slot);
        r.text("AudioMode", volume.AudioMode, sizeof volume.AudioMode);
        r.integer("LeftVolume", volume.LeftVolume);
        r.integer("RightVolume", volume.RightVolume);
        if (!r.ok() || !record.put(slot, volume))
            return false;
    }
    return record.put(offsetof(tagTarn_ALL_Volume, outputValid), std::uint8_t{1});
}

bool readWhiteLight(const Json::Value& value, int, Record& record)
{
    MemberReader r(value);
    tagTarn_WhiteLight light = record.get<tagTarn_WhiteLight>(0);
    r.text("WorkMode", light.WorkMode, sizeof light.WorkMode);
    MemberReader trigger = r.object("MoveTrigLight");
    trigger.integer("Duration", light.Duration);
    trigger.integer("Level", light.Level);
    MemberReader period = r.object("WorkPeriod");
    period.integer("Enable", light.Enable);
    period.integer("SHour", light.SHour);
    period.integer("SMinute", light.SMinute);
    period.integer("EHour", light.EHour);
    period.integer("EMinute", light.EMinute);
    return record.put(0, light) && r.ok();
}

bool readSystemFunctionPayload(const Json::Value& value, int, Record& record)
{
    if (!record.fits(kAbilityPayload, kTarnSystemFunctionFlagCount))
        return false;
    tagTarn_SystemFunction flags = record.get<tagTarn_SystemFunction>(kAbilityPayload);
    const bool ok = readSystemFunction(value, flags.flag);
    record.put(kAbilityPayload, flags);
    return ok;
}

bool readCarShape(const Json::Value& value, int, Record& record)
{
    tagTarn_CarShapeDetect block = record.get<tagTarn_CarShapeDetect>(0);
    if (!record.fits(0, sizeof block))
        return false;
    const bool ok = readCarShapeDocument(value, block);
    record.put(0, block);
    return ok;
}

bool readDayLightModes(const Json::Value& value, int, Record& record)
{
    for (std::size_t mode = 0; mode < kDayLightModes; ++mode)
        record.put(payload(mode), std::uint8_t{0});
    if (!value.isArray())
        return false;
    for (const Json::Value& entry : value) {
        std::int32_t mode = -1;
        MemberReader r(entry);
        r.integer("value", mode);
        if (!r.ok())
            return false;
        if (mode >= 0 && static_cast<std::size_t>(mode) < kDayLightModes)
            record.put(payload(static_cast<std::size_t>(mode)), std::uint8_t{1});
    }
    return true;
}

bool readListModesFlag(const Json::Value& value, int, Record& record)
{
    for (std::size_t mode = 0; mode < kDayLightModes; ++mode)
        record.put(payload(mode), std::uint8_t{0});
    MemberReader r(value);
    std::uint8_t flag = 0;
    r.object("OtherFunction").flag("SupportListCameraDayLightModes", flag);
    record.put(payload(0), flag);
    return r.ok();
}

bool readOsdLines(const Json::Value& value, int, Record& record)
{
    MemberReader r(value);
    if (r.member("SupportOSDInfo") == nullptr)
        return r.ok();
    auto lines = record.get<std::int32_t>(payload(0));
    r.object("SupportOSDInfo").integer("MaxLine", lines);
    record.put(payload(0), lines);
    return r.ok();
}

bool readResolutions(const Json::Value& value, int, Record& record)
{
    constexpr std::array<const char*, kResolutionArrays> kArrays{"res_pw", "res_ph", "res_nw", "res_nh"};
    const Json::Value* widths = tarn::json::arrayMember(value, "res_pw");
    if (widths == nullptr)
        return false;
    const Json::ArrayIndex count = std::min<Json::ArrayIndex>(widths->size(), kResolutionValues);
    for (std::size_t a = 0; a < kArrays.size(); ++a) {
        const Json::Value& list = tarn::json::at(value, kArrays[a]);
        if (!list.isArray())
            return false;
        for (Json::ArrayIndex i = 0; i < count && i < list.size(); ++i) {
            const auto number = tarn::json::toInt(list[i]);
            if (!number)
                return false;
            record.put((a * kResolutionValues + i) * sizeof(std::int32_t), *number);
        }
    }
    return true;
}

bool readAcquisitionMode(const Json::Value& value, int, Record& record)
{
    MemberReader r(value);
    std::int32_t mode = 0;
    r.integer("AudioAcquisitionMode", mode);
    record.put(payload(0), static_cast<std::uint8_t>(mode == 0 ? 0 : 1));
    return r.ok();
}

using PayloadReader = bool (*)(const Json::Value& payload, int channel, Record& record);

struct AbilityRow {
    AbilityRequest request;
    PayloadReader read; // nullptr: nothing to read (no device call, or a store)
    bool header;        // the reply header is copied to the record's start
};

using enum AbilityFetch;
constexpr bool kChannel = false;
constexpr bool kDevice = true;

const AbilityRow kAbilities[] = {
    {{0, "ChannelCameraAbility", ChannelAbility, 0, kChannel, 20000, false}, readCameraAbility, true},
    {{1, "ChannelSystemFunction@SoftPhotoSensitiveMask", ChannelAbility, 0, kChannel, 20000, false},
        readFlagList, true},
    {{2, "ChannelSystemFunction@SmartH264", ChannelAbility, 0, kChannel, 5000, false}, readFlagList, true},
    {{3, "ChannelSystemFunction@SmartH264V2", ChannelAbility, 0, kChannel, 5000, false}, readFlagList, true},
    {{4, "ChannelSystemFunction@SupportPeaInHumanPed", ChannelAbility, 0, kChannel, 5000, false},
        readFlagList, true},
    {{5, "NetUse.DigitalHumanAbility", None, 0, kChannel, 0, false}, nullptr, false},
    {{6, "Ability.VoiceTipType", Json, 1042, kChannel, 20000, false}, readVoiceTips, true},
    {{7, "HumanRuleLimit", Json, 1360, kDevice, 20000, false}, readRuleLimits, true},
    {{8, "ChannelHumanRuleLimit", ChannelAbility, 0, kChannel, 20000, false}, readRuleLimits, true},
    {{9, "ChannelSystemFunction@SupportFaceDetectV2", ChannelAbility, 0, kChannel, 5000, false}, readFlagList,
        true},
    {{10, "QuestionDelivery", Json, 1360, kChannel, 20000, false}, readSafetyQuestions, true},
    {{11, "General.General", None, 0, kChannel, 0, false}, nullptr, false},
    {{12, "fVideo.Volume", Json, 1042, kChannel, 8000, false}, readVolume, false},
    {{13, "ChannelSystemFunction@CorridorMode", ChannelAbility, 0, kChannel, 5000, false}, readFlagList,
        true},
    {{14, "ChannelSystemFunction@BroadTrends", ChannelAbility, 0, kChannel, 5000, false}, readFlagList, true},
    {{15, "ChannelSystemFunction@SupportDoubleLightBoxCamera", ChannelAbility, 0, kChannel, 5000, false},
        readFlagList, true},
    {{16, "ChannelSystemFunction@SupportCameraWhiteLight", ChannelAbility, 0, kChannel, 5000, false},
        readFlagList, true},
    {{17, "ChannelSystemFunction@SupportDoubleLightBulb", ChannelAbility, 0, kChannel, 5000, false},
        readFlagList, true},
    {{18, "ChannelSystemFunction@SupportMusicLightBulb", ChannelAbility, 0, kChannel, 5000, false},
        readFlagList, true},
    {{19, "ChannelSystemFunction@SupportSetVolume", ChannelAbility, 0, kChannel, 5000, false}, readFlagList,
        true},
    {{20, "Camera.WhiteLight", Json, 1042, kChannel, 8000, false}, readWhiteLight, false},
    {{21, "Camera.WhiteLight", Store, 1040, kChannel, 5000, false}, nullptr, false},
    {{22, "SystemFunction", Json, 1360, kChannel, 20000, false}, readSystemFunctionPayload, true},
    {{23, kCarShapeDocumentName, Json, 1042, kChannel, 20000, false}, readCarShape, false},
    {{24, "Ability.LocalVoiceTipType", Json, 1042, kChannel, 20000, false}, readLocalVoiceTips, true},
    {{25, "fVideo.Volume", Store, 1040, kChannel, 5000, false}, nullptr, false},
    {{26, "ChannelSystemFunction@CarShapeDetection", ChannelAbility, 0, kChannel, 5000, false}, readFlagList,
        true},
    {{27, "CameraDayLightModes", Json, 1360, kChannel, 20000, false}, readDayLightModes, true},
    {{28, "bypass@CameraDayLightModes", Json, 1362, kChannel, 20000, false}, readDayLightModes, true},
    {{29, "bypass@SystemFunction", Json, 1362, kChannel, 20000, false}, readListModesFlag, true},
    {{30, "Ability.OSDShow", Json, 1042, kChannel, 20000, true}, readOsdLines, false},
    {{31, "EncodeCapability", Json, 1360, kChannel, 20000, false}, readResolutions, false},
    {{32, "fVideo.AudioAcquisitionMode", Json, 1042, kDevice, 20000, true}, readAcquisitionMode, false},
};

constexpr int kSystemFunctionOk = 100;

const AbilityRow* rowOf(unsigned long type)
{
    return type < std::size(kAbilities) ? &kAbilities[type] : nullptr;
}

std::array<AbilityRequest, std::size(kAbilities)> makeRequests()
{
    std::array<AbilityRequest, std::size(kAbilities)> requests{};
    for (std::size_t i = 0; i < requests.size(); ++i)
        requests[i] = kAbilities[i].request;
    return requests;
}

} // namespace

std::span<const AbilityRequest> abilityRequests()
{
    static const auto requests = makeRequests();
    return requests;
}

const AbilityRequest* findAbility(unsigned long type)
{
    const AbilityRow* row = rowOf(type);
    return row != nullptr ? &row->request : nullptr;
}

std::span<const std::string_view> voiceTipConfigNames() { return kVoiceTipConfigNames; }

int fillAbility(unsigned long type, int channel, std::string_view reply, char* bytes, std::size_t size)
{
    const AbilityRow* row = rowOf(type);
    if (row == nullptr || row->read == nullptr)
        return 1;
    if (bytes == nullptr || reply.size() >= kAbilityReplyBytes)
        return -1;
    const auto parsed = parseJson(reply);
    if (!parsed || !parsed->isObject())
        return -1;
    Record record(bytes, size);
    if (row->header && !record.put(0, readHeader(*parsed)))
        return -1;
    const int result = replyResult(*parsed);
    if (result != 1)
        return result;
    const auto name = textMember(*parsed, "Name").value_or("");
    const Json::Value* payload = tarn::json::member(*parsed, name);
    if (!row->read(payload != nullptr ? *payload : Json::Value::nullSingleton(), channel, record))
        return -1;
    return type == kSystemFunctionAbility ? kSystemFunctionOk : 1;
}

} // namespace tarn::config
