/*
 * Writes a line with port and time for each call, flushed at once and kept whole by a mutex.
 */
#include "SendLog.h"

#include <chrono>
#include <cinttypes>

namespace tarn::devsim {

std::unique_ptr<SendLog> SendLog::open(const std::string& path, std::string& error)
{
    // Mode "w" empties a file left by an earlier run.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write " + path;
        return nullptr;
    }
    return std::unique_ptr<SendLog>(new SendLog(file));
}

SendLog::~SendLog() { std::fclose(m_file); }

void SendLog::record(int port)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ns
        = static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // The time is taken before the lock, so waiting here doesn't shift the stamp.
    std::lock_guard lock(m_mutex);
    std::fprintf(m_file, "%d %" PRId64 "\n", port, ns);
    std::fflush(m_file); // the reader may look before the device ends
}

} // namespace tarn::devsim
