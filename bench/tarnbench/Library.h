#pragma once

// One run of the library as a host has it: a fresh application folder with
// the given settings, the library started and the administrator logged in.

#include "BenchHost.h"

#include <QTemporaryDir>
#include <QVariant>

#include <map>
#include <string>

namespace tarn::bench {

class Library {
public:
    explicit Library(BenchHost& host, const std::map<QString, QVariant>& settings = {});
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool started() const { return m_started; }
    // Tarn_Client_Init, then the administrator's login and its data; the
    // time from the login call to the data-read message.
    std::optional<std::chrono::microseconds> start();
    void stop();
    // Adds a device and waits for its successful login.
    long addOnline(int port, std::chrono::seconds limit = std::chrono::seconds(20));
    // Adds a device that stays offline and is never queued.
    long addStored(int port);

private:
    BenchHost& m_host;
    QTemporaryDir m_folder;
    bool m_started = false;
};

inline constexpr const char* kDevicePassword = "bench-pass";
inline constexpr const char* kAdminPassword = "qorvu";

} // namespace tarn::bench
