#pragma once

#include <json/json.h>

namespace tarn::connection {

// How a multi-lens camera's picture is split for zooming: the zoom range and
// the step between its lenses. A camera that tells nothing keeps these.
struct SensorSplit {
    float min = 1.0F;
    float max = 8.0F;
    float div = 3.0F;
};

// Takes the zoom limit from the camera's "OPSensorGet" reply ("MaxTimes" of
// its first sensor; 8 when the reply succeeded without one). A failed or
// malformed reply changes nothing.
void readSensorZoom(const Json::Value& reply, SensorSplit& split);

// Takes the step from the camera's "OPSensorFLGet" reply: the second focal
// length over the first, to one decimal place, truncated. A first focal
// length of 0, or a failed or malformed reply, changes nothing.
void readSensorFocalLengths(const Json::Value& reply, SensorSplit& split);

} // namespace tarn::connection
