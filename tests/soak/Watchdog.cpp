/*
 * Gives each Deadline a thread that sleeps until the destructor calls it off or the limit passes;
 * in the second case it names what was awaited, prints all stacks and ends the process.
 */
#include "Watchdog.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarn::soak {

void printStacks()
{
    // gdb runs as a child, which the system lets attach only when asked to.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const std::string command = "gdb -p " + std::to_string(::getpid())
        + " -batch -nx -ex 'set pagination off' -ex 'thread apply all bt' 1>&2 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "tarn-soak: no stacks (gdb did not run)\n");
}

// m_thread is the last member, so the mutex, the condition and m_off already exist when the thread
// starts to use them.
Deadline::Deadline(std::chrono::seconds limit, std::string what)
    : m_thread([this, limit, what = std::move(what)] {
        std::unique_lock lock(m_mutex);
        if (m_done.wait_for(lock, limit, [&] { return m_off; }))
            return;
        std::fprintf(stderr, "tarn-soak: FAIL: %s did not end within %lld s\n", what.c_str(),
            static_cast<long long>(limit.count()));
        printStacks();
        // _Exit runs no destructors or atexit handlers, which could wait for the threads that are
        // stuck.
        std::_Exit(kStuckExitStatus);
    })
{
}

Deadline::~Deadline()
{
    {
        std::lock_guard lock(m_mutex);
        m_off = true;
    }
    m_done.notify_all();
    m_thread.join();
}

} // namespace tarn::soak
