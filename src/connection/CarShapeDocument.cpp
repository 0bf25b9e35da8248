#include "CarShapeDocument.h"

#include "JsonConfigTranslation.h"
#include "JsonReply.h"

#include <array>
#include <cstdio>
#include <string>

namespace tarn::config {

namespace {

using Block = tagTarn_CarShapeDetect;

struct FlagField {
    const char* key;
    std::uint8_t Block::*field;
};
constexpr FlagField kHandlerFlags[] = {
    {"RecordEnable", &Block::RecordEnable},
    {"TourEnable", &Block::TourEnable},
    {"SnapEnable", &Block::SnapEnable},
    {"AlarmOutEnable", &Block::AlarmOutEnable},
    {"PtzEnable", &Block::PtzEnable},
    {"TipEnable", &Block::TipEnable},
    {"MailEnable", &Block::MailEnable},
    {"MessageEnable", &Block::MessageEnable},
    {"BeepEnable", &Block::BeepEnable},
    {"VoiceEnable", &Block::VoiceEnable},
    {"FTPEnable", &Block::FTPEnable},
    {"MatrixEnable", &Block::MatrixEnable},
    {"LogEnable", &Block::LogEnable},
    {"MsgtoNetEnable", &Block::MsgtoNetEnable},
    {"ShowInfo", &Block::ShowInfo},
    {"ShortMsgEnable", &Block::ShortMsgEnable},
    {"MultimediaMsgEnable", &Block::MultimediaMsgEnable},
};
struct MaskField {
    const char* key;
    tagTarn_LinkMask Block::*field;
};
constexpr MaskField kHandlerMasks[] = {
    {"AlarmOutMask", &Block::AlarmOutMask},
    {"MatrixMask", &Block::MatrixMask},
    {"RecordMask", &Block::RecordMask},
    {"ShowInfoMask", &Block::ShowInfoMask},
    {"SnapShotMask", &Block::SnapShotMask},
    {"TourMask", &Block::TourMask},
};
struct IntField {
    const char* key;
    std::int32_t Block::*field;
};
constexpr IntField kHandlerInts[] = {
    {"AlarmOutLatch", &Block::AlarmOutLatch},
    {"EventLatch", &Block::EventLatch},
    {"RecordLatch", &Block::RecordLatch},
    {"VoiceTipInterval", &Block::VoiceTipInterval},
    {"VoiceType", &Block::VoiceType},
};
constexpr IntField kRootInts[] = {{"Level", &Block::Level}, {"LoiterLatch", &Block::LoiterLatch}};

// Link types by their value (kTarnPtzLink*).
constexpr std::array<const char*, 4> kPtzLinkTypes{"None", "Preset", "Tour", "Pattern"};

constexpr const char* kSectionFormat = "%d %02d:%02d:%02d-%02d:%02d:%02d";
constexpr int kSectionParts = 7;

std::string sectionText(const tagTarn_TimeSection& s)
{
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), kSectionFormat, s.enable, s.startHour, s.startMinute,
        s.startSecond, s.endHour, s.endMinute, s.endSecond);
    return text.data();
}

bool readSection(const Json::Value& value, tagTarn_TimeSection& s)
{
    const auto text = tarn::json::toText(value);
    if (!text)
        return false;
    tagTarn_TimeSection read{};
    if (std::sscanf(text->c_str(), kSectionFormat, &read.enable, &read.startHour, &read.startMinute,
            &read.startSecond, &read.endHour, &read.endMinute, &read.endSecond)
        != kSectionParts)
        return false;
    s = read;
    return true;
}

std::int32_t ptzLinkType(const Json::Value& value)
{
    for (std::size_t type = 0; type < kPtzLinkTypes.size(); ++type)
        if (tarn::json::toText(value) == kPtzLinkTypes[type])
            return static_cast<std::int32_t>(type);
    return kTarnPtzLinkNone;
}

