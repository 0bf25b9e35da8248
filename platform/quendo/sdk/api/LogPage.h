#pragma once

// A device's answer to a log search, as the page a caller receives.

#include "kostra.h"

#include <json/value.h>

namespace quendo::sdk {

// The members of a log time, in the order of KOSTRA_LOG_TIME's fields.
inline constexpr const char* kLogTimeFields[] = {"year", "month", "day", "wday", "hour", "minute", "second"};

// Fills `page` from the answer's "items" (null: none). False when they are no
// array or an item is no object: a reply of the wrong shape is refused whole.
// Items beyond the page's room are dropped.
bool fillLogPage(const Json::Value* items, KOSTRA_LOG_PAGE& page);

} // namespace quendo::sdk
