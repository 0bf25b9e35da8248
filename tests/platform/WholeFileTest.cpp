// A large file written whole goes on to the disk as it grows, so that its
// final sync is short; an error the disk reports on the way fails the file.

#include "TestEnvironment.h"
#include "Writeback.h"

#include <WholeFile.h>
#include <WriteBehind.h>

#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarn::test {
namespace {

using writebehind::WriteBehind;

constexpr std::size_t kPiece = 1u << 20;
constexpr std::size_t kPieces = 5 * WriteBehind::kStep / kPiece;

std::vector<char> pieceNumber(std::size_t n)
{
    std::vector<char> piece(kPiece);
    for (std::size_t i = 0; i < piece.size(); ++i)
        piece[i] = static_cast<char>((n * 131 + i * 7) % 251);
    return piece;
}

class WholeFileTest : public AppDirTest { };

TEST_F(WholeFileTest, AFileWrittenInPiecesGoesToTheDiskAsItGrows)
{
    const QString path = appDir() + "/large.bin";
    wholefile::WholeFile file(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(file.open());
    const QString part = QFile::decodeName(file.partPath().c_str());
    if (!bytesNotWrittenBack(part))
        GTEST_SKIP() << "the file system keeps no extent map";
    QByteArray expected;
    std::uint64_t most = 0;
    for (std::size_t n = 0; n < kPieces; ++n) {
        const auto piece = pieceNumber(n);
        ASSERT_TRUE(file.write(piece.data(), piece.size()));
        expected.append(piece.data(), static_cast<int>(piece.size()));
        most = std::max(most, bytesNotWrittenBack(part).value_or(0));
    }
    // The step being filled, and the last piece, wait for the disk.
    EXPECT_LE(most, WriteBehind::kStep + kPiece);
    ASSERT_TRUE(file.commit());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == expected);
}

TEST_F(WholeFileTest, AnErrorOfTheWriteBehindFailsTheFileForGood)
{
    // The kernel refuses writeback of what is no regular file (ESPIPE), as
    // it tells a disk's EIO or ENOSPC: through the same call.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    WriteBehind behind;
    EXPECT_TRUE(behind.grown(pipe[1], WriteBehind::kStep - 1)) << "less than a step is left alone";
    EXPECT_FALSE(behind.grown(pipe[1], WriteBehind::kStep));
    EXPECT_FALSE(behind.grown(pipe[1], WriteBehind::kStep)) << "once failed, always failed";
    ::close(pipe[0]);
    ::close(pipe[1]);
}

} // namespace
} // namespace tarn::test
