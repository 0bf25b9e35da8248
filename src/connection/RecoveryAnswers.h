#pragma once

// The answers a device gives to password-recovery questions, read into the
// caller's data buffer. An answer of the wrong shape is a JSON error (-1);
// nothing here throws.

#include <json/value.h>

#include <cstddef>
#include <string_view>

namespace tarn::config {

// The texts of "GetRandomUser" and "GetDevInfo" take at most this many
// bytes with their terminator.
inline constexpr std::size_t kRecoveryTextBytes = 256;
inline constexpr std::size_t kMaxCodeChars = 2048;
// The most an answer writes into the data buffer: a code's size and its text.
inline constexpr std::size_t kRecoveryDataBytes = sizeof(std::int32_t) + kMaxCodeChars + 1;

// What the readers below give for an answer of the wrong shape or without an
// integer "Ret".
inline constexpr int kRecoveryAnswerUnreadable = -1;

// Whether `operation` is a question whose answer is read back.
bool isRecoveryQuestion(std::string_view operation);

// Reads the answer to question `operation` into `data` (kRecoveryDataBytes
// at least): the answer's "Ret", or -1 for an answer of the wrong shape or
// without an integer "Ret".
int readRecoveryAnswer(std::string_view operation, const Json::Value& answer, char* data);

// A check's verdict: the answer's "Ret", or -1 when it has no integer "Ret".
int recoveryVerdict(const Json::Value& answer);

} // namespace tarn::config
