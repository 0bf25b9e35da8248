#pragma once

// The rows of Global/LogicMessages.h as data: what the pump dispatches by and
// what the router's compile-time check reads.

#include "Global/InnerMsg.h"

#include <cstddef>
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

// The row of an id, or null for a number that no row names.
constexpr const LogicMsgRow* findLogicMsgRow(LogicMsgId id)
{
    for (const LogicMsgRow& row : kLogicMsgRows) {
        if (row.id == id)
            return &row;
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

} // namespace tarn::detail

static_assert(tarn::detail::messageNumbersAreUnique(), "two rows of the message table share a number");
static_assert(tarn::detail::pumpActionsFitTheKinds(), "a pump action does not fit how its id travels");
