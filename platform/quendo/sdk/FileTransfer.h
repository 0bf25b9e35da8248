#pragma once

// The exchanges of a file transfer on a login: the file's bytes in pieces
// ("file.data"), its end ("file.end"), and the pieces of a file the device
// prepared ("file.read").

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <WholeFile.h>

namespace quendo::sdk {

class Session;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A local file opened for reading, with its size.
struct LocalFile {
    FilePtr file;
    std::int64_t size = 0;
};

// Bytes a transfer carries per exchange.
inline constexpr std::size_t kPieceBytes = 64 * 1024;
// Wait for each exchange of a transfer.
inline constexpr int kPieceWaitMs = 10000;
// The largest file a transfer carries.
inline constexpr std::int64_t kMaxFileBytes = 256LL * 1024 * 1024;

// Nothing for a NULL path, a file that does not open or one beyond the limit.
std::optional<LocalFile> openLocalFile(const char* path);

// Sends the whole file; after each piece `sent(bytes so far)` runs, and the
// transfer stops when it returns false. 0 or a KOSTRA_ERR_* code.
int sendPieces(Session& session, LocalFile& file, const std::function<bool(std::int64_t)>& sent);

// Tells the device that the file is complete. 0 when it took the file, its
// reason (above 0) when it refused it, or a KOSTRA_ERR_* code
// (KOSTRA_ERR_PROTOCOL for a final code that is not a number from 0 up).
int finishFile(Session& session);

// Reads `size` bytes of the file the device prepared into `out` and commits
// it. 0 when all of them are on the disk under the final name; a device that
// has less gives KOSTRA_ERR_PROTOCOL, a failed write KOSTRA_ERR_FILE, and
// then the final name keeps what it held. `written` gets the bytes received.
int readPieces(
    Session& session, tarn::wholefile::WholeFile& out, std::int64_t size, int waitMs, std::int64_t& written);

} // namespace quendo::sdk