bool readPtzLinks(const Json::Value& list, Block& block)
{
    if (!list.isArray())
        return false;
    const Json::ArrayIndex count = std::min<Json::ArrayIndex>(list.size(), kTarnPtzLinkCount);
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& pair = list[i];
        const Json::Value* kind = tarn::json::element(pair, 0);
        const Json::Value* argument = tarn::json::element(pair, 1);
        const auto number = argument != nullptr ? tarn::json::toInt(*argument) : std::nullopt;
        if (!number)
            return false;
        block.PtzLink[i] = {ptzLinkType(*kind), *number};
    }
    return true;
}

bool readSchedule(const Json::Value& days, Block& block)
{
    if (!days.isArray())
        return false;
    const Json::ArrayIndex dayCount = std::min<Json::ArrayIndex>(days.size(), kTarnScheduleDays);
    for (Json::ArrayIndex d = 0; d < dayCount; ++d) {
        const Json::Value& sections = days[d];
        if (!sections.isArray())
            return false;
        const Json::ArrayIndex count = std::min<Json::ArrayIndex>(sections.size(), kTarnSectionsPerDay);
        for (Json::ArrayIndex s = 0; s < count; ++s)
            if (!readSection(sections[s], block.TimeSection[d][s]))
                return false;
    }
    return true;
}

} // namespace

Json::Value carShapeDocument(const Block& block)
{
    Json::Value doc(Json::objectValue);
    doc["Enable"] = block.Enable != 0;
    for (const IntField& f : kRootInts)
        doc[f.key] = block.*f.field;
    Json::Value& handler = doc["EventHandler"];
    for (const FlagField& f : kHandlerFlags)
        handler[f.key] = block.*f.field != 0;
    for (const MaskField& f : kHandlerMasks)
        writeMask(handler, f.key, (block.*f.field).flag);
    for (const IntField& f : kHandlerInts)
        handler[f.key] = block.*f.field;
    handler["AlarmInfo"] = std::string(fieldText(block.AlarmInfo, sizeof block.AlarmInfo));

    Json::Value& links = handler["PtzLink"];
    links = Json::Value(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < kTarnPtzLinkCount; ++i) {
        const tagTarn_PtzLinkPair& link = block.PtzLink[i];
        Json::Value pair(Json::arrayValue);
        // A type outside the four leaves its name out; the value still goes.
        if (link.type >= 0 && static_cast<std::size_t>(link.type) < kPtzLinkTypes.size())
            pair[0] = kPtzLinkTypes[static_cast<std::size_t>(link.type)];
        pair[1] = link.value;
        links.append(pair);
    }
    Json::Value& days = handler["TimeSection"];
    days = Json::Value(Json::arrayValue);
    for (const auto& day : block.TimeSection) {
        Json::Value sections(Json::arrayValue);
        for (const tagTarn_TimeSection& section : day)
            sections.append(sectionText(section));
        days.append(sections);
    }
    return doc;
}

bool readCarShapeDocument(const Json::Value& document, Block& block)
{
    MemberReader root(document);
    root.flag("Enable", block.Enable);
    for (const IntField& f : kRootInts)
        root.integer(f.key, block.*f.field);
    MemberReader handler = root.object("EventHandler");
    for (const FlagField& f : kHandlerFlags)
        handler.flag(f.key, block.*f.field);
    for (const IntField& f : kHandlerInts)
        handler.integer(f.key, block.*f.field);
    handler.text("AlarmInfo", block.AlarmInfo, sizeof block.AlarmInfo);
    const Json::Value& handlerValue = tarn::json::at(document, "EventHandler");
    for (const MaskField& f : kHandlerMasks)
        if (handler.member(f.key) != nullptr && !readMask(handlerValue, f.key, (block.*f.field).flag))
            handler.fail();
    if (const Json::Value* links = handler.member("PtzLink");
        links != nullptr && !readPtzLinks(*links, block))
        handler.fail();
    if (const Json::Value* days = handler.member("TimeSection");
        days != nullptr && !readSchedule(*days, block))
        handler.fail();
    return root.ok();
}

} // namespace tarn::config
