/*
 * Mounts tiny tmpfs disks in a mount namespace of the program's own and uses up their room on
 * demand, by bytes or by file entries. OwnMounts::SetUp has to succeed before a SmallDisk is
 * constructed, or the constructor mounts nothing. Its outcome sits in one process-wide state that
 * entered() reads. The bytes go to a hidden filler file, which unfill() shrinks and names() leaves
 * out; the entries go to empty files in a hidden subfolder.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tarn::test {
namespace {

constexpr const char* kFiller = ".filler";
constexpr const char* kEntryFolder = ".entries"; // the files takeAllEntries made

struct MountState {
    bool entered = false;
    QString reason = QStringLiteral("the test environment did not run");
};

MountState& state()
{
    static MountState s;
    return s;
}

} // namespace

void OwnMounts::SetUp()
{
    MountState& s = state();
    if (::unshare(CLONE_NEWNS) != 0) {
        s.reason = QStringLiteral("unshare(CLONE_NEWNS): ") + QString::fromUtf8(std::strerror(errno));
        return;
    }
    // Our mounts must not reach the namespace we came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        s.reason = QStringLiteral("private mounts: ") + QString::fromUtf8(std::strerror(errno));
        return;
    }
    s.entered = true;
    s.reason.clear();
}

bool OwnMounts::entered(QString* reason)
{
    if (reason != nullptr)
        *reason = state().reason;
    return state().entered;
}

SmallDisk::SmallDisk(const QString& folder, qint64 bytes, int entries)
    : m_folder(folder)
{
    if (!OwnMounts::entered() || !QDir().mkpath(folder))
        return;
    // The default size gives "size=524288,mode=0700"; without nr_inodes the kernel sets its own
    // limit on entries.
    QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (entries > 0)
        options += ",nr_inodes=" + QByteArray::number(entries);
    m_mounted = ::mount("tarn-small-disk", QFile::encodeName(folder).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, options.constData())
        == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the mount away even while a file on it is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::put(const QString& name, const QByteArray& bytes) const
{
    // QFile buffers, so write() can report the full count before the kernel refuses the bytes;
    // flush() brings that failure out.
    QFile file(path(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

void SmallDisk::fill()
{
    // O_APPEND lets a fill() after an unfill() go on at the filler's end instead of overwriting
    // its start.
    const int fd = ::open(QFile::encodeName(path(kFiller)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), static_cast<std::size_t>(block.size())) > 0) { }
    // Tail bytes of a page that the last block left.
    while (::write(fd, block.constData(), 1) > 0) { }
    ::close(fd);
}

void SmallDisk::unfill(qint64 bytes)
{
    QFile filler(path(kFiller));
    // A filler of 524288 bytes is cut to 520192 by unfill(4096); a negative or too large count
    // removes it, which frees its file entry too.
    if (bytes < 0 || bytes >= filler.size())
        filler.remove();
    else
        filler.resize(filler.size() - bytes);
}

void SmallDisk::takeAllEntries()
{
    constexpr int kMostEntries = 100000; // a disk mounted without a number would take long
    QDir().mkpath(path(kEntryFolder));
    for (int i = 0; i < kMostEntries; ++i) {
        // One call per disk: on a second, file 0 exists already and O_EXCL gives EEXIST, which
        // fails the assertion below.
        const int fd = ::open(QFile::encodeName(path(kEntryFolder) + "/" + QString::number(i)).constData(),
            O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC) << std::strerror(errno);
            return;
        }
        ::close(fd);
    }
    FAIL() << "the disk has no number of file entries";
}

QStringList SmallDisk::names() const
{
    // Hidden is needed to show leftover files whose names start with a dot; folders, and so the
    // entry folder, are not listed.
    QStringList all
        = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    all.removeAll(kFiller);
    return all;
}

void expectOnlyOldFile(const SmallDisk& disk, const QString& name, const QByteArray& old)
{
    EXPECT_EQ(disk.names(), QStringList{name}) << "nothing but the old file";
    QFile file(disk.path(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old) << "the old file, byte for byte";
}

} // namespace tarn::test
