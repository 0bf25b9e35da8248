#pragma once

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <cstring>

namespace tarn::test {

// Runs the sqlite3 tool on a database and returns its output, one line per
// row with "|" between values.
inline QString sqlite3(const QString& database, const QString& sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {database, sql});
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The column names of a table in table order, as sqlite3 lists them.
inline QStringList sqliteColumns(const QString& database, const QString& table)
{
    return sqlite3(database, QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The permission bits of a file or folder, as in 0600.
inline unsigned fileMode(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777u : ~0u;
}

// An application folder with one user's data folder in it.
class UserFolderTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(userDir()));
    }
    QString userDir() const { return appDir() + QStringLiteral("/data/users/alice"); }
    QString dbPath(const char* file) const { return userDir() + QLatin1Char('/') + QLatin1String(file); }
};

template <std::size_t N> void setText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

} // namespace tarn::test
