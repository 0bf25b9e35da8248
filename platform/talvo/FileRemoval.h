#pragma once

#include <string>

namespace talvo {

// Removes a file the player wrote and gave up on. Only a regular file is
// removed: a name may point at a device or a pipe that is no file of ours.
void removeWrittenFile(const std::string& path);

} // namespace talvo
