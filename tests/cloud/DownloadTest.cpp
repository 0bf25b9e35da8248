#include "CloudClientFixture.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

using namespace cloud_test;

namespace {

constexpr int kWritten = 101;

const auto* const kOwnMounts = ::testing::AddGlobalTestEnvironment(new tarn::test::OwnMounts);

// What the host's callback saw: progress 0..100 and final codes.
struct Reports {
    std::vector<int> codes;
    std::vector<int> finals() const
    {
        std::vector<int> found;
        std::copy_if(
            codes.begin(), codes.end(), std::back_inserter(found), [](int c) { return c < 0 || c > 100; });
        return found;
    }
    static void callback(int code, void* user) { static_cast<Reports*>(user)->codes.push_back(code); }
};

QByteArray pattern(qint64 length)
{
    QByteArray bytes(static_cast<int>(length), '\0');
    for (qint64 i = 0; i < length; ++i)
        bytes[static_cast<int>(i)] = static_cast<char>('a' + i % 26);
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

long peakResidentKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class DownloadTest : public CloudClientTest {
protected:
    QString savePath(const QString& name = "clip.bin") const { return QDir(appDir()).filePath(name); }
    QString url(const QString& path) const { return "https://" + sim->httpsHost() + path; }
    QString redirectTo(const QString& target) const { return url("/redirect/" + hex(target.toUtf8())); }

    // Starts a download and waits for its final code, then a little longer
    // for any second one.
    Reports download(const QString& from, const QString& to)
    {
        Reports reports;
        EXPECT_TRUE(client->GetCloudFileByUrl(to, from, &Reports::callback, &reports).isEmpty());
        EXPECT_TRUE(tarn::test::waitFor([&] { return !reports.finals().empty(); }, std::chrono::seconds(60)));
        tarn::test::waitFor([] { return false; }, std::chrono::milliseconds(200));
        return reports;
    }
};

} // namespace

TEST_F(DownloadTest, LargeFileIsStreamedToDiskWithProgress)
{
    constexpr qint64 kBytes = 64LL * 1024 * 1024;
    constexpr long kMemoryBoundKiB = kBytes / 1024 / 2;
    // A first, small transfer sets up what every transfer needs once (TLS,
    // the network layer's threads), so that only the file's own cost remains.
    ASSERT_EQ(download(url("/file/clip.bin/1000"), savePath()).finals(), std::vector<int>{kWritten});
    const long before = peakResidentKiB();
    const Reports reports = download(url("/file/clip.bin/" + QString::number(kBytes)), savePath());
    EXPECT_EQ(reports.finals(), std::vector<int>{kWritten});
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // (AddressSanitizer's quarantine keeps freed blocks resident and
    // ThreadSanitizer's shadow memory multiplies every touched byte, so the
    // resident size says nothing about buffering there.)
    EXPECT_LT(peakResidentKiB() - before, kMemoryBoundKiB) << "the file went through memory";
#else
    (void)before;
    (void)kMemoryBoundKiB;
#endif

    QFile file(savePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), kBytes);
    EXPECT_EQ(file.read(4096), pattern(4096));

