/*
 * Runs the library in a temporary folder of its own and turns its asynchronous answers into plain
 * return values. The constructor prepares the folder, start must succeed before devices are added,
 * and stop or the destructor ends the run. Waiting goes through the host, which receives the
 * library's messages.
 */
#include "Library.h"

#include <QByteArray>
#include <QSettings>

namespace tarn::bench {

using namespace std::chrono_literals;

namespace {

// Names are unique in a list: one per port.
QByteArray deviceName(int port) { return "bench-" + QByteArray::number(port); }

} // namespace

Library::Library(BenchHost& host, const std::map<QString, QVariant>& settings)
    : m_host(host)
{
    // The variable belongs to the whole process, so a second Library replaces the first one's
    // folder in it.
    qputenv("TARN_APP_DIR", m_folder.path().toLocal8Bit());
    QSettings config(m_folder.path() + "/config.ini", QSettings::IniFormat);
    for (const auto& [key, value] : settings)
        config.setValue(key, value);
}

Library::~Library() { stop(); }

std::optional<std::chrono::microseconds> Library::start()
{
    if (Tarn_Client_Init(nullptr, &BenchHost::callback, &m_host, TarnClientType_Arden) != 0)
        return std::nullopt;
    // Set before the login, so that stop also uninitialises a library whose login failed.
    m_started = true;
    const auto since = Clock::now();
    if (Tarn_Client_UserLogin("admin", kAdminPassword, Tarn_Login_Local, nullptr) != 1)
        return std::nullopt;
    const auto read = m_host.waitFor(
        [](const Arrival& a) { return a.type == TARN_MSG_WINDOW && a.code == TARN_WINDOW_ALL_DATA_READ; },
        since, 30s);
    if (!read)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::microseconds>(read->at - since);
}

void Library::stop()
{
    // May be called again, as the destructor does after an explicit stop: the flag lets the
    // uninitialising happen once per start.
    if (m_started)
        Tarn_Client_UnInit();
    m_started = false;
    m_host.clear();
}

long Library::addOnline(int port, std::chrono::seconds limit)
{
    const auto since = Clock::now();
    const long id = Tarn_Client_AddDeviceByIP("127.0.0.1", port, "admin", kDevicePassword, 0,
        deviceName(port).constData(), 0, 0, 0, Tarn_AddDevice_CheckedLogin);
    if (id <= 0)
        return id;
    // Results for other devices, or with another p3, do not end the wait. When the limit passes
    // the caller gets 0, though the device was added.
    const auto login = m_host.waitFor(
        [id](const Arrival& a) {
            return a.type == TARN_MSG_DEVICE && a.code == TARN_DEVICE_LOGIN_RESULT && a.device == id
                && a.p3 == 1;
        },
        since, limit);
    return login ? id : 0;
}

long Library::addStored(int port)
{
    return Tarn_Client_AddDeviceByIP("127.0.0.1", port, "admin", kDevicePassword, 0,
        deviceName(port).constData(), 0, 0, 0, Tarn_AddDevice_Checked);
}

} // namespace tarn::bench
