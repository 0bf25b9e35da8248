#include "connection/RecoveryAnswers.h"

#include "connection/JsonReply.h"

#include <array>
#include <cstring>

namespace tarn::config {
namespace {

constexpr std::size_t kQuestionSlotBytes = 256;
constexpr std::size_t kQuestionSlots = 2;
constexpr std::size_t kCodeOffset = sizeof(std::int32_t);

// What the caller's data buffer receives of an answer; false when the
// answer has the wrong shape (a JSON error).
using Reader = bool (*)(const Json::Value& payload, char* data);

using tarn::json::member;

void writeInt(char* data, std::size_t index, std::int32_t value)
{
    std::memcpy(data + index * sizeof value, &value, sizeof value);
}

// A member read as an object: absent or null reads as empty; anything else
// that is no object is a JSON error.
bool objectOrAbsent(const Json::Value* value)
{
    return value == nullptr || value->isNull() || value->isObject();
}

// A text member: absent or null reads as empty; another type is an error.
bool readText(const Json::Value* value, std::string& text)
{
    if (value == nullptr || value->isNull())
        return true;
    auto read = tarn::json::toText(*value);
    if (!read)
        return false;
    text = std::move(*read);
    return true;
}

bool copyMember(const Json::Value* value, char* field, std::size_t size)
{
    std::string text;
    if (!readText(value, text))
        return false;
    copyText(field, size, text);
    return true;
}

bool readRandomUser(const Json::Value& payload, char* data)
{
    const Json::Value* info = member(payload, "Info");
    if (info != nullptr && info->isObject() && info->isMember("InfoUser"))
        info = member(*info, "InfoUser");
    return copyMember(info, data, kRecoveryTextBytes);
}

bool readDeviceInfo(const Json::Value& payload, char* data)
{
    return copyMember(member(payload, "SerialNo"), data, kRecoveryTextBytes);
}

bool readAbility(const Json::Value& payload, char* data)
{
    constexpr std::array kOffers{"Question", "VerifyQRCode", "SetResetUser"};
    for (std::size_t i = 0; i < kOffers.size(); ++i) {
        const Json::Value* offer = member(payload, kOffers[i]);
        const auto offered
            = offer == nullptr || offer->isNull() ? std::optional(false) : tarn::json::toFlag(*offer);
        if (!offered)
            return false;
        writeInt(data, i, *offered ? 1 : 0);
    }
    return true;
}

bool readQuestions(const Json::Value& payload, char* data)
{
    const Json::Value* questions = member(payload, "Question");
    if (questions == nullptr || questions->isNull())
        return true;
    if (!questions->isArray())
        return false;
    for (Json::ArrayIndex i = 0; i < kQuestionSlots; ++i) {
        const Json::Value* question = tarn::json::element(*questions, i);
        if (question != nullptr && !copyMember(question, data + i * kQuestionSlotBytes, kQuestionSlotBytes))
            return false;
    }
    return true;
}

template <const char* Member> bool readCode(const Json::Value& payload, char* data)
{
    const Json::Value* code = member(payload, Member);
    if (!objectOrAbsent(code))
        return false;
    const Json::Value* size = code != nullptr ? member(*code, "size") : nullptr;
    const auto bytes = size == nullptr || size->isNull() ? std::optional(0) : tarn::json::toInt(*size);
    std::string text;
    if (!bytes || !readText(code != nullptr ? member(*code, "code") : nullptr, text))
        return false;
    writeInt(data, 0, *bytes);
    copyText(data + kCodeOffset, kMaxCodeChars + 1, text);
    return true;
}

constexpr char kVerifyCode[] = "VerifyQRCode";
constexpr char kAppCode[] = "AppQRCode";
constexpr char kIosAppCode[] = "IOSAppQRCode";

struct Question {
    std::string_view operation;
    Reader read;
};

const Question kQuestions[] = {
    {"GetRandomUser", readRandomUser},
    {"GetDevInfo", readDeviceInfo},
    {"GetSafetyAbility", readAbility},
    {"GetSafetyQuestion", readQuestions},
    {"GetVerifyQRCode", readCode<kVerifyCode>},
    {"GetAppQRCode", readCode<kAppCode>},
    {"GetIOSAppQRCode", readCode<kIosAppCode>},
};

} // namespace

bool isRecoveryQuestion(std::string_view operation)
{
    for (const Question& question : kQuestions)
        if (question.operation == operation)
            return true;
    return false;
}

int recoveryVerdict(const Json::Value& answer)
{
    return json::intMember(answer, "Ret").value_or(kRecoveryAnswerUnreadable);
}

int readRecoveryAnswer(std::string_view operation, const Json::Value& answer, char* data)
{
    static const Json::Value kAbsent(Json::objectValue);
    for (const Question& question : kQuestions) {
        if (question.operation != operation)
            continue;
        const Json::Value* payload = json::member(answer, operation);
        if (!answer.isObject() || !objectOrAbsent(payload))
            return kRecoveryAnswerUnreadable;
        if (!question.read(payload != nullptr && payload->isObject() ? *payload : kAbsent, data))
            return kRecoveryAnswerUnreadable;
        return recoveryVerdict(answer);
    }
    return kRecoveryAnswerUnreadable;
}

} // namespace tarn::config
