#pragma once

// The library's running LAN work: searches (through the LAN protocol and the
// device SDK's own), address changes and the address sweeps of the login
// module. Shutdown ends it all before anything it uses is freed: it cancels
// the running calls (a search or change ends within a short slice, a sweep
// before its next ping), refuses new ones, and waits until the last has
// returned. Once the shutdown has freed what the work used, it opens again:
// a search or change without login works whenever the library is not
// stopping, before a start as after a stop.

#include <condition_variable>
#include <mutex>

class LanActivity {
public:
    // Counts one piece of LAN work for as long as it lives. `admitted()` is
    // false when shutdown had begun: the work must then not start.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool admitted() const { return m_admitted; }

    private:
        bool m_admitted;
    };

    // Whether shutdown has begun: a sweep stops before its next candidate.
    static bool closing();
    // Ends every search running now: the LAN protocol's searches and
    // changes, the device SDK's LAN searches and the recorders' searches of
    // their cameras. One that starts after the call is not touched.
    static void cancelSearches();
    // Refuses new work, cancels the running searches and changes, and waits
    // until every piece of work has ended. Any thread but one doing LAN work.
    static void closeAndWait();
    // Admits work again (at the end of shutdown).
    static void reopen();

private:
    static LanActivity& instance();

    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_running = 0;
    bool m_closing = false;
};
