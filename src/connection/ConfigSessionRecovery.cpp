// Password recovery: questions and checks a device answers without a login.
// What the recovery carries (answers, codes, passwords) is never logged.

#include "connection/DeviceConfigSession.h"
#include "connection/JsonReply.h"
#include "kostra.h"

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

using tarn::config::copyText;
using tarn::config::fieldText;

namespace {

constexpr int kQuestionReplyBytes = 1 << 20;
constexpr int kCheckReplyBytes = 1024;
constexpr std::size_t kQuestionSlotBytes = 256;
constexpr std::size_t kQuestionSlots = 2;
constexpr std::size_t kMaxCodeChars = 2048;
constexpr std::size_t kCodeOffset = sizeof(std::int32_t);
constexpr std::size_t kMaxParameterBytes = 64 * 1024;
constexpr int kJsonError = -1;

// What the caller's data buffer receives of an answer.
using Reader = void (*)(const Json::Value& payload, char* data);

void writeInt(char* data, std::size_t index, std::int32_t value)
{
    std::memcpy(data + index * sizeof value, &value, sizeof value);
}

std::string textOf(const Json::Value& value) { return value.isString() ? value.asString() : std::string(); }

void readRandomUser(const Json::Value& payload, char* data)
{
    const Json::Value& info = payload["Info"];
    const Json::Value& text = info.isObject() && info.isMember("InfoUser") ? info["InfoUser"] : info;
    copyText(data, CDeviceConfigSession::kRecoveryTextBytes, textOf(text));
}

void readDeviceInfo(const Json::Value& payload, char* data)
{
    copyText(data, CDeviceConfigSession::kRecoveryTextBytes, textOf(payload["SerialNo"]));
}

void readAbility(const Json::Value& payload, char* data)
{
    constexpr std::array kOffers{"Question", "VerifyQRCode", "SetResetUser"};
    for (std::size_t i = 0; i < kOffers.size(); ++i) {
        const Json::Value& offer = payload[kOffers[i]];
        writeInt(data, i, offer.isBool() ? offer.asBool() : offer.isInt() && offer.asInt() != 0);
    }
}

void readQuestions(const Json::Value& payload, char* data)
{
    const Json::Value& questions = payload["Question"];
    for (Json::ArrayIndex i = 0; questions.isArray() && i < kQuestionSlots && i < questions.size(); ++i)
        copyText(data + i * kQuestionSlotBytes, kQuestionSlotBytes, textOf(questions[i]));
}

template <const char* Member> void readCode(const Json::Value& payload, char* data)
{
    const Json::Value& code = payload[Member];
    writeInt(data, 0, code["size"].isInt() ? code["size"].asInt() : 0);
    copyText(data + kCodeOffset, kMaxCodeChars + 1, textOf(code["code"]));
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

// The checks whose result is the device's verdict.
constexpr std::string_view kChecks[]
    = {"CheckSafetyAnswer", "SetNewPassword", "CheckVerifyCode", "ChangeRandomUser"};

struct Target {
    std::string address;
    std::string operation;
    int port = 0;
    int mode = KOSTRA_RECOVERY_ADDRESS;
};

Target targetOf(const tagTarn_RestorePwdInfo& record)
{
    Target target;
    target.address = std::string(fieldText(record.address, sizeof record.address));
    target.operation = std::string(fieldText(record.operation, sizeof record.operation));
    target.port = record.port;
    // A cloud serial holds no dot.
    target.mode
        = target.address.find('.') == std::string::npos ? KOSTRA_RECOVERY_CLOUD : KOSTRA_RECOVERY_ADDRESS;
    return target;
}

// The parsed answer of a reply buffer; nothing when it does not parse.
std::optional<Json::Value> answerOf(const char* reply, std::size_t capacity)
{
    const auto text = tarn::config::replyText(reply, capacity);
    auto parsed = text ? tarn::config::parseJson(*text) : std::nullopt;
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return parsed;
}

int verdictOf(const Json::Value& answer)
{
    const Json::Value& ret = answer["Ret"];
    return ret.isInt() ? ret.asInt() : kJsonError;
}

} // namespace

int CDeviceConfigSession::GetRestorePwdInfo(tagTarn_RestorePwdInfo* record)
{
    if (record == nullptr)
        return -1;
    const Target target = targetOf(*record);
    auto reply = std::make_unique<char[]>(kQuestionReplyBytes);
    int length = 0;
    const int result = KOSTRA_GetRestorePwdInfo(target.address.c_str(), target.port, target.operation.c_str(),
        reply.get(), kQuestionReplyBytes, &length, target.mode);
    if (result < 1 || record->readReply == 0)
        return result;
    const auto answer = answerOf(reply.get(), kQuestionReplyBytes);
    if (!answer)
        return kJsonError;
    for (const Question& question : kQuestions) {
        if (question.operation != target.operation)
            continue;
        if (record->data == nullptr)
            return -1;
        question.read((*answer)[target.operation], record->data);
        return verdictOf(*answer);
    }
    return result;
}

int CDeviceConfigSession::SetRestorePwdInfo(tagTarn_RestorePwdInfo* record)
{
    if (record == nullptr || record->data == nullptr
        || ::strnlen(record->data, kMaxParameterBytes) >= kMaxParameterBytes)
        return -1;
    const Target target = targetOf(*record);
    char reply[kCheckReplyBytes] = {};
    int length = 0;
    const int result = KOSTRA_SetRestorePwdInfo(target.address.c_str(), target.port, target.operation.c_str(),
        record->data, reply, sizeof reply, &length, target.mode);
    if (result < 1 || record->readReply == 0)
        return result;
    for (const std::string_view check : kChecks) {
        if (check != target.operation)
            continue;
        const auto answer = answerOf(reply, sizeof reply);
        return answer ? verdictOf(*answer) : kJsonError;
    }
    return result;
}
