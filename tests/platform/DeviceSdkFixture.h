#pragma once

// A simulated device in the test process and the SDK started against it,
// with the SDK's callbacks recorded.

#include "Simulator.h"
#include "kostra.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::test {

inline constexpr const char* kPassword = "s3cret-pass";

class DeviceSdkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the device with these options (port 0 if none given).
    void startDevice(devsim::Options options);
    devsim::Options defaultOptions() const;
    int port(int index = 0) const { return m_simulator->ports().at(index); }
    // A folder of this test's own, removed after it.
    std::filesystem::path folder() const { return m_folder.path().toStdString(); }
    void command(const std::string& line);

    int64_t login(const char* password = kPassword, KOSTRA_DEVICEINFO* info = nullptr, int* error = nullptr);

    // Waits (up to the limit) until the predicate over the recorded state holds.
    bool waitUntil(
        const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

    std::vector<std::string> events() const;
    std::size_t countEvents(const std::string& name) const;

    struct Alarm {
        int64_t login;
        KOSTRA_ALARM_INFO info;
    };
    std::vector<int64_t> disconnects() const;
    std::vector<Alarm> alarms() const;

    // Run on the SDK's callback thread before the event is recorded.
    void setAlarmHook(std::function<void(const Alarm&)> hook);
    void setDisconnectHook(std::function<void(int64_t)> hook);

    std::unique_ptr<devsim::Simulator> m_simulator;

private:
    static void disconnected(int64_t login, const char* address, int port, void* user);
    static KOSTRA_BOOL message(
        int64_t login, char* buffer, unsigned long length, void* user, int type, void* extra);

    QTemporaryDir m_folder;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    std::vector<int64_t> m_disconnects;
    std::vector<Alarm> m_alarms;
    std::function<void(const Alarm&)> m_alarmHook;
    std::function<void(int64_t)> m_disconnectHook;
};

// Threads of this process, from /proc.
std::size_t threadCount();

} // namespace tarn::test
