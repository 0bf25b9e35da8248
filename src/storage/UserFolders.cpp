#include "storage/UserFolders.h"

#include "storage/FileModes.h"
#include "storage/RecordIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace tarn::storage {
namespace {

// The user database and the files SQLite keeps beside it.
constexpr std::array kUserDatabaseFiles{"users.db", "users.db-journal", "users.db-wal", "users.db-shm"};

} // namespace

bool isUserFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')))
        return false;
    return std::none_of(kUserDatabaseFiles.begin(), kUserDatabaseFiles.end(),
        [&](const char* file) { return name == QLatin1String(file); });
}

bool createUserFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, kOwnerFolder);
}

bool removeUserFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

bool moveUserFolder(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) || !QFileInfo(from).isDir())
        return false;
    if (!QDir().rename(from, to))
        return false;
    if (QFileInfo::exists(to + QLatin1String("/storage.db"))) {
        CStorageManager index;
        if (index.open(to))
            index.rewritePathPrefix(from, to);
    }
    return true;
}

} // namespace tarn::storage
