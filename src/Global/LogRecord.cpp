#include "Global/LogRecord.h"

#include <array>
#include <ctime>

namespace {

constexpr std::array kLevelNames{
    "ALL", "FINEST", "FINER", "FINE", "CONFIG", "INFO", "WARNING", "SEVERE", "OFF"};
constexpr std::size_t kTimeTextSize = 64;

std::string text(const char* value) { return value != nullptr ? std::string(value) : std::string(); }

void appendLine(std::string& out, const char* label, const std::string& value)
{
    out += label;
    out += value;
    out += '\n';
}

std::string formatTime(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto milliseconds
        = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, kTimeTextSize> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), "%d/%m/%Y %H:%M:%S.", &local);
    return std::string(buffer.data(), length) + std::to_string(milliseconds);
}

} // namespace

const char* levelName(_level_ level)
{
    const auto index = static_cast<std::size_t>(level);
    return index < kLevelNames.size() ? kLevelNames[index] : "UNKNOWN";
}

CLogRecord::CLogRecord(
    _level_ level, const char* loggerName, const char* message, const char* sourceFile, unsigned line)
    : m_level(level)
    , m_loggerName(text(loggerName))
    , m_message(text(message))
    , m_sourceFile(text(sourceFile))
    , m_created(std::chrono::system_clock::now())
    , m_line(line)
{
}

int CLogRecord::GetFormatedMessage(std::string& out, bool verbose) const
{
    if (!verbose) {
        out += m_message;
        out += '\n';
        return 0;
    }
    appendLine(out, "Logger name: ", m_loggerName);
    appendLine(out, "Level: ", levelName(m_level));
    appendLine(out, "Time: ", formatTime(m_created));
    appendLine(out, "Sequence: ", std::to_string(m_sequence));
    appendLine(out, "Source file: ", m_sourceFile);
    appendLine(out, "Source line: ", std::to_string(m_line));
    appendLine(out, "Message: ", m_message);
    out += '\n';
    return 0;
}

CLogHandler::~CLogHandler() = default;
