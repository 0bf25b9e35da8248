#pragma once

// The car-shape detection document ("Detect.CarShapeDetection") of one
// channel and its block tagTarn_CarShapeDetect. No state; any thread.

#include "TarnConfigBlocks.h"

#include <json/json.h>

namespace tarn::config {

inline constexpr const char* kCarShapeDocumentName = "Detect.CarShapeDetection";

Json::Value carShapeDocument(const tagTarn_CarShapeDetect& block);

// Reads a document into `block`; false for a member of the wrong type (the
// fields read before it are kept). At most 32 PTZ links and 7 days of 6
// sections are taken, whatever the device lists.
bool readCarShapeDocument(const Json::Value& document, tagTarn_CarShapeDetect& block);

} // namespace tarn::config