    std::vector<int> progress(reports.codes.begin(), reports.codes.end() - 1);
    EXPECT_GT(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(DownloadTest, FinalCodeFollowsTheRepliesAndNothingElseIsWritten)
{
    struct Case {
        const char* what;
        QString path;
        int code;
        bool stalls = false;
    };
    const Case cases[] = {
        {"announced name differs", "/file/other.bin/64", -3},
        {"name differs only in case", "/file/CLIP.bin/64", -3},
        {"no name announced", "/file/clip.bin/64/-", -3},
        {"empty body", "/file/clip.bin/0", -2},
        {"not found", "/status/404/" + hex("gone"), -4},
        {"forbidden", "/status/403/" + hex("no"), -5},
        {"silent for the stall limit", "/stall/100000", -4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the silent server meets a short stall limit; a loaded machine
        // must not turn a slow answer into a stall.
        client->setDownloadStallLimit(c.stalls ? std::chrono::milliseconds(300) : std::chrono::seconds(30));
        writeFile(savePath(), "earlier");
        EXPECT_EQ(download(url(c.path), savePath()).finals(), std::vector<int>{c.code});
        EXPECT_EQ(readFile(savePath()), "earlier");
        EXPECT_EQ(QDir(appDir()).entryList(QDir::Files), QStringList{"clip.bin"}) << "no temporary file left";
    }
}

// A download that meets a full disk ends with "cannot write" and leaves the
// file of the last download byte for byte, with no part file beside it.
TEST_F(DownloadTest, AFullDiskFailsTheDownloadAndKeepsTheLastFile)
{
    tarn::test::SmallDisk disk(QDir(appDir()).filePath("disk"));
    TARN_REQUIRE_SMALL_DISK(disk);
    const QString target = disk.path("clip.bin");
    ASSERT_EQ(download(url("/file/clip.bin/1000"), target).finals(), std::vector<int>{kWritten});
    const QByteArray old = "the last download\n";
    ASSERT_TRUE(disk.put("clip.bin", old));
    disk.fill();
    EXPECT_EQ(download(url("/file/clip.bin/1000"), target).finals(), std::vector<int>{-1});
    tarn::test::expectOnlyOldFile(disk, "clip.bin", old);
}

TEST_F(DownloadTest, OneRedirectIsFollowedAndItsSuccessPageSaved)
{
    // The redirected body is saved without a name check; a relative target
    // resolves against the first URL.
    for (const QString& target : {url("/file/any.bin/1000/-"), QString("/file/any.bin/1000/-")}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(savePath());
        EXPECT_EQ(download(redirectTo(target), savePath()).finals(), std::vector<int>{kWritten});
        EXPECT_EQ(readFile(savePath()), pattern(1000));
    }
}

TEST_F(DownloadTest, RedirectsThatAreNotFollowedOrNotSuccessfulSaveNothing)
{
    struct Case {
        const char* what;
        QString target;
        int code;
    };
    const Case cases[] = {
        {"a second redirect", redirectTo(url("/file/clip.bin/10")), -1},
        {"an error page", url("/status/500/" + hex("oops")), -QNetworkReply::InternalServerError},
        {"https to http", "http://127.0.0.1:" + QString::number(sim->httpsPort()) + "/file/clip.bin/10",
            -QNetworkReply::InsecureRedirectError},
        {"another scheme", "file:///etc/hostname", -QNetworkReply::ProtocolUnknownError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(savePath(), "earlier");
        sim->clearEvents();
        EXPECT_EQ(download(redirectTo(c.target), savePath()).finals(), std::vector<int>{c.code});
        EXPECT_EQ(readFile(savePath()), "earlier");
    }
    EXPECT_EQ(sim->events("request").size(), 1) << "neither an http nor a file target was requested";
}

TEST_F(DownloadTest, RedirectWithoutTargetReportsZeroOnly)
{
    Reports reports;
    client->GetCloudFileByUrl(savePath(), url("/status/302/"), &Reports::callback, &reports);
    ASSERT_TRUE(tarn::test::waitFor([&] { return !reports.codes.empty(); }));
    tarn::test::waitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(reports.codes, std::vector<int>{0});
    EXPECT_FALSE(QFile::exists(savePath()));
}

TEST_F(DownloadTest, OnlyHttpAndHttpsUrlsAreFetched)
{
    EXPECT_EQ(download("file:///etc/hostname", savePath()).finals(),
        std::vector<int>{-QNetworkReply::ProtocolUnknownError});
    EXPECT_FALSE(QFile::exists(savePath()));
}

TEST_F(DownloadTest, SecondDownloadWhileOneRunsIsRefusedAndTheFirstGoesOn)
{
    Reports first;
    Reports second;
    client->GetCloudFileByUrl(savePath(), url("/file/clip.bin/8000000"), &Reports::callback, &first);
    client->GetCloudFileByUrl(savePath("other.bin"), url("/file/other.bin/10"), &Reports::callback, &second);
    ASSERT_TRUE(tarn::test::waitFor([&] { return !first.finals().empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(second.finals(), std::vector<int>{-5});
    EXPECT_EQ(first.finals(), std::vector<int>{kWritten});
    EXPECT_EQ(QFile(savePath()).size(), 8000000);
    EXPECT_FALSE(QFile::exists(savePath("other.bin")));
}

TEST_F(DownloadTest, SavePathEndingInSlashCannotBeWritten)
{
    // No announced name matches the empty name after the "/": the body is
    // accepted, and the folder cannot be opened as a file.
    EXPECT_EQ(download(url("/file/x/10/-"), appDir() + "/").finals(), std::vector<int>{-1});
}
