/*
 * Reads and writes the test files, and stages a full disk: inSmallFileSystem forks a child and
 * mounts a 64k tmpfs over the folder, and fillDisk then uses that space up. Call fillDisk only
 * from the body run in the child, or it fills the real disk.
 */
#include "XmlTestSupport.h"

#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn::test {

// A failed assertion returns from this helper only; the calling test carries on.
void XmlFileTest::write(const char* name, const QByteArray& text) const
{
    QFile file(QString::fromStdString(path(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

// A file that cannot be opened reads as empty.
std::string XmlFileTest::read(const char* name) const
{
    QFile file(QString::fromStdString(path(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string pathOfLength(std::size_t bytes)
{
    // `bytes` must be at least 5, the length of "/tmp/"; 20 gives 15 letters after it.
    std::string path = "/tmp/";
    path.append(bytes - path.size(), 'p');
    return path;
}

int inSmallFileSystem(const QString& dir, const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Making the mounts private first keeps the tmpfs out of the parent's view. Leaving
        // through _exit skips destructors, so the child does not remove the test's folder.
        const QByteArray target = QFile::encodeName(dir);
        // The test already runs as root of a user namespace of its own, which
        // may make a mount namespace and mount a tmpfs in it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tarn-test", target.constData(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    // An exit code holds 8 bits, so a body returning 256 would look like 0.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 99)
        return -1;
    return WEXITSTATUS(status);
}

void fillDisk(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir + "/filler");
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), block.size()) > 0) { }
    // Fill the last partial block too.
    while (::write(fd, block.constData(), 1) > 0) { }
    ::close(fd);
}

int fileMode(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

QByteArray deeplyNested(const char* root, int depth)
{
    // For "a" and 2 the result is "<a><n><n></n></n></a>".
    QByteArray text = QByteArray("<") + root + ">";
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    return text + "</" + root + ">";
}

} // namespace tarn::test
