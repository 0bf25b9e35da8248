#pragma once

#include "FileLogHandler.h"

#include <array>
#include <mutex>
#include <string>

namespace tarn {
template <typename T> class SingletonSlot;
}

// A named logger that hands each record to up to 128 handlers, in slot order,
// one record at a time. It never deletes a handler.
class TARN_EXPORT CLogger {
public:
    static constexpr int kHandlerSlots = 128;
    static constexpr std::size_t kMaxFormattedLength = 1023;

    explicit CLogger(const char* name);
    virtual ~CLogger();

    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // 1 when the handler holds a slot already or was put into the first empty
    // one; -1 when all slots are taken or the handler is null.
    int AddHandler(CLogHandler* handler);

    // The handler in a slot; null for an empty slot or an index outside 0..127.
    CLogHandler* GetHandlerAt(int index);

    // Empties a slot and returns what it held; null and no change outside 0..127.
    CLogHandler* RemoveHandlerAt(int index);

    // Publishes one record with the logger's name to every handler; true.
    bool log(_level_ level, const char* sourceFile, unsigned line, const char* message);

    // The same with a printf-style message, cut to 1023 characters.
    bool logf(_level_ level, const char* sourceFile, unsigned line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

private:
    std::string m_name;
    std::array<CLogHandler*, kHandlerSlots> m_handlers{};
    std::mutex m_mutex;
};

// A ready logger named "MulitCLog" with one verbose file handler that takes
// every level and writes ./log/ClienetLog_<time>.log in the working folder,
// starting a new file past 1 MiB.
class TARN_EXPORT CLoggerSingleton : public CLogger {
public:
    static constexpr unsigned kMaxFileSize = 1'048'576;

    // The logger, created on first call (safe from any thread).
    static CLoggerSingleton* Instance();

    // Destroys the logger; its handler writes out its buffer and closes its file.
    static void UnInstance();

private:
    friend class tarn::SingletonSlot<CLoggerSingleton>;

    CLoggerSingleton();
    ~CLoggerSingleton() override;

    CFileLogHandler m_fileHandler;
};
