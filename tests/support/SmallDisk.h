#pragma once

// A disk that fills up: a tiny tmpfs mounted in a mount namespace of the test
// program's own, so that a writer meets a full disk for real (the write
// fails with ENOSPC) while nothing outside the program sees the mount.

#include "PrivateNetwork.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tarn::test {

// Enters the program's own mount namespace before the first test, while the
// program still runs one thread: a namespace entered later would hold for
// the calling thread and its new threads alone. Register it once per
// program: ::testing::AddGlobalTestEnvironment(new OwnMounts).
class OwnMounts : public ::testing::Environment {
public:
    void SetUp() override;
    // Whether the namespace was entered; the reason when not.
    static bool entered(QString* reason = nullptr);
};

class SmallDisk {
public:
    static constexpr qint64 kDefaultBytes = 512 * 1024;

    // Mounts a tmpfs of `bytes` on `folder` (created when missing), with
    // room for `entries` files and folders when it is above 0.
    explicit SmallDisk(const QString& folder, qint64 bytes = kDefaultBytes, int entries = 0);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString& name) const { return m_folder + "/" + name; }
    const QString& folder() const { return m_folder; }

    // Writes `bytes` under `name`, while there is room; false when not whole.
    bool put(const QString& name, const QByteArray& bytes) const;
    // Takes all the room that is left: the next write that needs a new block
    // fails for lack of space.
    void fill();
    // Gives back `bytes` of the room fill() took (all of it by default).
    void unfill(qint64 bytes = -1);
    // Takes every file entry that is left (of a disk mounted with a number
    // of them): files that are open still grow, but no file can be made.
    void takeAllEntries();
    // The names in the folder, the filler left out.
    QStringList names() const;

private:
    QString m_folder;
    bool m_mounted = false;
};

// The state a failed write of `name` must leave: the old bytes under their
// name, and no other file beside them (no part file, no half file).
void expectOnlyOldFile(const SmallDisk& disk, const QString& name, const QByteArray& old);

} // namespace tarn::test

// Skips a test, saying why, when the program has no mount namespace of its
// own; under CI (CI=true) that is a failure.
#define TARN_REQUIRE_SMALL_DISK(disk)                                                                        \
    do {                                                                                                     \
        QString reason_;                                                                                     \
        if (!::tarn::test::OwnMounts::entered(&reason_) || !(disk).mounted()) {                              \
            if (::tarn::test::runningInCi())                                                                 \
                FAIL() << "no small disk: " << reason_.toStdString();                                        \
            GTEST_SKIP() << "skipped, no small disk: " << reason_.toStdString();                             \
        }                                                                                                    \
    } while (0)
