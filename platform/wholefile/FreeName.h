#pragma once

// The one rule for the name of a new file (a recording, a download, a
// conversion, a snapshot, a picture): it never is a file another writer has.
//
// A name is taken while a file of that name, or its part file "<name>.part"
// (a download that runs), is on the disk. A taken name moves to the first
// free "<stem>-2<extension>", "<stem>-3<extension>", ..., the extension being
// the last dot of the file name and what follows it (none without a dot).
//
// A claim creates the file, or its part file, empty and with O_EXCL: two
// threads or processes never claim one name, and a name claimed stays taken
// on the disk until its writer fills it, lands it or drops the claim. Threads:
// any; nothing is kept in memory.

#include <cstddef>
#include <string>

namespace tarn::wholefile {

enum class Claim {
    File,     // the file itself, which its writer then fills in place
    PartFile, // "<name>.part", which its writer moves to the name once whole
};

// `path` with the suffix of try `n` (1: `path` itself, 2: "<stem>-2<extension>").
std::string suffixedName(const std::string& path, int n);

// Claims `path` or, when taken, its first free suffixed name; the name claimed,
// empty when none could be created (a folder missing or not writable, or no
// free name shorter than `maxBytes` bytes, for a name kept in a fixed field).
std::string claimFreeName(const std::string& path, Claim claim, std::size_t maxBytes = 4096);

// Gives up a claim whose writer wrote nothing: removes the claimed file (or
// part file) when it is still empty; a file with data stays.
void dropClaim(const std::string& name, Claim claim);

// Moves the whole file `from` to `name` or, when another writer has put a
// file there since, to the first free name after it: never over a file.
// The name used; empty on failure, `from` then left as it is.
std::string landUnderFreeName(const std::string& from, const std::string& name);

} // namespace tarn::wholefile
