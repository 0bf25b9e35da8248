#pragma once

// The answers of a recorder's lost-connection log: its switch
// ("LostConetLogEnable") and the log of its cameras ("GetIpcLog").

#include "api/TarnConfigRecords.h"

#include <json/value.h>

#include <optional>

namespace tarn::config {

// Whether the switch's answer says the log is on ("IpcLogEnable" not 0);
// nothing for an answer of the wrong shape.
std::optional<bool> readLostLogSwitch(const Json::Value& answer);

// Adds the cameras of a "GetIpcLog" answer to the record: each entry of
// "LostConetLogInfo" fills the channel "chnal" names and its times the next
// free slots. False for an answer of the wrong shape; the entries read before
// the fault stay in the record.
bool readLostLog(const Json::Value& answer, tagTarn_LostConetLogInfoAll& record);

} // namespace tarn::config
