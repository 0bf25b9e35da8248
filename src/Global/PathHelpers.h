#pragma once

#include <QString>

#include <string>

// Small text and path splitters shared by several components. Any thread.

// Copies the local 8-bit form of `text` into `destination` of `size` bytes,
// always terminated. A text of `size` bytes or more is cut to size - 1 bytes
// and size - 1 is returned; otherwise the whole text is copied and its length
// in characters returned. A size below 1 or a null destination writes
// nothing and returns 0.
int StrCopy(const QString& text, char* destination, int size);

// Splits "left:right" at its first ":". -1 when the text is empty or starts
// with ":" or has none (outputs untouched); otherwise 0, and `right` keeps
// any further colons.
int ParaseQString(const QString& text, QString& left, QString& right);

// ".." followed by `path` with every occurrence of the absolute path of the
// application folder's parent removed.
QString GetRelative(const QString& path);

// The drive part of a recorded file's path: the text before the first "/"
// found from the second character on ("/Volumes/Disk/x" gives "/Volumes");
// empty when there is none.
QString GerDriverPath(const QString& path);

// `dir` = `path` up to and including its last "/", `file` = the rest; without
// a "/" the folder is empty and the file is the whole path.
void ParaseFileToDirFile(const QString& path, QString& dir, QString& file);

// Makes every folder of `path` exist ("/" and "\" both separate; the last
// part counts as a folder too). True when all of them exist afterwards.
// Paths of any length are handled.
bool CreatDir(const std::string& path);
