#pragma once

// Ends a soak run that no longer moves: when a deadline passes before it is
// called off, prints what was awaited and every thread's stack (through gdb,
// when there is one) and ends the process with status 3.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tarn::soak {

inline constexpr int kStuckExitStatus = 3;

// Prints the stacks of this process's threads to standard error.
void printStacks();

class Deadline {
public:
    Deadline(std::chrono::seconds limit, std::string what);
    ~Deadline(); // calls it off
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_off = false;
    std::thread m_thread;
};

} // namespace tarn::soak
