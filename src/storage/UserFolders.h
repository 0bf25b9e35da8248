#pragma once

#include <QString>

namespace tarn::storage {

// A local user's name is also the name of that user's data folder under
// "<application folder>/data/users", next to the user database. A name is
// usable only when it is one path component that names neither the folder
// itself, its parent, nor one of the user database's own files. The data
// store checks every name at add, rename and login.
bool isUserFolderName(const QString& name);

// Creates the folder with its missing parents; the folder itself gets 0700.
bool createUserFolder(const QString& path);

// Deletes the folder and everything in it. Symbolic links are deleted as
// links and never followed, so nothing outside the folder is touched.
// Entries that cannot be deleted stay (and with them the folder); returns
// whether the folder is gone.
bool removeUserFolder(const QString& path);

// Moves a user's data folder when the user is renamed. The caller closes the
// user's stores first and reopens them afterwards. The recording index in
// the moved folder is rewritten so that its absolute paths below the old
// folder point below the new one. False, with nothing changed, when the
// target exists or the folder cannot be moved.
bool moveUserFolder(const QString& from, const QString& to);

} // namespace tarn::storage
