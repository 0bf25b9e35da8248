#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarn::test {

// A folder of its own for each test, with small helpers to write a
// hand-made document and read back what a save produced.
class XmlFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return (m_dir.path() + '/' + name).toStdString(); }
    void write(const char* name, const QByteArray& text) const;
    std::string read(const char* name) const;
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// A path of the given length in bytes under /tmp.
std::string pathOfLength(std::size_t bytes);

// Runs `body` in a child process in which `dir` is a file system of its own
// that `fillDisk` can fill. Returns the child's exit code, or -1 when the
// child died or could not mount the file system.
int inSmallFileSystem(const QString& dir, const std::function<int()>& body);

// Writes a filler file into `dir` until the file system reports it full.
void fillDisk(const QString& dir);

// The permission bits of the file (-1 when it does not exist).
int fileMode(const std::string& path);

// Nested elements `depth` deep inside a root of that name.
QByteArray deeplyNested(const char* root, int depth);

} // namespace tarn::test
