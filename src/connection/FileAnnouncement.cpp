/*
 * Takes the file size out of a device's answer, looking at it only when the reply's result is 1; 0
 * counts as a size, unlike -1.
 */
#include "connection/FileAnnouncement.h"

#include "connection/ConfigSessionDevice.h"
#include "connection/JsonReply.h"

namespace tarn::config {

std::int64_t announcedFileSize(const Json::Value& answer)
{
    if (replyResult(answer) != 1)
        return -1;
    const Json::Value* operation = json::member(answer, kFileOperationName);
    const auto size = operation != nullptr ? json::int64Member(*operation, "FileSize") : std::nullopt;
    return size && *size >= 0 ? *size : -1;
}

} // namespace tarn::config
