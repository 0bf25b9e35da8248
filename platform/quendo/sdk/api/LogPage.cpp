#include "LogPage.h"

#include "JsonRead.h"
#include "wire/Frame.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace quendo::sdk {
namespace {

using quendo::wire::intMember;
using quendo::wire::textMember;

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
    for (std::size_t i = 0; i < std::size(kLogTimeFields); ++i)
        *values[i] = field32(json, kLogTimeFields[i]);
    return time;
}

// A device text into a record field: at most its size minus one bytes, terminated.
template <std::size_t N> void copyField(char (&field)[N], const Json::Value& object, const char* key)
{
    const std::string text = textMember(object, key, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

} // namespace

bool fillLogPage(const Json::Value* items, KOSTRA_LOG_PAGE& page)
{
    page.nCount = 0;
    if (items == nullptr)
        return true;
    if (!items->isArray())
        return false;
    for (const Json::Value& item : *items) {
        if (!item.isObject())
            return false;
        if (page.nCount == KOSTRA_LOG_PAGE_ITEMS)
            continue;
        KOSTRA_LOG_ITEM& out = page.items[page.nCount++];
        copyField(out.sType, item, "type");
        copyField(out.sUser, item, "user");
        copyField(out.sData, item, "data");
        const Json::Value* time = tarn::json::objectMember(item, "time");
        out.time = timeOf(time != nullptr ? *time : Json::Value::nullSingleton());
        out.nPosition = field32(item, "position");
    }
    return true;
}

} // namespace quendo::sdk
