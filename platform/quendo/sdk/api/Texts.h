#pragma once

// Checks and copies of the texts that exported calls take and give back.

#include "Bound.h"
#include "kostra.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace quendo::sdk {

inline constexpr std::size_t kMaxNameBytes = 127;

// A document or operation name: present, not empty, within its bound.
inline bool validName(const char* name)
{
    return name != nullptr && *name != '\0' && ::strnlen(name, kMaxNameBytes + 1) <= kMaxNameBytes;
}

// Copies a device text into the caller's buffer with its terminating NUL.
inline int copyText(const std::string& text, char* reply, int size, int* returned)
{
    if (reply == nullptr || size <= 0 || text.size() + 1 > static_cast<std::size_t>(size))
        return KOSTRA_ERR_BAD_ARGUMENT;
    std::memcpy(reply, text.data(), text.size());
    reply[text.size()] = '\0';
    if (returned)
        *returned = static_cast<int>(text.size());
    return KOSTRA_OK;
}

// Asks the device for a document and copies its text into `reply`; the
// result of a configuration call (1 or a negative code).
inline int readDocument(std::int64_t login, const char* operation, Json::Value request, std::string body,
    char* reply, int size, int* returned, int waitMs)
{
    if (reply == nullptr || size <= 0)
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return configResult(lastError());
    wire::Message answer;
    int result = bound->request(operation, std::move(request), std::move(body), waitMs, &answer);
    if (result == KOSTRA_OK)
        result = copyText(answer.body, reply, size, returned);
    return configResult(result);
}

} // namespace quendo::sdk
