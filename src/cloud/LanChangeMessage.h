#pragma once

// The network-change message and its answer.

#include "api/TarnLan.h"

#include <QByteArray>

#include <cstddef>
#include <optional>

// The header (id 1532, the channel bytes, the text's length) and the compact
// JSON text of the new settings in `record`. The password travels only as
// its 8-character hash.
QByteArray buildChangeMessage(int channel, const NetCommonRecord& record);

// The "Ret" of a change answer: a datagram of 21 to 150 bytes whose text is a
// JSON object with an integer "Ret". Nothing for any other datagram, among
// them the change message coming back and the devices' search answers.
std::optional<int> readChangeAnswer(const char* data, std::size_t size);
