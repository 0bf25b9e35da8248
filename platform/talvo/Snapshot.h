#pragma once

#include <string>

namespace talvo {

struct Picture;

// Writes a picture as JPEG when the name ends in ".jpg" or ".jpeg" (any
// case), else as BMP. False when it cannot be encoded or written; no file is
// left then.
bool writeSnapshot(const Picture& picture, const std::string& path);

} // namespace talvo
