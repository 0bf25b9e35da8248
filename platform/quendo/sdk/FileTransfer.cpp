#include "FileTransfer.h"

#include "JsonRead.h"
#include "Session.h"
#include "kostra.h"

#include <algorithm>
#include <vector>

namespace quendo::sdk {

std::optional<LocalFile> openLocalFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return std::nullopt;
    FilePtr file(std::fopen(path, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < 0 || size > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return std::nullopt;
    return LocalFile{std::move(file), size};
}

int sendPieces(Session& session, LocalFile& file, const std::function<bool(std::int64_t)>& sent)
{
    std::vector<char> piece(kPieceBytes);
    std::int64_t offset = 0;
    while (offset < file.size) {
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(piece.size()), file.size - offset));
        if (std::fread(piece.data(), 1, wanted, file.file.get()) != wanted)
            return KOSTRA_ERR_FILE;
        Json::Value json(Json::objectValue);
        json["offset"] = static_cast<Json::Int64>(offset);
        if (const int result
            = session.request("file.data", std::move(json), std::string(piece.data(), wanted), kPieceWaitMs);
            result != KOSTRA_OK)
            return result;
        offset += static_cast<std::int64_t>(wanted);
        if (!sent(offset))
            return KOSTRA_ERR_NOT_LOGGED_IN;
    }
    return KOSTRA_OK;
}

int finishFile(Session& session)
{
    wire::Message reply;
    if (const int result
        = session.request("file.end", Json::Value(Json::objectValue), {}, kPieceWaitMs, &reply);
        result != KOSTRA_OK)
        return result;
    // Only a final code that says so makes the file taken: one that is
    // missing, not a number, negative or beyond an int is no answer at all.
    const std::optional<std::int32_t> code = tarn::json::intMember(reply.json, "code");
    if (!code || *code < 0)
        return KOSTRA_ERR_PROTOCOL;
    return *code;
}

int readPieces(
    Session& session, tarn::wholefile::WholeFile& out, std::int64_t size, int waitMs, std::int64_t& written)
{
    written = 0;
    while (written < size) {
        Json::Value json(Json::objectValue);
        json["offset"] = static_cast<Json::Int64>(written);
        json["length"] = static_cast<Json::Int64>(
            std::min<std::int64_t>(static_cast<std::int64_t>(kPieceBytes), size - written));
        wire::Message reply;
        if (const int result = session.request("file.read", std::move(json), {}, waitMs, &reply);
            result != KOSTRA_OK)
            return result;
        // A device that runs dry before the size it announced sent a cut
        // file, which must not pass for its export.
        if (reply.body.empty())
            return KOSTRA_ERR_PROTOCOL;
        const std::size_t keep = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(reply.body.size()), size - written));
        if (!out.write(reply.body.data(), keep))
            return KOSTRA_ERR_FILE;
        written += static_cast<std::int64_t>(keep);
    }
    return out.commit() ? KOSTRA_OK : KOSTRA_ERR_FILE;
}

} // namespace quendo::sdk
