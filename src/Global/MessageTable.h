#pragma once

// The rows of Global/LogicMessages.h as data: what the pump dispatches by and
// what the router's compile-time check reads.

#include "Global/InnerMsg.h"

#include <cstddef>
#include <iterator>
#include <string_view>

struct LogicMsgRow {
    LogicMsgId id;
    std::string_view name;
    LogicModuleId module;
    LogicMsgUse use;
    PumpNotice notice;
    PumpAnswer answer;
    std::string_view fields;
};

inline constexpr LogicMsgRow kLogicMsgRows[] = {
#define TARN_LOGIC_MSG_ROW(name, number, module, use, notice, answer, fields)                                \
    {LogicMsgId::name, #name, LogicModuleId::module, LogicMsgUse::use, PumpNotice::notice,                   \
        PumpAnswer::answer, fields},
    TARN_LOGIC_MESSAGES(TARN_LOGIC_MSG_ROW)
#undef TARN_LOGIC_MSG_ROW
};

namespace tarn::detail {

// The place of each row in kLogicMsgRows.
enum class LogicMsgRowIndex : size_t {
#define TARN_LOGIC_MSG_INDEX(name, ...) name,
    TARN_LOGIC_MESSAGES(TARN_LOGIC_MSG_INDEX)
#undef TARN_LOGIC_MSG_INDEX
};

} // namespace tarn::detail

// The row of an id, or null for a number that no row names. The pump looks
// up every message, so this is a switch rather than a walk of the rows.
constexpr const LogicMsgRow* findLogicMsgRow(LogicMsgId id)
{
    switch (id) {
#define TARN_LOGIC_MSG_CASE(name, ...)                                                                       \
    case LogicMsgId::name:                                                                                   \
        return &kLogicMsgRows[static_cast<size_t>(tarn::detail::LogicMsgRowIndex::name)];
        TARN_LOGIC_MESSAGES(TARN_LOGIC_MSG_CASE)
#undef TARN_LOGIC_MSG_CASE
    }
    return nullptr;
}

namespace tarn::detail {

constexpr bool messageNumbersAreUnique()
{
    constexpr size_t count = std::size(kLogicMsgRows);
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (kLogicMsgRows[i].id == kLogicMsgRows[j].id)
                return false;
        }
    }
    return true;
}

// A pump action of a row belongs to a way the id travels: a notice to a
// notification, an answer to a request.
constexpr bool pumpActionsFitTheKinds()
{
    for (const LogicMsgRow& row : kLogicMsgRows) {
        const auto use = static_cast<unsigned>(row.use);
        if (row.notice != PumpNotice::None && (use & static_cast<unsigned>(LogicMsgUse::Notification)) == 0)
            return false;
        if (row.answer != PumpAnswer::None && (use & static_cast<unsigned>(LogicMsgUse::Request)) == 0)
            return false;
    }
    return true;
}

constexpr bool everyRowIsFound()
{
    for (const LogicMsgRow& row : kLogicMsgRows) {
        if (findLogicMsgRow(row.id) != &row)
            return false;
    }
    return true;
}

} // namespace tarn::detail

static_assert(tarn::detail::messageNumbersAreUnique(), "two rows of the message table share a number");
static_assert(tarn::detail::everyRowIsFound(), "the lookup of a row finds another row");
static_assert(findLogicMsgRow(LogicMsgId{}) == nullptr);
static_assert(tarn::detail::pumpActionsFitTheKinds(), "a pump action does not fit how its id travels");
