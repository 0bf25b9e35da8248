#include "Global/Logger.h"

#include "Global/Singleton.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

tarn::SingletonSlot<CLoggerSingleton> g_logger;

bool validSlot(int index) { return index >= 0 && index < CLogger::kHandlerSlots; }

} // namespace

CLogger::CLogger(const char* name)
    : m_name(name != nullptr ? name : "")
{
}

CLogger::~CLogger() = default;

int CLogger::AddHandler(CLogHandler* handler)
{
    if (handler == nullptr)
        return -1;
    std::lock_guard lock(m_mutex);
    if (std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end())
        return 1;
    const auto empty = std::find(m_handlers.begin(), m_handlers.end(), nullptr);
    if (empty == m_handlers.end())
        return -1;
    *empty = handler;
    return 1;
}

CLogHandler* CLogger::GetHandlerAt(int index)
{
    if (!validSlot(index))
        return nullptr;
    std::lock_guard lock(m_mutex);
    return m_handlers[static_cast<std::size_t>(index)];
}

CLogHandler* CLogger::RemoveHandlerAt(int index)
{
    if (!validSlot(index))
        return nullptr;
    std::lock_guard lock(m_mutex);
    return std::exchange(m_handlers[static_cast<std::size_t>(index)], nullptr);
}

bool CLogger::log(_level_ level, const char* sourceFile, unsigned line, const char* message)
{
    CLogRecord record(level, m_name.c_str(), message, sourceFile, line);
    std::lock_guard lock(m_mutex);
    for (CLogHandler* handler : m_handlers) {
        if (handler != nullptr)
            handler->Publish(record);
    }
    return true;
}

bool CLogger::logf(_level_ level, const char* sourceFile, unsigned line, const char* format, ...)
{
    char message[kMaxFormattedLength + 1] = {};
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(message, sizeof message, format, arguments);
        va_end(arguments);
    }
    return log(level, sourceFile, line, message);
}

CLoggerSingleton* CLoggerSingleton::Instance()
{
    return g_logger.get([] { return new CLoggerSingleton; });
}

void CLoggerSingleton::UnInstance() { g_logger.reset(); }

CLoggerSingleton::CLoggerSingleton()
    : CLogger("MulitCLog")
    , m_fileHandler(_level_::All, "./log/ClienetLog", kMaxFileSize, false, true)
{
    AddHandler(&m_fileHandler);
}

CLoggerSingleton::~CLoggerSingleton() = default;
