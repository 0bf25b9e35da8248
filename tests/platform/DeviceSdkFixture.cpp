#include "DeviceSdkFixture.h"

#include <dirent.h>

#include <cstring>

namespace tarn::test {

std::size_t threadCount()
{
    std::size_t count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

devsim::Options DeviceSdkTest::defaultOptions() const
{
    devsim::Options options;
    options.port = 0;
    options.password = kPassword;
    options.serial = "TARNSIM0001";
    return options;
}

void DeviceSdkTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    startDevice(defaultOptions());
    ASSERT_EQ(KOSTRA_Init(&DeviceSdkTest::disconnected, this), 1);
    ASSERT_EQ(KOSTRA_SetDVRMessCallBack(&DeviceSdkTest::message, this), 1);
    KOSTRA_SetConnectTime(2000, 1);
}

void DeviceSdkTest::TearDown()
{
    KOSTRA_Cleanup();
    m_simulator.reset();
}

void DeviceSdkTest::startDevice(devsim::Options options)
{
    m_simulator.reset();
    m_simulator = std::make_unique<devsim::Simulator>(std::move(options), [this](const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(line);
        m_changed.notify_all();
    });
    std::string error;
    ASSERT_TRUE(m_simulator->start(error)) << error;
}

void DeviceSdkTest::command(const std::string& line)
{
    std::string error;
    ASSERT_TRUE(m_simulator->command(line, error)) << error;
}

int64_t DeviceSdkTest::login(const char* password, KOSTRA_DEVICEINFO* info, int* error)
{
    KOSTRA_DEVICEINFO local{};
    int localError = 0;
    return KOSTRA_Login("127.0.0.1", port(), "admin", password, info ? info : &local,
        error ? error : &localError, KOSTRA_SOCKET_TCP);
}

bool DeviceSdkTest::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // The condition takes the lock itself, so it is checked between short waits.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<std::string> DeviceSdkTest::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::size_t DeviceSdkTest::countEvents(const std::string& name) const
{
    const std::string marker = "\"event\":\"" + name + "\"";
    std::size_t count = 0;
    for (const auto& line : events())
        count += line.find(marker) != std::string::npos;
    return count;
}

std::vector<int64_t> DeviceSdkTest::disconnects() const
{
    std::lock_guard lock(m_mutex);
    return m_disconnects;
}

std::vector<DeviceSdkTest::Alarm> DeviceSdkTest::alarms() const
{
    std::lock_guard lock(m_mutex);
    return m_alarms;
}

void DeviceSdkTest::setAlarmHook(std::function<void(const Alarm&)> hook)
{
    std::lock_guard lock(m_mutex);
    m_alarmHook = std::move(hook);
}

void DeviceSdkTest::setDisconnectHook(std::function<void(int64_t)> hook)
{
    std::lock_guard lock(m_mutex);
    m_disconnectHook = std::move(hook);
}

void DeviceSdkTest::disconnected(int64_t login, const char*, int, void* user)
{
    auto* self = static_cast<DeviceSdkTest*>(user);
    std::function<void(int64_t)> hook;
    {
        std::lock_guard lock(self->m_mutex);
        hook = self->m_disconnectHook;
    }
    if (hook)
        hook(login);
    std::lock_guard lock(self->m_mutex);
    self->m_disconnects.push_back(login);
    self->m_changed.notify_all();
}

KOSTRA_BOOL DeviceSdkTest::message(
    int64_t login, char* buffer, unsigned long length, void* user, int type, void*)
{
    auto* self = static_cast<DeviceSdkTest*>(user);
    EXPECT_EQ(type, KOSTRA_MSG_ALARM);
    EXPECT_EQ(length, sizeof(KOSTRA_ALARM_INFO));
    Alarm alarm{login, {}};
    std::memcpy(&alarm.info, buffer, std::min<std::size_t>(length, sizeof alarm.info));
    std::function<void(const Alarm&)> hook;
    {
        std::lock_guard lock(self->m_mutex);
        hook = self->m_alarmHook;
    }
    if (hook)
        hook(alarm);
    std::lock_guard lock(self->m_mutex);
    self->m_alarms.push_back(alarm);
    self->m_changed.notify_all();
    return 1;
}

} // namespace tarn::test
