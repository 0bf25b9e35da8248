#pragma once

// The file side of an AVI recording: chunks appended with their pad byte and
// index entry, the header rewritten in place, the index kept in memory up to
// a bound and spilled to the side file "<path>.idx" beyond it.
//
// Every chunk goes to the file in one write at its known position, so what a
// call reports is what the file holds: a chunk that could not be written
// whole is cut off again, and the next chunk takes its place.
//
// A target that cannot seek (a pipe) gets the file in one pass: the header
// as it stood before the first chunk, the chunks and the index. Its header
// is not brought up to date; a reader finds the index behind the chunks.

#include "AviHeader.h"

#include <sys/uio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarn::avi {

constexpr std::size_t kIndexEntriesInMemory = 30000;
constexpr std::size_t kMaxPathBytes = 1024 - 5; // the side index name, ".idx" and terminator, fits 1,024

// Whether a file whose chunks end at `end`, with `entries` index entries,
// can take a chunk of `dataBytes` and still be finished below 4 GiB, where
// every size and offset of the format fits its 32 bits.
bool fitsInFile(std::uint64_t end, std::uint64_t entries, std::uint64_t dataBytes);

class AviFile {
public:
    // Creates the file (replacing one of that name), writes the room of the
    // header and deletes a side index left by an earlier recording. Null,
    // with `error` set and no file left, when that fails or the path is too long.
    static std::unique_ptr<AviFile> create(const std::string& path, std::string& error);
    ~AviFile();
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    const std::string& path() const { return m_path; }
    // The end of the last whole chunk: what the file holds, its index not
    // yet written.
    std::uint64_t end() const { return m_end; }

    // Appends one chunk whose data are the pieces, and its index entry.
    // False, with `error` set and the file as it was, when it cannot be.
    bool appendChunk(const char (&id)[5], std::uint32_t flags, std::vector<iovec> pieces, std::string& error);

    // Writes the header of a file that is still growing: a complete RIFF
    // file of the chunks so far, without an index. Before the first chunk it
    // starts the file on a target that cannot seek.
    bool writeProvisionalHeader(const StreamCounts& counts, std::string& error);

    // Writes the index and then the final header. On failure the file is
    // left as a recording without index.
    bool finish(const StreamCounts& counts, std::string& error);

private:
    AviFile(std::string path, int fd);

    bool writeAt(std::uint64_t at, std::vector<iovec> pieces, std::string& error);
    bool writeInOnePass(std::uint64_t at, const std::vector<iovec>& pieces, std::string& error);
    bool spillIndex(std::string& error);
    bool writeIndex(std::string& error);
    bool copySideIndex(std::uint64_t& at, std::string& error);

    std::string m_path;
    std::string m_sideIndexPath;
    int m_fd;
    bool m_seekable;
    std::uint64_t m_passed = 0; // bytes written to a target that cannot seek
    bool m_passBroken = false;
    std::uint64_t m_end; // of the last whole chunk
    std::uint32_t m_moviOffset = kFirstChunkOffset;
    std::vector<IndexEntry> m_index;
    std::uint64_t m_spilledEntries = 0;
};

} // namespace tarn::avi
