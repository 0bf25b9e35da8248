#include "Logic/DeviceLogWords.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace tarn::configure {
namespace {

// Kinds of the host record.
enum LogKind : std::uint32_t {
    kSystem = 1,
    kConfig = 2,
    kStorage = 3,
    kEvent = 4,
    kRecord = 5,
    kAccount = 6,
    kFile = 7,
    kIot = 8,
    kOther = 9,
};

struct Texts {
    std::string first;
    std::string second;
};

struct Item {
    std::string_view data;
    tagTarn_LogInfo& record;
};

void put(char* field, std::size_t size, std::string_view text)
{
    const std::size_t length = std::min(text.size(), size - 1);
    // An empty view may hold no buffer at all.
    if (length > 0)
        std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

void setTexts(tagTarn_LogInfo& record, std::string_view first, std::string_view second)
{
    put(record.szText1, kLogText1Bytes, first);
    put(record.szText2, kLogText2Bytes, second);
}

// A data text that is shorter than the word counts when it is the word's beginning.
bool beginsWith(std::string_view data, std::string_view word)
{
    const std::size_t length = std::min(data.size(), word.size());
    return data.substr(0, length) == word.substr(0, length);
}

std::string_view before(std::string_view text, std::size_t at) { return text.substr(0, at); }
std::string_view after(std::string_view text, std::size_t at) { return text.substr(at + 1); }

void byDefault(Item item)
{
    const std::size_t comma = item.data.find(',');
    if (comma == std::string_view::npos)
        setTexts(item.record, {}, item.data);
    else
        setTexts(item.record, before(item.data, comma), after(item.data, comma));
}

void theData(Item item) { setTexts(item.record, {}, item.data); }

template <const char* Text> void fixed(Item item) { setTexts(item.record, {}, Text); }

void shutDown(Item item)
{
    const std::size_t bracket = item.data.find('[');
    if (bracket == std::string_view::npos)
        return byDefault(item);
    const bool abnormal = item.data.find("Abnormal") != std::string_view::npos;
    setTexts(item.record, {}, abnormal ? std::string_view("Abnormal") : before(item.data, bracket));
}

void natServer(Item item)
{
    constexpr std::array kPhrases{"Reboot for update host ip", "Update host ip", "Register Status switch"};
    for (const char* phrase : kPhrases)
        if (beginsWith(item.data, phrase))
            return setTexts(item.record, std::string("&") + phrase, {});
}

void saveConfig(Item item)
{
    const std::size_t colon = item.data.find(':');
    if (colon == std::string_view::npos)
        return theData(item);
    setTexts(item.record, before(item.data, colon), item.data.substr(colon));
}

void driverType(Item item)
{
    const std::size_t comma = item.data.find(',');
    if (comma != std::string_view::npos)
        setTexts(item.record, after(item.data, comma), after(item.data, comma));
}

constexpr std::array<std::string_view, 16> kEventNames{"LocalAlarm", "AlarmNet", "AlarmManual",
    "MotionDetect", "LossDetect", "BlindDetect", "VideoSplit", "StorageFailure", "StorageLowSpace",
    "NetAbort", "StorageNotExist", "NetIPConflict", "VideoAnalyze", "HumanDetect", "FaceDetection",
    "CarShapeDetect"};
// Events whose item shows no text.
constexpr std::size_t kSilentEventsFrom = 6;
constexpr std::size_t kSilentEventsTo = 11;

template <std::int32_t Base> void event(Item item)
{
    for (std::size_t index = 0; index < kEventNames.size(); ++index) {
        const std::string_view name = kEventNames[index];
        if (!beginsWith(item.data, name))
            continue;
        item.record.nSubCode = Base + static_cast<std::int32_t>(index);
        if (index < kSilentEventsFrom || index > kSilentEventsTo)
            setTexts(item.record, {}, item.data.size() > name.size() ? item.data.substr(name.size()) : "");
        return;
    }
}

void record(Item item)
{
    constexpr std::array<std::string_view, 3> kModes{"Manual", "Timing", "Close"};
    for (std::size_t mode = 0; mode < kModes.size(); ++mode)
        if (beginsWith(item.data, kModes[mode])) {
            item.record.nSubCode = static_cast<std::int32_t>(mode);
            break;
        }
    const std::size_t comma = item.data.find(',');
    if (comma != std::string_view::npos)
        setTexts(item.record, {}, after(item.data, comma));
}

// The status a login item's number names.
std::string_view loginStatus(long number)
{
    switch (number) {
    case 203:
    case 205:
        return "Userislocked!";
    case 206:
        return "Ipaddressintheblacklist!";
    case 207:
        return "Userhaslanded!";
    case 208:
        return "FileSearch";
    default:
        return {};
    }
}

void login(Item item)
{
    const std::size_t comma = item.data.find(',');
    if (comma == std::string_view::npos)
        return theData(item);
    const std::string_view rest = after(item.data, comma);
    const std::size_t status = rest.find(",2");
    if (status == std::string_view::npos)
        return setTexts(item.record, before(item.data, comma), rest);
    const std::string number(rest.substr(status + 1));
    setTexts(item.record, before(item.data, comma), loginStatus(std::strtol(number.c_str(), nullptr, 10)));
}

void logout(Item item)
{
    const std::size_t comma = item.data.find(',');
    if (comma == std::string_view::npos)
        return theData(item);
    setTexts(item.record, before(item.data, comma), "LogOut");
}

void fileAccessError(Item item)
{
    const char first = item.data.empty() ? '\0' : item.data.front();
    const char* text = first == 'D' ? "DeleteFileFailed"
        : first == 'W'              ? "IWriteFileFailed"
        : first == 'R'              ? "ReadFileFailed"
                                    : nullptr;
    if (text != nullptr)
        setTexts(item.record, {}, text);
}

void fileSearch(Item item)
{
    const std::string data(item.data);
    int fields[7] = {};
    char how = '\0';
    // The device's data is read against our own fixed format, never used as one.
    if (std::sscanf(data.c_str(), "%d-%d-%d %d:%d:%d, %d, %c", &fields[0], &fields[1], &fields[2], &fields[3],
            &fields[4], &fields[5], &fields[6], &how)
        != 8)
        return byDefault(item);
    const char* text = how == '*' || how == '?' ? "SearchAll"
        : how == 'A'                            ? "SearchAlarm"
        : how == 'H'                            ? "SearchHand"
        : how == 'M'                            ? "SearchDetect"
                                                : nullptr;
    if (text != nullptr)
        setTexts(item.record, {}, text);
}

void fileAccess(Item item)
{
    if (item.data.find(',') == std::string_view::npos)
        return theData(item);
    for (const char* word : {"Backup", "PlayBack", "Download"})
        if (beginsWith(item.data, word))
            return setTexts(item.record, word, word);
}

constexpr char kTimeChanged[] = "TimeChanged";
constexpr char kRecoverTime[] = "RecoverTime";
constexpr char kServerError[] = "ServerError";
constexpr char kUpdateFailed[] = "UpdateFailed";
constexpr char kClearDriver[] = "ClearDriver";
constexpr char kDiskOver[] = "DiskOver";
constexpr char kDiskChanged[] = "DiskChanged";
constexpr char kStorageDeviceError[] = "StorageDeviceError";
constexpr char kAccountManual[] = "AccountManual";

struct Word {
    std::string_view type;
    std::uint32_t kind;
    std::int32_t subCode;
    void (*read)(Item);
};

const Word kWords[] = {
    {"ShutDown", kSystem, 0, shutDown},
    {"TimeChanged", kSystem, 1, fixed<kTimeChanged>},
    {"ModifyTime", kSystem, 2, fixed<kTimeChanged>},
    {"RecoverTime", kSystem, 3, fixed<kRecoverTime>},
    {"NTP", kSystem, 4, fixed<kServerError>},
    {"ClearLog", kSystem, 5, theData},
    {"Reboot", kSystem, 6, theData},
    {"Upgrade", kSystem, 7, theData},
    {"Update", kSystem, 8, fixed<kUpdateFailed>},
    {"SetTime", kSystem, 9, theData},
    {"NatServer", kSystem, 10, natServer},
    {"SaveSystemState", kSystem, 11, theData},
    {"nettelnet", kSystem, 12, theData},
    {"SaveConfig", kConfig, 0, saveConfig},
    {"SetDriverType", kStorage, 0, driverType},
    {"ClearDriver", kStorage, 1, fixed<kClearDriver>},
    {"DiskOver", kStorage, 2, fixed<kDiskOver>},
    {"DiskChanged", kStorage, 3, fixed<kDiskChanged>},
    {"StorageDeviceError", kStorage, 4, fixed<kStorageDeviceError>},
    {"EventStart", kEvent, 0, event<0>},
    {"EventStop", kEvent, 0, event<16>},
    {"EventLatch", kEvent, 0, event<32>},
    {"Record", kRecord, 0, record},
    {"LogIn", kAccount, 0, login},
    {"Login", kAccount, 0, login},
    {"LogOut", kAccount, 1, logout},
    {"Logout", kAccount, 1, logout},
    {"AccountRestore", kAccount, 2, fixed<kAccountManual>},
    {"AddUser", kAccount, 3, theData},
    {"ModifyUser", kAccount, 4, theData},
    {"DeleteUser", kAccount, 5, theData},
    {"ModifyPassword", kAccount, 6, theData},
    {"AddGroup", kAccount, 7, theData},
    {"DeleteGroup", kAccount, 8, theData},
    {"ModifyGroup", kAccount, 9, theData},
    {"FileAccessError", kFile, 0, fileAccessError},
    {"FileSearch", kFile, 1, fileSearch},
    {"FileAccess", kFile, 2, fileAccess},
    {"IOTAlarm", kIot, 0, byDefault},
};

} // namespace

void classifyLogItem(std::string_view type, std::string_view data, tagTarn_LogInfo& record)
{
    std::string text(data);
    std::erase(text, '%');
    const Item item{text, record};
    for (const Word& word : kWords) {
        if (word.type != type)
            continue;
        record.nKind = word.kind;
        record.nSubCode = word.subCode;
        return word.read(item);
    }
    record.nKind = kOther;
    record.nSubCode = 0;
    byDefault(item);
}

} // namespace tarn::configure
