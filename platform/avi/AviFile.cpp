/*
 * Writes an AVI file chunk by chunk and closes it with an index. Chunks go to the end of the data
 * while their index entries collect in memory; a full batch moves to a side file, which is copied
 * back when the recording is finished. The header is rewritten in place once the sizes are known.
 * A target that cannot seek takes the same calls as one forward pass, so there the header has to
 * be written before the first chunk.
 */
#include "AviFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace tarn::avi {

namespace {

constexpr std::size_t kSideIndexCopyBlock = 51200;
constexpr std::uint64_t kMaxFileBytes = std::numeric_limits<std::uint32_t>::max();
const std::uint8_t kZeros[kTrailerBytes] = {};
const std::uint8_t kPad = 0;

std::string failure(const char* what)
{
    // An errno of 0 is reported as an I/O error, since "success" would mislead. Callers clear
    // errno beforehand so that no stale value shows up.
    return std::string(what) + ": " + std::generic_category().message(errno != 0 ? errno : EIO);
}

iovec piece(const void* data, std::size_t length) { return {const_cast<void*>(data), length}; }

std::size_t totalLength(const std::vector<iovec>& pieces)
{
    std::size_t n = 0;
    for (const auto& p : pieces)
        n += p.iov_len;
    return n;
}

// One pwritev per call; a short write (a full disk) is carried on from where
// it stopped until it fails.
bool writeAll(int fd, std::uint64_t at, std::vector<iovec> pieces)
{
    std::size_t first = 0;
    while (first < pieces.size()) {
        const ssize_t n = pwritev(
            fd, pieces.data() + first, static_cast<int>(pieces.size() - first), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied for the message.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        at += static_cast<std::uint64_t>(n);
        auto left = static_cast<std::size_t>(n);
        // Steps over the pieces that went out whole and trims the one that was cut. With pieces of
        // 8 and 100 bytes and 50 written, the first is done and the second continues 42 bytes in,
        // with 58 left.
        while (first < pieces.size() && left >= pieces[first].iov_len)
            left -= pieces[first++].iov_len;
        if (left > 0) {
            pieces[first].iov_base = static_cast<std::uint8_t*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    return true;
}

} // namespace

// Counts the padded chunk and the index as it would be with one more entry, so that a file that
// accepts a chunk still has room for its index. The 32-bit casts of sizes and offsets elsewhere
// rely on this limit.
bool fitsInFile(std::uint64_t end, std::uint64_t entries, std::uint64_t dataBytes)
{
    const std::uint64_t chunk = sizeof(ChunkHeader) + dataBytes + (dataBytes & 1);
    const std::uint64_t index = sizeof(ChunkHeader) + (entries + 1) * sizeof(IndexEntry) + kTrailerBytes;
    return end + chunk + index <= kMaxFileBytes;
}

std::unique_ptr<AviFile> AviFile::create(const std::string& path, std::string& error)
{
    if (path.size() > kMaxPathBytes) {
        error = "path too long";
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = failure("cannot create");
        return nullptr;
    }
    std::unique_ptr<AviFile> file(new AviFile(path, fd));
    const HeaderImage room{};
    // Zeros hold the header's place. A target that cannot seek gets none, because they could not
    // be replaced later.
    if (file->m_seekable && !file->writeAt(0, {piece(room.data(), room.size())}, error)) {
        // A recording that cannot start leaves no file behind (a full disk).
        ::unlink(path.c_str());
        return nullptr;
    }
    // A side index left by a recording that never finished belongs to another file.
    std::remove(file->m_sideIndexPath.c_str());
    return file;
}

AviFile::AviFile(std::string path, int fd)
    : m_path(std::move(path))
    , m_sideIndexPath(m_path + ".idx")
    , m_fd(fd)
    , m_seekable(::lseek(fd, 0, SEEK_CUR) >= 0)
    , m_end(kHeaderBytes)
{
    // The index is spilled at this size, so it does not grow past the reservation.
    m_index.reserve(kIndexEntriesInMemory);
}

AviFile::~AviFile()
{
    ::close(m_fd);
    std::remove(m_sideIndexPath.c_str());
}

bool AviFile::writeAt(std::uint64_t at, std::vector<iovec> pieces, std::string& error)
{
    if (!m_seekable)
        return writeInOnePass(at, pieces, error);
    errno = 0;
    if (writeAll(m_fd, at, std::move(pieces)))
        return true;
    error = failure("write failed");
    return false;
}

bool AviFile::writeInOnePass(std::uint64_t at, const std::vector<iovec>& pieces, std::string& error)
{
    if (m_passBroken) {
        error = "an earlier write failed";
        return false;
    }
    const std::size_t length = totalLength(pieces);
    // Lets the final header rewrite succeed on a pipe without sending anything. With 1000 bytes
    // passed, 100 bytes at 0 are dropped, 20 bytes at 990 are refused and a write at 1000 goes
    // out.
    if (at + length <= m_passed)
        return true; // what has gone cannot be rewritten
    if (at != m_passed) {
        error = "a target that cannot seek takes the file in one pass";
        return false;
    }
    for (const iovec& p : pieces) {
        const auto* data = static_cast<const std::uint8_t*>(p.iov_base);
        std::size_t left = p.iov_len;
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = failure("write failed");
                m_passBroken = true; // the file has a cut chunk that cannot be taken back
                return false;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
            m_passed += static_cast<std::uint64_t>(n);
        }
    }
    return true;
}

bool AviFile::appendChunk(
    const char (&id)[5], std::uint32_t flags, std::vector<iovec> pieces, std::string& error)
{
    const std::size_t length = totalLength(pieces);
    if (!fitsInFile(m_end, m_spilledEntries + m_index.size(), length)) {
        error = "the file reached its largest size";
        return false;
    }
    // Spilling comes before the chunk is written: if it fails, the file is untouched and the full
    // index stays in memory for another try.
    if (m_index.size() == kIndexEntriesInMemory && !spillIndex(error))
        return false;
    // The entry takes the offset before it advances, and the length without the pad byte. Five
    // data bytes are recorded as 5, while the file grows by 8 + 5 + 1 = 14.
    IndexEntry entry{{}, flags, m_moviOffset, static_cast<std::uint32_t>(length)};
    std::memcpy(entry.id.c, id, 4);
    const ChunkHeader header{entry.id, entry.length};
    pieces.insert(pieces.begin(), piece(&header, sizeof header));
    if (length % 2 != 0)
        pieces.push_back(piece(&kPad, 1)); // readers step over odd chunks by their pad byte
    const std::size_t total = totalLength(pieces);
    if (!writeAt(m_end, std::move(pieces), error)) {
        // Nothing of a chunk that is not whole may stay between whole ones.
        if (::ftruncate(m_fd, static_cast<off_t>(m_end)) != 0)
            error += ", and cutting it off failed";
        return false;
    }
    // Position and index change only after a whole write, so a failed chunk leaves both as they
    // were.
    m_end += total;
    m_moviOffset += static_cast<std::uint32_t>(total);
    m_index.push_back(entry);
    return true;
}

bool AviFile::spillIndex(std::string& error)
{
    const int fd = ::open(m_sideIndexPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = failure("cannot open the side index");
        return false;
    }
    const off_t before = ::lseek(fd, 0, SEEK_END);
    errno = 0;
    const bool ok = writeAll(
        fd, static_cast<std::uint64_t>(before), {piece(m_index.data(), m_index.size() * sizeof(IndexEntry))});
    // The message is built first, as ftruncate and close may change errno. Cutting back to
    // `before` keeps a later try from storing part of the batch twice.
    if (!ok) {
        error = failure("writing the side index failed");
        if (::ftruncate(fd, before) != 0)
            error += ", and cutting it off failed";
    }
    ::close(fd);
    if (!ok)
        return false;
    m_spilledEntries += m_index.size();
    m_index.clear();
    return true;
}

bool AviFile::writeProvisionalHeader(const StreamCounts& counts, std::string& error)
{
    const auto end = static_cast<std::uint32_t>(m_end);
    // Describes a file that ends after the last chunk, without an index. A RIFF size leaves out
    // its own 8-byte header, hence the subtraction.
    const HeaderImage image = headerImage(counts, end - sizeof(ChunkHeader), end);
    return writeAt(0, {piece(image.data(), image.size())}, error);
}

bool AviFile::finish(const StreamCounts& counts, std::string& error)
{
    if (!writeIndex(error)) {
        // A partial index is cut off and the header set back to the form without one, so the
        // chunks remain described. The second error is dropped to keep the first.
        if (::ftruncate(m_fd, static_cast<off_t>(m_end)) != 0)
            error += ", and cutting it off failed";
        std::string ignored;
        writeProvisionalHeader(counts, ignored);
        return false;
    }
    const auto indexBytes
        = static_cast<std::uint32_t>((m_spilledEntries + m_index.size()) * sizeof(IndexEntry));
    const auto end = static_cast<std::uint32_t>(m_end);
    // The index chunk's 8-byte header and the 8 bytes a RIFF size leaves out cancel each other.
    // With `end` at 10000 and three 16-byte entries, the size is 10048; the zeros after the index
    // are not counted.
    const HeaderImage image = headerImage(counts, indexBytes + end, end);
    return writeAt(0, {piece(image.data(), image.size())}, error);
}

bool AviFile::writeIndex(std::string& error)
{
    const auto indexBytes
        = static_cast<std::uint32_t>((m_spilledEntries + m_index.size()) * sizeof(IndexEntry));
    const ChunkHeader header{{{'i', 'd', 'x', '1'}}, indexBytes};
    std::uint64_t at = m_end;
    if (!writeAt(at, {piece(&header, sizeof header)}, error))
        return false;
    at += sizeof header;
    // Spilled entries are older than those in memory, so they go first and the index follows chunk
    // order. The copy moves `at` on to where the rest belongs.
    if (m_spilledEntries > 0 && !copySideIndex(at, error))
        return false;
    return writeAt(at,
        {piece(m_index.data(), m_index.size() * sizeof(IndexEntry)), piece(kZeros, sizeof kZeros)}, error);
}

bool AviFile::copySideIndex(std::uint64_t& at, std::string& error)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> side(
        std::fopen(m_sideIndexPath.c_str(), "rb"), std::fclose);
    if (!side) {
        error = failure("cannot read the side index");
        return false;
    }
    std::vector<std::uint8_t> block(kSideIndexCopyBlock);
    std::uint64_t copied = 0;
    const std::uint64_t expected = m_spilledEntries * sizeof(IndexEntry);
    while (copied < expected) {
        const std::size_t want
            = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), expected - copied));
        const std::size_t n = std::fread(block.data(), 1, want, side.get());
        // End of file and a read error both stop the loop here, and the comparison below turns
        // either into a failure.
        if (n == 0)
            break;
        if (!writeAt(at, {piece(block.data(), n)}, error))
            return false;
        at += n;
        copied += n;
    }
    if (copied != expected) {
        error = "the side index is short";
        return false;
    }
    return true;
}

} // namespace tarn::avi
