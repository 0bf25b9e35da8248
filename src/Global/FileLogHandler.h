#pragma once

#include "LogRecord.h"

#include <cstddef>
#include <string>
#include <vector>

// Writes records into size-rotated files, or to standard error, through a
// write buffer. Files are named <base name>_<yyyy>_<MM>_<dd>_<hh>_<mm>_<ss>.log
// after the local time they were opened, created with permissions 0600; the
// folders of the base name (absolute or relative) are created as needed.
// Text reaches the file when the buffer fills up, when the buffer is resized
// and when the handler is destroyed. A handler has no lock of its own: give it
// to one logger only.
class TARN_EXPORT CFileLogHandler : public CLogHandler {
public:
    static constexpr std::size_t kDefaultBufferSize = 102'400;
    static constexpr std::size_t kMinimumBufferSize = 3'072;

    // With `toStandardError` set, text goes straight to standard error and no
    // file is opened. Otherwise, unless the threshold is Off, the base name's
    // folders are made and the first file is opened. `verbose` selects the
    // detailed record format.
    CFileLogHandler(
        _level_ threshold, const char* baseName, unsigned maxFileSize, bool toStandardError, bool verbose);

    // Writes out the buffer and closes the file.
    ~CFileLogHandler() override;

    CFileLogHandler(const CFileLogHandler&) = delete;
    CFileLogHandler& operator=(const CFileLogHandler&) = delete;

    // Records below the threshold (or any with threshold Off) are dropped and
    // true is returned. Others get the next sequence number (from 0) and are
    // formatted and written. False when standard error took less than the
    // whole text or when writing out the buffer failed.
    bool Publish(CLogRecord& record) override;

    // Writes out what is buffered, then makes a buffer of `size` bytes (at
    // least 3072). When the text cannot be written the old buffer is kept.
    void SetBuffer(int size);

    // Does nothing: text is written when the buffer fills up.
    void ForceFlush();

    // The file being written, empty when none is open.
    const std::string& currentFile() const { return m_filePath; }

private:
    enum FlushResult { Flushed = 0, NoFile = -1, DiskFull = -2 };

    bool writeText(const char* text, std::size_t length);
    FlushResult flush();
    bool openFile();
    void closeFile();

    bool m_verbose;
    unsigned m_sequence = 0;
    _level_ m_threshold;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    std::string m_baseName;
    std::string m_filePath;
    int m_fd = -1;
    bool m_toStandardError;
    unsigned m_maxFileSize;
    unsigned long long m_fileSize = 0;
};
