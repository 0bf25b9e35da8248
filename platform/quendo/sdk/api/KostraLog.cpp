// The device log.

#include "Bound.h"
#include "JsonRead.h"
#include "LogPage.h"
#include "kostra.h"

#include <cstring>
#include <iterator>

using quendo::sdk::bindSession;
using quendo::sdk::kLogTimeFields;
using quendo::sdk::yesNo;

namespace {

static_assert(sizeof(KOSTRA_LOG_QUERY) == 72);
static_assert(sizeof(KOSTRA_LOG_ITEM) == 160);
static_assert(sizeof(KOSTRA_LOG_PAGE) == 20484);

Json::Value timeJson(const KOSTRA_LOG_TIME& time)
{
    const int32_t values[]
        = {time.year, time.month, time.day, time.wday, time.hour, time.minute, time.second};
    Json::Value json(Json::objectValue);
    for (std::size_t i = 0; i < std::size(kLogTimeFields); ++i)
        json[kLogTimeFields[i]] = values[i];
    return json;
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
    if (!quendo::sdk::fillLogPage(tarn::json::member(answer.json, "items"), page))
        return yesNo(KOSTRA_ERR_PROTOCOL);
    std::memcpy(buffer, &page, sizeof page);
    if (returned)
        *returned = sizeof page.nCount + static_cast<unsigned long>(page.nCount) * sizeof(KOSTRA_LOG_ITEM);
    return yesNo(KOSTRA_OK);
}

} // extern "C"
