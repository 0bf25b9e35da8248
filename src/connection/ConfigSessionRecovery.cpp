// Password recovery: questions and checks a device answers without a login.
// What the recovery carries (answers, codes, passwords) is never logged.

#include "connection/DeviceConfigSession.h"
#include "connection/JsonReply.h"
#include "connection/RecoveryAnswers.h"
#include "kostra.h"

#include <cstring>
#include <memory>
#include <string_view>

using tarn::config::fieldText;

static_assert(CDeviceConfigSession::kRecoveryTextBytes == tarn::config::kRecoveryTextBytes);

namespace {

constexpr int kQuestionReplyBytes = 1 << 20;
constexpr int kCheckReplyBytes = 1024;
constexpr std::size_t kMaxParameterBytes = 64 * 1024;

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
        return tarn::config::kRecoveryAnswerUnreadable;
    if (!tarn::config::isRecoveryQuestion(target.operation))
        return result;
    if (record->data == nullptr)
        return -1;
    return tarn::config::readRecoveryAnswer(target.operation, *answer, record->data);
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
        return answer ? tarn::config::recoveryVerdict(*answer) : tarn::config::kRecoveryAnswerUnreadable;
    }
    return result;
}
