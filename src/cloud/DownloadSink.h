#pragma once

#include <QByteArray>
#include <QString>
#include <WholeFile.h>

#include <memory>

// Streams a download into a file that replaces the save path only once it is
// complete: an interrupted or failed transfer leaves any earlier file intact.
class DownloadSink {
public:
    // Final results, as the download reports them.
    static constexpr int kWritten = 101;
    static constexpr int kCannotWrite = -1;
    static constexpr int kEmpty = -2;

    // Forgets any unfinished file and starts collecting for `path`; the file
    // itself is opened with the first bytes.
    void begin(const QString& path);
    // Appends; after a failed open or write the sink only counts the failure.
    void append(const QByteArray& bytes);
    // Commits: kWritten, kCannotWrite, or kEmpty when nothing arrived (no file
    // is created then).
    int commit();
    // Drops what was collected; the save path is left as it was.
    void discard();
    bool active() const { return m_active; }

private:
    QString m_path;
    std::unique_ptr<tarn::wholefile::WholeFile> m_file;
    qint64 m_bytes = 0;
    bool m_failed = false;
    bool m_active = false;
};
