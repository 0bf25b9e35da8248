/*
 * Converts fixed-layout configuration blocks to JSON documents and back. The table kDocuments ties
 * an id to its document name, block size, reader and writer; GetCfgFromJson and GetJsonFromCfg
 * find the row and call through it. A reader loads the caller's record into a local block,
 * overwrites what the payload gives and saves the block back, while a writer builds a new document
 * from the block. The smaller tables of keys and fields serve both directions, so a key added to
 * one of them is read and written alike.
 */
#include "JsonConfigTranslation.h"

#include "JsonReply.h"
#include "TarnConfigBlocks.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tarn::config {

namespace {

// Blocks are copied in and out: a record's bytes need not be aligned.
template <class Block> Block load(const char* bytes)
{
    // The caller gets a copy, so a reader that returns before its save leaves the record as it
    // was. Block has to be trivially copyable for the memcpy to be valid.
    Block block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}
template <class Block> void save(char* bytes, const Block& block)
{
    std::memcpy(bytes, &block, sizeof block);
}

// A JSON key and the block member it belongs to. Block is part of the type, so a table cannot be
// used with another block.
template <class Block> struct IntField {
    const char* key;
    std::int32_t Block::*field;
};
// The same pairing for one-byte members. The table does not say how the byte looks in JSON:
// kGeneralBytes are written as numbers, kDescFlags as true or false.
template <class Block> struct ByteField {
    const char* key;
    std::uint8_t Block::*field;
};

using General = tagTarn_GeneralGeneral;
using Location = tagTarn_GeneralLocation;
using Desc = tagTarn_DeviceDesc;

constexpr IntField<General> kGeneralInts[] = {
    {"LocalNo", &General::LocalNo},
    {"AutoLogout", &General::AutoLogout},
    {"ScreenSaveTime", &General::ScreenSaveTime},
};
constexpr ByteField<General> kGeneralBytes[] = {
    {"IranCalendarEnable", &General::IranCalendarEnable},
    {"FontSize", &General::FontSize},
};
// Devices spell the key both ways; both are read, the second is written.
constexpr const char* kShutdownKeys[] = {"ScreenAutoShutDown", "ScreenAutoShutdown"};
constexpr const char* kShutdownWriteKey = "ScreenAutoShutdown";

constexpr IntField<tagTarn_DstPoint> kDstInts[] = {
    {"Day", &tagTarn_DstPoint::Day},
    {"Hour", &tagTarn_DstPoint::Hour},
    {"Minute", &tagTarn_DstPoint::Minute},
    {"Month", &tagTarn_DstPoint::Month},
    {"Week", &tagTarn_DstPoint::Week},
    {"Year", &tagTarn_DstPoint::Year},
};
constexpr IntField<Location> kLocationInts[] = {
    {"IranCalendar", &Location::IranCalendar},
    {"WorkDay", &Location::WorkDay},
};

constexpr ByteField<Desc> kDescFlags[] = {
    {"EnableComm", &Desc::EnableComm},
    {"EnableDebugMode", &Desc::EnableDebugMode},
    {"EnableNetCommon", &Desc::EnableNetCommon},
    {"EnablePlayDefault", &Desc::EnablePlayDefault},
    {"EnablePtz", &Desc::EnablePtz},
};
constexpr IntField<Desc> kDescInts[] = {
    {"AlarmInChannel", &Desc::AlarmInChannel},
    {"AlarmOutChannel", &Desc::AlarmOutChannel},
    {"AudioInChannel", &Desc::AudioInChannel},
    {"CaptureInChannel", &Desc::CaptureInChannel},
    {"PadType", &Desc::PadType},
    {"PenaltyPaDay", &Desc::PenaltyPaDay},
    {"RemoteType", &Desc::RemoteType},
    {"TrailDay", &Desc::TrailDay},
    {"localPalyDefault", &Desc::localPalyDefault},
    {"localPalyMax", &Desc::localPalyMax},
};
// The array size is part of the member pointer's type, so only fields of exactly 64 bytes can be
// listed, and sizeof on the member gives the reader its limit.
struct DescText {
    const char* key;
    char (Desc::*field)[64];
};
constexpr DescText kDescTexts[] = {
    {"GUITheme", &Desc::GUITheme},
    {"PadName", &Desc::PadName},
    {"RemoteName", &Desc::RemoteName},
};

// Enumerations that devices spell as texts: the value a text gives when it
// contains (or, for the separator, equals) the spelling, and the spelling
// written for a value. The first row is what any other text reads as.
struct Spelling {
    std::int32_t value;
    const char* text;
};
constexpr Spelling kVideoOutputs[] = {{0, "Auto"}, {1, "VGA"}, {2, "TV"}};
constexpr Spelling kDateFormats[] = {{0, "YYMMDD"}, {1, "MMDDYY"}, {2, "DDMMYY"}};
constexpr Spelling kDateSeparators[] = {{0, "."}, {1, "-"}, {2, "/"}};

// A value without a row gets the first spelling, so the device is sent a word from the table in
// any case: date format 7 is written as "YYMMDD".
template <std::size_t N> const char* spell(const Spelling (&table)[N], std::int32_t value)
{
    for (const Spelling& row : table)
        if (row.value == value)
            return row.text;
    return table[0].text;
}

template <class Block, std::size_t N>
void readInts(MemberReader& reader, Block& block, const IntField<Block> (&fields)[N])
{
    for (const auto& f : fields)
        reader.integer(f.key, block.*f.field);
}
template <class Block, std::size_t N>
void writeInts(Json::Value& object, const Block& block, const IntField<Block> (&fields)[N])
{
    for (const auto& f : fields)
        object[f.key] = block.*f.field;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// ---- Readers: payload into block; false when a member had the wrong type.

bool readGeneral(const Json::Value& payload, char* bytes)
{
    // Starting from the record rather than from an empty block keeps whatever the payload does not
    // set.
    auto g = load<General>(bytes);
    MemberReader r(payload);
    readInts(r, g, kGeneralInts);
    for (const auto& f : kGeneralBytes)
        r.byte(f.key, g.*f.field);
    // Both spellings fill the same field, so when a reply has a number under each, the second one
    // stays.
    for (const char* key : kShutdownKeys)
        r.integer(key, g.ScreenAutoShutdown);
    // This test fits the two words writeGeneral sends: "OverWrite" reads back as 1 and
    // "StopRecord" as 0.
    if (auto text = r.text("OverWrite"))
        g.OverWrite = contains(*text, "OverWrite") ? 1 : 0;
    // "Auto" wins over the others, and "VGA" over "TV".
    if (auto text = r.text("VideoOutPut")) {
        for (const Spelling& output : kVideoOutputs) {
            if (contains(*text, output.text)) {
                g.VideoOutPut = output.value;
                break;
            }
        }
    }
    r.text("MachineName", g.MachineName, sizeof g.MachineName);
    save(bytes, g);
    return r.ok();
}

bool readLocation(const Json::Value& payload, char* bytes)
{
    auto l = load<Location>(bytes);
    MemberReader r(payload);
    readInts(r, l, kLocationInts);
    {
        // The two ends of summer time are nested objects with the same keys, so one table reads
        // both into their own tagTarn_DstPoint.
        MemberReader start = r.object("DSTStart");
        readInts(start, l.DSTStart, kDstInts);
        MemberReader end = r.object("DSTEnd");
        readInts(end, l.DSTEnd, kDstInts);
    }
    // Any text without "Off" counts as on, not just the "On" that writeLocation sends.
    if (auto text = r.text("DSTRule"))
        l.DSTRule = contains(*text, "Off") ? 0 : 1;
    if (auto text = r.text("DateFormat"))
        l.DateFormat = contains(*text, "MMDDYY") ? 1 : contains(*text, "DDMMYY") ? 2 : 0;
    if (auto text = r.text("DateSeparator")) {
        // Cleared first, so a separator outside the table reads as 0, the value of ".", and not as
        // what the record held before.
        l.DateSeparator = 0;
        for (const Spelling& separator : kDateSeparators)
            if (*text == separator.text)
                l.DateSeparator = separator.value;
    }
    // "12" gives 1; "24", or any text without "12", gives 0.
    if (auto text = r.text("TimeFormat"))
        l.TimeFormat = contains(*text, "12") ? 1 : 0;
    r.text("Language", l.Language, sizeof l.Language);
    r.text("VideoFormat", l.VideoFormat, sizeof l.VideoFormat);
    save(bytes, l);
    return r.ok();
}

bool readMaxPreview(const Json::Value& payload, char* bytes)
{
    auto m = load<tagTarn_MaxPreviewNum>(bytes);
    MemberReader r(payload);
    r.integer("PreviewNum", m.PreviewNum);
    const Json::Value* list = r.member("SupportChannel");
    // A missing, non-array or empty list makes the result false, yet the block is still saved,
    // with PreviewNum as read and its channels at 0.
    const bool listed = list != nullptr && list->isArray() && !list->empty();
    // Every channel of the block is set, so none keeps an old value: a list [4, 2] gives 4 and 2
    // to the first two and 0 to the rest. Entries beyond kTarnPreviewChannelCount are ignored.
    for (Json::ArrayIndex i = 0; i < kTarnPreviewChannelCount; ++i) {
        const bool given = listed && i < list->size();
        const auto number = given ? tarn::json::toInt((*list)[i]) : std::nullopt;
        // An entry that is no number becomes 0 and fails the read, but the entries after it are
        // still taken.
        if (given && !number)
            r.fail();
        m.SupportChannel[i] = number.value_or(0);
    }
    save(bytes, m);
    return r.ok() && listed;
}

bool readDeviceDesc(const Json::Value& payload, char* bytes)
{
    auto d = load<Desc>(bytes);
    MemberReader r(payload);
    for (const auto& f : kDescFlags)
        r.flag(f.key, d.*f.field);
    readInts(r, d, kDescInts);
    for (const auto& t : kDescTexts)
        r.text(t.key, d.*t.field, sizeof(d.*t.field), true);
    // A reply without the mask is accepted; one whose mask cannot be read is a failure. readMask
    // only sets flags, so those already set in the record stay set.
    if (r.member("EnableBeep") != nullptr && !readMask(payload, "EnableBeep", d.EnableBeep))
        r.fail();
    save(bytes, d);
    return r.ok();
}

bool readFunctionEnable(const Json::Value& payload, char* bytes)
{
    MemberReader r(payload);
    // Checked before the block is loaded, because this key is all the block takes from the
    // document: without it there is nothing to read and the record stays untouched.
    if (r.member("FaceFunctionEnable") == nullptr)
        return false;
    auto f = load<tagTarn_FunctionEnable>(bytes);
    r.flag("FaceFunctionEnable", f.FaceFunctionEnable);
    save(bytes, f);
    return r.ok();
}

bool readSpvSip(const Json::Value& payload, char* bytes)
{
    auto s = load<tagTarn_SpvSip>(bytes);
    MemberReader r(payload);
    // The stream type is taken as a boolean or as a number; true gives 1 and false 0. writeSpvSip
    // sends the number form.
    if (const Json::Value* type = r.member("SPVStreamType")) {
        if (const auto set = tarn::json::toBool(*type))
            s.SPVStreamType = *set ? 1 : 0;
        else if (const auto number = tarn::json::toInt(*type))
            s.SPVStreamType = *number;
    }
    r.text("SIPDevIP", s.SIPDevIP, sizeof s.SIPDevIP);
    save(bytes, s);
    return r.ok();
}

bool readTimeQuery(const Json::Value& payload, char* bytes)
{
    // The clock's payload is a text itself, not an object with members, so no MemberReader is
    // used.
    const auto text = tarn::json::toText(payload);
    if (!text)
        return false;
    auto c = load<tagTarn_DeviceClock>(bytes);
    constexpr int kParts = 6;
    // All six numbers must be found: "2024-03-05 07:08:09" gives 2024, 3, 5, 7, 8 and 9. A text
    // cut short after the date fills only the local copy, which is dropped. The digits in the
    // format are the largest widths read, and %d reads "08" as decimal 8. The ranges of the
    // numbers are not checked.
    if (std::sscanf(text->c_str(), "%04d-%02d-%02d %02d:%02d:%02d", &c.year, &c.month, &c.day, &c.hour,
            &c.minute, &c.second)
        != kParts)
        return false;
    save(bytes, c);
    return true;
}

// ---- Writers: block into document.

Json::Value writeGeneral(const char* bytes)
{
    const auto g = load<General>(bytes);
    Json::Value doc(Json::objectValue);
    writeInts(doc, g, kGeneralInts);
    // The byte is promoted to int, so it appears in the document as a number.
    for (const auto& f : kGeneralBytes)
        doc[f.key] = g.*f.field;
    doc[kShutdownWriteKey] = g.ScreenAutoShutdown;
    doc["MachineName"] = std::string(fieldText(g.MachineName, sizeof g.MachineName));
    doc["OverWrite"] = g.OverWrite != 0 ? "OverWrite" : "StopRecord";
    doc["VideoOutPut"] = spell(kVideoOutputs, g.VideoOutPut);
    return doc;
}

Json::Value writeLocation(const char* bytes)
{
    const auto l = load<Location>(bytes);
    Json::Value doc(Json::objectValue);
    // Indexing creates the member as a null value, and the first key written into it turns it into
    // an object.
    writeInts(doc["DSTStart"], l.DSTStart, kDstInts);
    writeInts(doc["DSTEnd"], l.DSTEnd, kDstInts);
    writeInts(doc, l, kLocationInts);
    doc["DSTRule"] = l.DSTRule != 0 ? "On" : "Off";
    doc["DateFormat"] = spell(kDateFormats, l.DateFormat);
    doc["DateSeparator"] = spell(kDateSeparators, l.DateSeparator);
    doc["Language"] = std::string(fieldText(l.Language, sizeof l.Language));
    doc["TimeFormat"] = l.TimeFormat != 0 ? "12" : "24";
    doc["VideoFormat"] = std::string(fieldText(l.VideoFormat, sizeof l.VideoFormat));
    return doc;
}

Json::Value writeMaxPreview(const char* bytes)
{
    const auto m = load<tagTarn_MaxPreviewNum>(bytes);
    Json::Value doc(Json::objectValue);
    // PreviewNum is the one value sent from the block; the channels it holds stay behind.
    doc["PreviewNum"] = m.PreviewNum;
    doc["SupportChannel"] = Json::Value(Json::arrayValue); // the device's own list; it is not ours to change
    return doc;
}

Json::Value writeDeviceDesc(const char* bytes)
{
    auto d = load<Desc>(bytes);
    Json::Value doc(Json::objectValue);
    // Any non-zero byte is sent as true, so a flag of 5 does not keep its number.
    for (const auto& f : kDescFlags)
        doc[f.key] = d.*f.field != 0;
    writeInts(doc, d, kDescInts);
    for (const auto& t : kDescTexts)
        doc[t.key] = std::string(fieldText(d.*t.field, sizeof(d.*t.field)));
    writeMask(doc, "EnableBeep", d.EnableBeep);
    return doc;
}

// Changes one key inside the device's own document, so that document has to be fetched first. This
// need for `current` is why the function does not fit the Writer type and GetJsonFromCfg calls it
// by id.
std::optional<Json::Value> writeFunctionEnable(const char* bytes, const CurrentDocument& current)
{
    constexpr const char* kName = "Ability.FunctionEnable";
    // An empty `current` is treated like a device that did not answer. Giving up here avoids
    // sending a document that holds this key alone.
    const auto reply = current ? current(kName) : std::nullopt;
    if (!reply)
        return std::nullopt;
    // `stored` points into `parsed`, which therefore has to live until the copy below is made. The
    // reply wraps the document in a member of its own name.
    auto parsed = parseJson(*reply);
    const Json::Value* stored = parsed ? tarn::json::objectMember(*parsed, kName) : nullptr;
    if (stored == nullptr)
        return std::nullopt;
    // The copy carries over the device's other keys unchanged.
    Json::Value doc = *stored;
    doc["FaceFunctionEnable"] = load<tagTarn_FunctionEnable>(bytes).FaceFunctionEnable != 0;
    return doc;
}

Json::Value writeSpvSip(const char* bytes)
{
    const auto s = load<tagTarn_SpvSip>(bytes);
    Json::Value doc(Json::objectValue);
    doc["SIPDevIP"] = std::string(fieldText(s.SIPDevIP, sizeof s.SIPDevIP));
    doc["SPVStreamType"] = s.SPVStreamType;
    return doc;
}

Json::Value writeWhiteLight(const char* bytes)
{
    const auto w = load<tagTarn_WhiteLight>(bytes);
    Json::Value doc(Json::objectValue);
    doc["MoveTrigLight"]["Duration"] = w.Duration;
    doc["MoveTrigLight"]["Level"] = w.Level;
    doc["WorkMode"] = std::string(fieldText(w.WorkMode, sizeof w.WorkMode));
    // A reference into the document, so the keys set through it land under "WorkPeriod".
    Json::Value& period = doc["WorkPeriod"];
    period["EHour"] = w.EHour;
    period["EMinute"] = w.EMinute;
    period["Enable"] = 1; // the period always applies; the mode says whether it is used
    period["SHour"] = w.SHour;
    period["SMinute"] = w.SMinute;
    return doc;
}

Json::Value writeVolume(const char* bytes)
{
    const auto v = load<tagTarn_VolumeEntry>(bytes);
    Json::Value entry(Json::objectValue);
    entry["AudioMode"] = std::string(fieldText(v.AudioMode, sizeof v.AudioMode));
    entry["LeftVolume"] = v.LeftVolume;
    entry["RightVolume"] = v.RightVolume;
    // The document is a list, even for the single entry of the block.
    Json::Value doc(Json::arrayValue);
    doc.append(entry);
    return doc;
}

using Reader = bool (*)(const Json::Value& payload, char* bytes);
using Writer = Json::Value (*)(const char* bytes);

// The function pointers take plain bytes, so the compiler does not check that size, read and write
// belong to the same block. A new row must name one block type in all three.
struct PrivateDocument {
    unsigned long id;
    std::string_view name;
    std::size_t size;
    Reader read;   // nullptr: never fetched
    Writer write;  // nullptr: never stored (or built otherwise)
    bool required; // a reply without its payload is an error
};

// The two store rows have no reader. "OPTimeQuery" has no writer because it is only fetched, and
// "Ability.FunctionEnable" has none because writeFunctionEnable builds its document. documentOf
// returns the first match, so an id may appear only once.
constexpr PrivateDocument kDocuments[] = {
    {JsonGeneral, "General.General", sizeof(General), readGeneral, writeGeneral, true},
    {JsonLocation, "General.Location", sizeof(Location), readLocation, writeLocation, true},
    {JsonMaxPreview, "fVideo.MaxPreviewNum", sizeof(tagTarn_MaxPreviewNum), readMaxPreview, writeMaxPreview,
        true},
    {JsonDeviceDesc, "Ability.DeviceDesc", sizeof(Desc), readDeviceDesc, writeDeviceDesc, true},
    {JsonFunctionEnable, "Ability.FunctionEnable", sizeof(tagTarn_FunctionEnable), readFunctionEnable,
        nullptr, true},
    {JsonSpvSip, "NetWork.SPVSIP", sizeof(tagTarn_SpvSip), readSpvSip, writeSpvSip, false},
    {JsonTimeQuery, "OPTimeQuery", sizeof(tagTarn_DeviceClock), readTimeQuery, nullptr, true},
    {kWhiteLightStore, "Camera.WhiteLight", sizeof(tagTarn_WhiteLight), nullptr, writeWhiteLight, false},
    {kVolumeStore, "fVideo.Volume", sizeof(tagTarn_VolumeEntry), nullptr, writeVolume, false},
};

const PrivateDocument* documentOf(unsigned long id)
{
    for (const PrivateDocument& doc : kDocuments)
        if (doc.id == id)
            return &doc;
    return nullptr;
}

// Relies on the private ids being consecutive, with JsonGeneral the lowest and JsonTimeQuery the
// highest; an id added outside these ends would not be recognised. It also keeps configurations 21
// and 25, which share the table, out of the lookups for fetching.
bool isPrivate(unsigned long id) { return id >= JsonGeneral && id <= JsonTimeQuery; }

} // namespace

std::string_view privateJsonName(unsigned long id)
{
    // The view refers to a string literal, so it stays valid for the whole run of the program.
    const PrivateDocument* doc = isPrivate(id) ? documentOf(id) : nullptr;
    return doc != nullptr ? doc->name : std::string_view{};
}

std::size_t privateJsonBlockSize(unsigned long id)
{
    const PrivateDocument* doc = isPrivate(id) ? documentOf(id) : nullptr;
    return doc != nullptr ? doc->size : 0;
}

// Goes from the id to its row, then from the text to the reply's result, and only then to the
// payload. The record is handed to a reader once all of these have succeeded.
int GetCfgFromJson(std::string_view reply, unsigned long id, char* record)
{
    const PrivateDocument* doc = isPrivate(id) ? documentOf(id) : nullptr;
    if (doc == nullptr || doc->read == nullptr || record == nullptr)
        return -1;
    const auto parsed = parseJson(reply);
    // Being JSON is not enough: a list or a bare number parses too, but members can be looked up
    // only in an object.
    if (!parsed || !parsed->isObject())
        return -1;
    // A result other than 1 goes back as it is, before the payload is looked for, so a device
    // error is not hidden behind the -1 of a missing part.
    const int result = replyResult(*parsed);
    if (result != 1)
        return result;
    // The payload is the member the reply names itself by; the clock is a
    // member of its own name.
    const auto name = id == JsonTimeQuery ? std::optional<std::string>(std::string(doc->name))
                                          : textMember(*parsed, "Name");
    const Json::Value* payload = name ? parsed->find(name->data(), name->data() + name->size()) : nullptr;
    // For a document that is not required, such as "NetWork.SPVSIP", a missing payload is a
    // success that leaves the record as it was.
    if (payload == nullptr)
        return doc->required ? -1 : 1;
    return doc->read(*payload, record) ? 1 : -1;
}

bool GetJsonFromCfg(std::string& text, unsigned long id, const char* record, char* name, std::size_t nameSize,
    const CurrentDocument& current)
{
    // Looked up without isPrivate, because configurations 21 and 25 are stored through here as
    // well.
    const PrivateDocument* doc = documentOf(id);
    if (doc == nullptr || record == nullptr || name == nullptr)
        return false;
    // Stays empty for an id without a way to write it: JsonTimeQuery is found in the table but
    // ends in false below.
    std::optional<Json::Value> document;
    if (id == JsonFunctionEnable)
        document = writeFunctionEnable(record, current);
    else if (doc->write != nullptr)
        document = doc->write(record);
    // Both outputs are set only after this point, so on false the caller's name and text are
    // unchanged.
    if (!document)
        return false;
    copyText(name, nameSize, doc->name);
    text = renderJson(*document);
    return true;
}

bool readMask(const Json::Value& object, const char* key, unsigned char* flags)
{
    const auto text = tarn::json::textMember(object, key);
    if (!text)
        return false;
    unsigned int mask = 0;
    // At least one hex digit after "0x" is needed, and no more than eight are read.
    if (std::sscanf(text->c_str(), "0x%08X", &mask) != 1)
        return false;
    // Bit 0 is the first flag: "0x00000005" sets flags 0 and 2. Clear bits change nothing, so a
    // caller who wants exactly the mask clears the flags first.
    for (std::size_t i = 0; i < kMaskFlags; ++i)
        if ((mask >> i) & 1u)
            flags[i] = 1;
    return true;
}

void writeMask(Json::Value& object, const char* key, const unsigned char* flags)
{
    // Any non-zero flag counts as set: flags 0 and 2 give 1 + 4 = 5, written as "0x00000005". The
    // shifted 1 is unsigned because flag 31 uses the top bit.
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < kMaskFlags; ++i)
        if (flags[i] != 0)
            mask |= 1u << i;
    // The text takes 2 + 8 characters and the closing NUL, 11 in all, so it fits. The JSON value
    // keeps its own copy of it.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "0x%08X", mask);
    object[key] = text.data();
}

// Only a read can give false; a write, or a direction that is neither, returns true.
bool exchange(Json::Value& object, const char* key, unsigned char* flags, int direction)
{
    if (direction == kExchangeWrite)
        writeMask(object, key, flags);
    else if (direction == kExchangeRead)
        return readMask(object, key, flags);
    return true;
}

} // namespace tarn::config
