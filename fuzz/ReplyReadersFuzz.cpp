// Every reader of a device's JSON replies, fed documents of any shape: the
// typed reader itself over every member it meets, password-recovery answers,
// the PTZ flip document, the lost-connection log, the export's announcement
// and the SDK's device log page. A throw, a crash or a write past a record
// is a fault.
#include "FuzzInput.h"

#include "JsonRead.h"
#include "LogPage.h"
#include "connection/FileAnnouncement.h"
#include "connection/LostLogDocument.h"
#include "connection/PtzFlipDocument.h"
#include "connection/RecoveryAnswers.h"

#include <memory>
#include <string>

namespace {

constexpr int kMaxDepth = 8;

constexpr const char* kQuestions[] = {"GetRandomUser", "GetDevInfo", "GetSafetyAbility", "GetSafetyQuestion",
    "GetVerifyQRCode", "GetAppQRCode", "GetIOSAppQRCode"};

// Reads every member of every object in `value` with every typed access.
void walk(const Json::Value& value, int depth)
{
    if (depth > kMaxDepth)
        return;
    using namespace tarn::json;
    if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size() && i < 64; ++i)
            if (const Json::Value* item = element(value, i))
                walk(*item, depth + 1);
        return;
    }
    if (!value.isObject())
        return;
    MemberReader reader(value);
    for (const std::string& key : value.getMemberNames()) {
        intMember(value, key);
        int64Member(value, key);
        boolMember(value, key);
        flagMember(value, key);
        textMember(value, key);
        objectMember(value, key);
        arrayMember(value, key);
        std::int32_t number = 0;
        std::uint8_t byte = 0;
        char field[8];
        reader.integer(key.c_str(), number);
        reader.flag(key.c_str(), byte);
        reader.byte(key.c_str(), byte);
        reader.text(key.c_str(), field, sizeof field, depth % 2 == 0);
        reader.object(key.c_str()).integer("x", number);
        if (const Json::Value* inner = member(value, key))
            walk(*inner, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarn::fuzz::InputReader input(data, size);
    const auto pick = input.take<std::uint8_t>();
    const auto parsed = tarn::json::parse(input.rest());
    if (!parsed)
        return 0;
    const Json::Value& document = *parsed;
    walk(document, 0);

    // Exactly the buffer each reader may fill: a write past it is a fault.
    const auto recovery = std::make_unique<char[]>(tarn::config::kRecoveryDataBytes);
    tarn::config::readRecoveryAnswer(kQuestions[pick % std::size(kQuestions)], document, recovery.get());
    tarn::config::recoveryVerdict(document);

    tarn::config::readPtzFlags(document);
    tarn::config::announcedFileSize(document);

    const auto lost = std::make_unique<tagTarn_LostConetLogInfoAll>();
    tarn::config::readLostLogSwitch(document);
    tarn::config::readLostLog(document, *lost);

    const auto page = std::make_unique<KOSTRA_LOG_PAGE>();
    quendo::sdk::fillLogPage(tarn::json::member(document, "items"), *page);
    return 0;
}
