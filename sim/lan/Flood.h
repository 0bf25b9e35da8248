#pragma once

// Datagrams that no device sends: broken headers, texts that are no JSON,
// members of the wrong type, deep nesting, over-long texts and credentials
// that cannot be decrypted. A flood of them tests that a search survives a
// hostile LAN. Those that still describe a device carry a MAC starting with
// kFloodMacPrefix.

#include <string>
#include <vector>

namespace tarn::lansim {

inline constexpr const char* kFloodMacPrefix = "FE:ED:";

std::vector<std::string> malformedDatagrams();

} // namespace tarn::lansim
