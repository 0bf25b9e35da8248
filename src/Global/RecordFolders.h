#pragma once

// Names of the folders and files that local recordings are written to. A
// device name can come from the network, the cloud or an import, and becomes
// part of paths that are created and deleted, so it only ever reaches a path
// through cameraFolderName. Any thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <string>

namespace tarn::record {

// "Ch<channel + 1>_<name>", with every "/", "\" and control character of the
// name replaced by "_" and a name of only dots prefixed by "_", so that the
// result is one path component. Ordinary names are unchanged.
QString cameraFolderName(int channel, const QString& deviceName);

// `base` + "/" + cameraFolderName(...), with every "//" collapsed to "/".
QString cameraFolder(const QString& base, int channel, const QString& deviceName);

// The last path component of a caller's file name ("/" and "\" separate),
// with control characters replaced as above; empty for ".", ".." or a name
// that ends in a separator.
QString lastPathComponent(const QString& name);

// Where an ended recording lies: its folder and its file name joined.
QString joinPath(const QString& folder, const QString& fileName);

// The file name a new recording of `name` takes in `folder`: `name` or, when
// a file or another writer has it, the first free "<stem>-N<extension>"
// (platform/wholefile/FreeName.h), created empty there as the recording's
// claim. Empty when no file can be created there.
QString claimRecordName(const QString& folder, const QString& name);
// Gives up the claim of a recording that did not start: the file goes while
// it is still empty.
void dropRecordClaim(const QString& folder, const QString& name);
// The same rule for a new file of another kind (a snapshot, a conversion's
// target) at the local path `path`: the path claimed, empty when none of
// fewer than `maxBytes` bytes could be created.
QByteArray claimFreePath(const QByteArray& path, std::size_t maxBytes);
// Gives up such a claim whose writer wrote nothing.
void dropFreePath(const QByteArray& path);

// Starts a recording in the file claimed as `name` (empty: none could be)
// by `start`, which gets its local path; one that does not start gives the
// claim up. Whether it started.
bool startInClaim(
    const QString& folder, const QString& name, const std::function<bool(std::string& path)>& start);

// The key of a camera's manual-recording flag in the data store: "<device>:<channel>".
std::string manualRecordKey(long deviceId, int channel);

// "yyyyMMddhhmmsszzz", the time part of recording names.
QString recordTimeText(const QDateTime& time);

// The clock of recording, in local time: names, start and stop times, and
// the cuts of the record check. It is the library's wall clock (Global/Clock.h).
QDateTime recordNow();
// recordNow() in seconds since 1970.
unsigned long recordNowSeconds();

} // namespace tarn::record
