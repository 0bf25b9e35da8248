#pragma once

// The JPEG that the device keeps as each of its stored pictures: a small
// gradient, encoded once. Empty when no JPEG encoder is at hand.

#include <string>

namespace tarn::devsim {

const std::string& storedJpeg();

} // namespace tarn::devsim
