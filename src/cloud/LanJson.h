#pragma once

// JSON members of the LAN protocol (lanParseObject reads the text). Any host
// on the LAN can send anything, so a member of an unexpected type reads as
// missing, and nothing here throws.

#include "LanJsonObject.h"

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

// A JSON member and the record field it fills or is written from.
template <typename Record, typename Field> struct LanMember {
    const char* name;
    Field Record::*field;
};

// Members of `object` by type; a missing member or one of another type gives
// nothing (or the empty text, 0, false below).
std::optional<int> lanInt(const Json::Value& object, const char* name);
std::string lanText(const Json::Value& object, const char* name);
int lanIntOrZero(const Json::Value& object, const char* name);
// true or a non-zero integer
bool lanBool(const Json::Value& object, const char* name);

// One line, members in ascending key order, a final line feed.
std::string writeLanObject(const Json::Value& object);

// The JSON text of a message: from the end of the header to the end of the
// datagram or to a zero byte before it. Empty for a datagram without text.
std::string_view lanMessageText(const char* data, std::size_t size);
