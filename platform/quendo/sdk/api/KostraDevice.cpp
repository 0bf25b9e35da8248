// Alarms, device settings, the device clock and device control.

#include "Bound.h"
#include "Texts.h"
#include "kostra.h"

#include <algorithm>

using quendo::sdk::bindSession;
using quendo::sdk::configResult;
using quendo::sdk::readDocument;
using quendo::sdk::validName;
using quendo::sdk::yesNo;

namespace {

constexpr unsigned long kMaxConfigBytes = 1u << 20;
constexpr std::size_t kIntellQueryBytes = 8;

Json::Value configAddress(unsigned long command, int channel)
{
    Json::Value json(Json::objectValue);
    json["command"] = static_cast<Json::UInt64>(command);
    json["channel"] = channel;
    return json;
}

// Copies a device's binary answer into the caller's buffer.
int copyBytes(const std::string& body, char* buffer, unsigned long size, unsigned long* returned)
{
    if (body.size() > size)
        return KOSTRA_ERR_BAD_ARGUMENT;
    std::copy(body.begin(), body.end(), buffer);
    if (returned)
        *returned = body.size();
    return KOSTRA_OK;
}

} // namespace

extern "C" {

KOSTRA_BOOL KOSTRA_SetupAlarmChan(int64_t login)
{
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    return yesNo(bound->subscribeAlarms());
}

KOSTRA_BOOL KOSTRA_CloseAlarmChan(int64_t login)
{
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    bound->unsubscribeAlarms();
    return yesNo(KOSTRA_OK);
}

int KOSTRA_GetDevConfig(int64_t login, unsigned long command, int channel, char* buffer, unsigned long size,
    unsigned long* returned, int waitMs)
{
    if (buffer == nullptr && size > 0)
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return configResult(quendo::sdk::lastError());
    quendo::wire::Message answer;
    int result = bound->request("config.get", configAddress(command, channel), {}, waitMs, &answer);
    if (result == KOSTRA_OK)
        result = copyBytes(answer.body, buffer, size, returned);
    return configResult(result);
}

int KOSTRA_SetDevConfig(
    int64_t login, unsigned long command, int channel, const char* buffer, unsigned long size, int waitMs)
{
    if ((buffer == nullptr && size > 0) || size > kMaxConfigBytes)
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return configResult(quendo::sdk::lastError());
    std::string body = size > 0 ? std::string(buffer, size) : std::string();
    return configResult(
        bound->request("config.set", configAddress(command, channel), std::move(body), waitMs));
}

int KOSTRA_GetDevConfig_JsonV2(int64_t login, const char* name, int command, int channel, char* reply,
    int size, int* returned, int waitMs)
{
    if (!validName(name))
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    Json::Value request(Json::objectValue);
    request["name"] = name;
    request["command"] = command;
    request["channel"] = channel;
    return readDocument(login, "json.get", std::move(request), {}, reply, size, returned, waitMs);
}

int KOSTRA_SetDevConfig_JsonV2(
    int64_t login, const char* name, int command, int channel, const char* text, int length, int waitMs)
{
    if (!validName(name) || text == nullptr || length <= 0
        || static_cast<unsigned long>(length) > kMaxConfigBytes)
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return configResult(quendo::sdk::lastError());
    Json::Value request(Json::objectValue);
    request["name"] = name;
    request["command"] = command;
    request["channel"] = channel;
    return configResult(bound->request("json.set", std::move(request), std::string(text, length), waitMs));
}

int KOSTRA_GetIntellInfo(
    int64_t login, const void* query, char* buffer, unsigned long size, unsigned long* returned, int waitMs)
{
    if (query == nullptr || (buffer == nullptr && size > 0))
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return configResult(quendo::sdk::lastError());
    quendo::wire::Message answer;
    int result = bound->request(
        "intell.get", {}, std::string(static_cast<const char*>(query), kIntellQueryBytes), waitMs, &answer);
    if (result == KOSTRA_OK)
        result = copyBytes(answer.body, buffer, size, returned);
    return configResult(result);
}

int KOSTRA_GetChannelAbility_Json(
    int64_t login, const char* name, int channel, char* reply, int size, int* returned, int waitMs)
{
    if (!validName(name))
        return configResult(KOSTRA_ERR_BAD_ARGUMENT);
    Json::Value request(Json::objectValue);
    request["name"] = name;
    request["channel"] = channel;
    return readDocument(login, "ability.get", std::move(request), {}, reply, size, returned, waitMs);
}

int KOSTRA_GetUpgradeVersionV2(
    int64_t login, int channel, int kind, char* buffer, int size, int* returned, int waitMs)
{
    Json::Value request(Json::objectValue);
    request["channel"] = channel;
    request["kind"] = kind;
    return readDocument(login, "version.get", std::move(request), {}, buffer, size, returned, waitMs);
}

KOSTRA_BOOL KOSTRA_SetSystemDateTime(int64_t login, const SDK_SYSTEM_TIME* time)
{
    if (time == nullptr || time->month < 1 || time->month > 12 || time->day < 1 || time->day > 31
        || time->hour < 0 || time->hour > 23 || time->minute < 0 || time->minute > 59 || time->second < 0
        || time->second > 60)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request["year"] = time->year;
    request["month"] = time->month;
    request["day"] = time->day;
    request["hour"] = time->hour;
    request["minute"] = time->minute;
    request["second"] = time->second;
    request["isdst"] = time->isdst;
    return yesNo(bound->request("time.set", std::move(request), {}, 0));
}

KOSTRA_BOOL KOSTRA_ControlDVR(int64_t login, int action, int waitMs)
{
    if (action != KOSTRA_CONTROL_REBOOT && action != KOSTRA_CONTROL_CLEAR_LOG)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request["action"] = action;
    return yesNo(bound->request("control", std::move(request), {}, waitMs));
}

} // extern "C"
