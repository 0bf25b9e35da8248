#pragma once

// A record of when each live video frame left the device, for measuring how
// long it takes to reach the viewer: one line per frame written to a link,
// "<device port> <steady-clock nanoseconds>". The steady clock is the one the
// viewer's process reads as well, so the two can be compared on one machine.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace tarn::devsim {

class SendLog {
public:
    // Null with the reason in `error` when the file cannot be made.
    static std::unique_ptr<SendLog> open(const std::string& path, std::string& error);
    ~SendLog();
    SendLog(const SendLog&) = delete;
    SendLog& operator=(const SendLog&) = delete;

    void record(int port);

private:
    explicit SendLog(std::FILE* file)
        : m_file(file)
    {
    }

    std::mutex m_mutex;
    std::FILE* m_file;
};

} // namespace tarn::devsim
