// The device log.

#include "Bound.h"
#include "kostra.h"

#include <algorithm>
#include <cstring>
#include <limits>

using quendo::sdk::bindSession;
using quendo::sdk::yesNo;
using quendo::wire::intMember;
using quendo::wire::textMember;

namespace {

static_assert(sizeof(KOSTRA_LOG_QUERY) == 72);
static_assert(sizeof(KOSTRA_LOG_ITEM) == 160);
static_assert(sizeof(KOSTRA_LOG_PAGE) == 20484);

constexpr const char* kTimeFields[] = {"year", "month", "day", "wday", "hour", "minute", "second"};

Json::Value timeJson(const KOSTRA_LOG_TIME& time)
{
    const int32_t values[]
        = {time.year, time.month, time.day, time.wday, time.hour, time.minute, time.second};
    Json::Value json(Json::objectValue);
    for (std::size_t i = 0; i < std::size(kTimeFields); ++i)
        json[kTimeFields[i]] = values[i];
    return json;
}

int32_t field32(const Json::Value& object, const char* key)
{
    return static_cast<int32_t>(std::clamp<std::int64_t>(
        intMember(object, key), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

KOSTRA_LOG_TIME timeOf(const Json::Value& json)
{
    KOSTRA_LOG_TIME time{};
    int32_t* values[]
        = {&time.year, &time.month, &time.day, &time.wday, &time.hour, &time.minute, &time.second};
    for (std::size_t i = 0; i < std::size(kTimeFields); ++i)
        *values[i] = field32(json, kTimeFields[i]);
    return time;
}

// A device text into a record field: at most its size minus one bytes, terminated.
template <std::size_t N> void copyField(char (&field)[N], const Json::Value& object, const char* key)
{
    const std::string text = textMember(object, key, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

void fillPage(const Json::Value& items, KOSTRA_LOG_PAGE& page)
{
    page.nCount = 0;
    if (!items.isArray())
        return;
    for (const Json::Value& item : items) {
        if (page.nCount == KOSTRA_LOG_PAGE_ITEMS)
            break;
        KOSTRA_LOG_ITEM& out = page.items[page.nCount++];
        copyField(out.sType, item, "type");
        copyField(out.sUser, item, "user");
        copyField(out.sData, item, "data");
        out.time = timeOf(item["time"]);
        out.nPosition = field32(item, "position");
    }
}

} // namespace

extern "C" {

KOSTRA_BOOL KOSTRA_FindDVRLog(int64_t login, const KOSTRA_LOG_QUERY* condition, char* buffer,
    unsigned long size, int waitMs, unsigned long* returned)
{
    if (condition == nullptr || buffer == nullptr || size < sizeof(KOSTRA_LOG_PAGE))
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request["type"] = condition->nType;
    request["position"] = condition->nPosition;
    request["start"] = timeJson(condition->start);
    request["end"] = timeJson(condition->end);
    request["max"] = KOSTRA_LOG_PAGE_ITEMS;
    quendo::wire::Message answer;
    const int result = bound->request("log.find", std::move(request), {}, waitMs, &answer);
    if (result != KOSTRA_OK)
        return yesNo(result);
    KOSTRA_LOG_PAGE page{};
    fillPage(answer.json["items"], page);
    std::memcpy(buffer, &page, sizeof page);
    if (returned)
        *returned = sizeof page.nCount + static_cast<unsigned long>(page.nCount) * sizeof(KOSTRA_LOG_ITEM);
    return yesNo(KOSTRA_OK);
}

} // extern "C"
