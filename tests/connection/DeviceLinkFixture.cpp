#include "DeviceLinkFixture.h"

#include "Global/DataCenter.h"
#include "connection/SocketInterFace.h"

#include <QFile>

#include <cstring>

namespace tarn::test {

void DeviceLinkTest::SetUp()
{
    AppDirTest::SetUp();
    startDevice(deviceOptions());
}

void DeviceLinkTest::TearDown()
{
    ISocketInterFace::DeleteObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
    CDataCenter::UnInstance();
    m_simulator.reset();
    AppDirTest::TearDown();
}

devsim::Options DeviceLinkTest::deviceOptions() const
{
    devsim::Options options;
    options.port = 0;
    options.password = kDevicePassword;
    options.serial = kDeviceSerial;
    return options;
}

void DeviceLinkTest::startDevice(devsim::Options options)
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

void DeviceLinkTest::command(const std::string& line)
{
    std::string error;
    ASSERT_TRUE(m_simulator->command(line, error)) << error;
}

Tarn_DeviceInfo DeviceLinkTest::deviceRecord() const
{
    Tarn_DeviceInfo device = Tarn_NewDeviceInfo();
    device.ID = 1;
    std::strcpy(device.Name, "sim");
    std::strcpy(device.Address, "127.0.0.1");
    std::strcpy(device.Password, kDevicePassword);
    device.Port = m_simulator ? m_simulator->ports().at(0) : 1;
    return device;
}

ISocketInterFace& DeviceLinkTest::connection()
{
    return *ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
}

std::size_t DeviceLinkTest::countEvents(const std::string& name) const
{
    const std::string marker = "\"event\":\"" + name + "\"";
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const auto& line : m_events)
        count += line.find(marker) != std::string::npos;
    return count;
}

bool DeviceLinkTest::hasEvent(const std::string& name, const std::string& part) const
{
    const std::string marker = "\"event\":\"" + name + "\"";
    for (const auto& line : m_events) {
        if (line.find(marker) != std::string::npos && line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

bool DeviceLinkTest::waitForEvent(
    const std::string& name, const std::string& part, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return hasEvent(name, part); });
}

std::string DeviceLinkTest::connectionLog() const
{
    QFile file(appDir() + QStringLiteral("/VeskConnectDeviceLog.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace tarn::test
