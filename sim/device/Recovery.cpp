/*
 * Plays the device's side of a password recovery through two entry points. recoveryGet() answers
 * queries by way of question(), which also issues the challenge for a verification code;
 * recoverySet() parses the nested data and hands it to step(). A change takes two requests in
 * order: a right answer or code, which RecoveryState notes as a grant, and then SetNewPassword,
 * which spends that grant. The verdict goes into the answer's Ret and into a recovery event.
 */
#include "Recovery.h"

#include "Operations.h"
#include "Simulator.h"
#include "kostra.h"
#include "wire/Auth.h"

#include <array>
#include <string_view>

namespace tarn::devsim {
namespace {

using quendo::wire::textMember;

// The device's verdicts in the "Ret" of a recovery answer.
enum RecoveryRet : int {
    kTaken = 100,
    kWrong = 103,       // a wrong answer or code
    kLocked = 105,      // too many wrong tries: the device checks nothing more
    kNotVerified = 106, // a new password without a right answer or code first
    kBadPassword = 107, // an empty or overlong new password
    kUnknownOperation = 108,
};

constexpr std::size_t kCodeDigits = 8;
constexpr std::size_t kChallengeBytes = 8;
constexpr std::size_t kRandomUserBytes = 6;
constexpr std::size_t kMaxPasswordBytes = 63;
constexpr std::size_t kMaxAnswerBytes = 128;
constexpr std::size_t kMaxNameBytes = 32;
constexpr std::size_t kMaxDataBytes = 64 * 1024;

struct SafetyQuestion {
    const char* question;
    const char* answer;
};
// The simulated device's safety questions and the answers set on it.
constexpr std::array<SafetyQuestion, 2> kQuestions{{
    {"Name of your first school?", "tarn"},
    {"Name of your first pet?", "sim"},
}};

// Builds {"Name": operation, "Ret": ret, operation: payload}. An answer with nothing to report
// carries an empty object under the operation's name.
Json::Value document(
    const std::string& operation, int ret, Json::Value payload = Json::Value(Json::objectValue))
{
    Json::Value answer(Json::objectValue);
    answer["Name"] = operation;
    answer["Ret"] = ret;
    answer[operation] = std::move(payload);
    return answer;
}

Json::Value qrCode(const char* member, const std::string& code)
{
    Json::Value object(Json::objectValue);
    object["size"] = static_cast<Json::UInt64>(code.size());
    object["code"] = code;
    Json::Value payload(Json::objectValue);
    payload[member] = object;
    return payload;
}

Json::Value question(Device& device, const std::string& operation)
{
    const Identity& id = device.identity();
    if (operation == "GetSafetyAbility") {
        Json::Value payload(Json::objectValue);
        payload["Question"] = true;
        payload["VerifyQRCode"] = true;
        payload["SetResetUser"] = false;
        return document(operation, kTaken, payload);
    }
    if (operation == "GetSafetyQuestion") {
        Json::Value payload(Json::objectValue);
        // Questions go out in table order, and rightAnswers() expects the answers by the same
        // index.
        for (const auto& entry : kQuestions)
            payload["Question"].append(entry.question);
        return document(operation, kTaken, payload);
    }
    // Each request replaces the challenge, so a code worked out from an earlier QR code no longer
    // matches.
    if (operation == "GetVerifyQRCode")
        return document(operation, kTaken,
            qrCode("VerifyQRCode", "TARNRECOVER:" + id.serial + ":" + device.recovery().newChallenge()));
    if (operation == "GetAppQRCode")
        return document(operation, kTaken, qrCode("AppQRCode", "TARNAPP:" + id.serial));
    if (operation == "GetIOSAppQRCode")
        return document(operation, kTaken, qrCode("IOSAppQRCode", "TARNAPP:" + id.serial));
    if (operation == "GetRandomUser") {
        Json::Value payload(Json::objectValue);
        payload["Info"]["InfoUser"] = quendo::wire::toHex(quendo::wire::randomBytes(kRandomUserBytes));
        return document(operation, kTaken, payload);
    }
    if (operation == "GetDevInfo") {
        Json::Value payload(Json::objectValue);
        payload["SerialNo"] = id.serial;
        return document(operation, kTaken, payload);
    }
    return document(operation, kUnknownOperation);
}

bool rightAnswers(const Json::Value& data)
{
    const Json::Value& answers = data["Answer"];
    if (!answers.isArray() || answers.size() != kQuestions.size())
        return false;
    bool right = true;
    for (Json::ArrayIndex i = 0; i < kQuestions.size(); ++i) {
        // An answer that is no string counts as empty, and a longer one is cut to 128 bytes before
        // the comparison.
        const std::string given
            = answers[i].isString() ? answers[i].asString().substr(0, kMaxAnswerBytes) : "";
        // The comparison stands before "&& right" so that it runs for each answer even after a
        // wrong one; the time taken then doesn't tell which answer failed.
        right = quendo::wire::equalInConstantTime(given, kQuestions[i].answer) && right;
    }
    return right;
}

int check(Device& device, bool right)
{
    RecoveryState& recovery = device.recovery();
    // Tested before the outcome is recorded, so a locked device refuses a right answer too and its
    // count stays. The fifth wrong try in a row is still answered with kWrong; the sixth try gets
    // kLocked.
    if (recovery.locked())
        return kLocked;
    return recovery.check(right) ? kTaken : kWrong;
}

int step(Device& device, const std::string& operation, const Json::Value& data)
{
    if (operation == "CheckSafetyAnswer")
        return check(device, rightAnswers(data));
    if (operation == "CheckVerifyCode") {
        const std::string& challenge = device.recovery().challenge();
        const std::string code = textMember(data, "VerifyCode", kCodeDigits + 1);
        // An empty challenge means that no code was asked for or that the last one was used up; a
        // try then counts as wrong. The comparison is finished before check() can clear the
        // challenge it refers to.
        return check(device,
            !challenge.empty()
                && quendo::wire::equalInConstantTime(
                    code, verifyCodeOf(device.identity().serial, challenge)));
    }
    if (operation == "SetNewPassword") {
        const Json::Value& password = data["NewPassword"];
        // The password is looked at before the grant is taken, so an empty one or one of 64 bytes
        // can be corrected without a new check.
        if (!password.isString() || password.asString().empty()
            || password.asString().size() > kMaxPasswordBytes)
            return kBadPassword;
        if (!device.recovery().takeGrant())
            return kNotVerified;
        device.setPasswordKey(quendo::wire::passwordKey(password.asString()));
        device.log().add("ModifyPassword", device.identity().user, device.identity().user, device.now());
        return kTaken;
    }
    return kUnknownOperation;
}

// The event leaves out the answers, codes and passwords that were given.
void emitRecovery(Device& device, const std::string& operation, int ret)
{
    Json::Value event(Json::objectValue);
    event["event"] = "recovery";
    event["device"] = device.index();
    event["operation"] = operation;
    event["ret"] = ret;
    device.simulator().emit(event);
}

} // namespace

const std::string& RecoveryState::newChallenge()
{
    m_challenge = quendo::wire::toHex(quendo::wire::randomBytes(kChallengeBytes));
    return m_challenge;
}

bool RecoveryState::check(bool right)
{
    // A right check clears the count: four wrong, one right and four wrong again don't lock. A
    // wrong check also withdraws a grant not yet used.
    m_wrongTries = right ? 0 : m_wrongTries + 1;
    m_granted = right;
    m_grantedAt = Clock::now();
    // A code answers once.
    if (right)
        m_challenge.clear();
    return right;
}

bool RecoveryState::takeGrant()
{
    // The steady clock keeps the five minutes unaffected by changes of the wall clock. The grant
    // is cleared whether or not it was still fresh, so a second SetNewPassword needs a new check.
    const bool fresh = m_granted && Clock::now() - m_grantedAt <= kGrantLife;
    m_granted = false;
    return fresh;
}

std::string verifyCodeOf(const std::string& serial, const std::string& challenge)
{
    return quendo::wire::toHex(quendo::wire::passwordKey(serial + ":" + challenge)).substr(0, kCodeDigits);
}

void recoveryGet(Device& device, Peer&, const OperationMessage& request, Reply& reply)
{
    const std::string operation = textMember(request.json, "operation", kMaxNameBytes);
    const Json::Value answer = question(device, operation);
    reply.body = quendo::wire::writeJson(answer);
    emitRecovery(device, operation, answer["Ret"].asInt());
}

void recoverySet(Device& device, Peer&, const OperationMessage& request, Reply& reply)
{
    const std::string operation = textMember(request.json, "operation", kMaxNameBytes);
    // The data member is JSON text inside a string, so it is parsed a second time. If that fails,
    // the reply gets an error code instead of a recovery document, and no event is emitted.
    const std::string text = textMember(request.json, "data", kMaxDataBytes);
    Json::Value data;
    if (!quendo::wire::parseJsonObject(text.data(), text.data() + text.size(), data)) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    const int ret = step(device, operation, data);
    reply.body = quendo::wire::writeJson(document(operation, ret));
    emitRecovery(device, operation, ret);
}

} // namespace tarn::devsim
