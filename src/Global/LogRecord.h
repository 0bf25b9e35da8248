#pragma once

#include "TarnExport.h"

#include <chrono>
#include <string>

// Severity of a log record, in increasing order. Handlers publish a record
// whose level is at or above their threshold; Off as a threshold publishes
// nothing.
enum class _level_ : int {
    All = 0,
    Finest = 1,
    Finer = 2,
    Fine = 3,
    Config = 4,
    Info = 5,
    Warning = 6,
    Severe = 7,
    Off = 8,
};

// The name the formatter prints for a level: "ALL" ... "OFF", "UNKNOWN"
// for a value outside the enumeration.
const char* levelName(_level_ level);

// One record of the file logger: what was logged, where and when.
class TARN_EXPORT CLogRecord {
public:
    // Null texts are taken as empty. The time is taken now, to the millisecond.
    CLogRecord(
        _level_ level, const char* loggerName, const char* message, const char* sourceFile, unsigned line);

    // Appends the record's text to `out` and returns 0. Verbose: the lines
    // "Logger name: ", "Level: ", "Time: " (day/month/year hour:minute:second,
    // a dot and the milliseconds without padding), "Sequence: ",
    // "Source file: ", "Source line: " and "Message: ", each ended by a line
    // feed, then one more line feed. Otherwise the message and a line feed.
    int GetFormatedMessage(std::string& out, bool verbose) const;

    _level_ GetLevel() const { return m_level; }
    unsigned GetSequence() const { return m_sequence; }
    // Set by the handler that publishes the record.
    void SetSequence(unsigned sequence) { m_sequence = sequence; }

private:
    _level_ m_level;
    std::string m_loggerName;
    std::string m_message;
    std::string m_sourceFile;
    std::chrono::system_clock::time_point m_created;
    unsigned m_sequence = 0;
    unsigned m_line;
};

// A destination of log records.
class TARN_EXPORT CLogHandler {
public:
    // Takes one record; false when it could not be written.
    virtual bool Publish(CLogRecord& record) = 0;
    virtual ~CLogHandler();
};
