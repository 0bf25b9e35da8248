// Passwords reach no log: not the application folder's files (logs, stores,
// the exported device list), not a debug line with every category on, not
// the simulated device's output.

#include "Global/Ping.h"
#include "HostRecorder.h"
#include "Simulator.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

// Each one distinct, so that a find names the path it took.
constexpr const char* kDevicePassword = "Dev1ce-Plant-7781";
// The search looks for substrings, so none of the seven values may contain another; otherwise one
// leak would be reported under two names.
constexpr const char* kNewDevicePassword = "Dev1ce-Plant-Changed-19";
constexpr const char* kWrongDevicePassword = "Dev1ce-Plant-Wrong-62";
constexpr const char* kUserPassword = "Us3r-Plant-4402";
constexpr const char* kNewUserPassword = "Us3r-Plant-Changed-55";
constexpr const char* kWrongUserPassword = "Us3r-Plant-Wrong-31";
constexpr const char* kOperatorPassword = "Us3r-Plant-Operator-08";
constexpr int kOperatorRight = 1;

// Guards g_debugLines. Qt may call a message handler from whichever thread logs, while the test
// thread reads the list.
std::mutex g_linesMutex;
std::vector<std::string> g_debugLines;

// The handler is a plain function pointer and cannot carry the fixture, so the lines are kept at
// namespace scope. The category goes in front of the text so that a find names its source, and a
// null category becomes an empty string because std::string must not be built from a null pointer.
void keepLine(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard lock(g_linesMutex);
    g_debugLines.push_back(std::string(context.category ? context.category : "") + ": " + text.toStdString());
}

class PasswordLeakTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // The temporary QSettings writes its value out when it is destroyed at the end of the
        // statement, so the file holds the password before Tarn_Client_Init runs.
        QSettings(appDir() + "/config.ini", QSettings::IniFormat)
            .setValue("Security/InitialAdminPassword", kUserPassword);
        // Without this rule a category that is switched off would drop its lines before the
        // handler sees them, and the search would miss them.
        QLoggingCategory::setFilterRules("tarn.*=true");
        m_previousHandler = qInstallMessageHandler(&keepLine);
        setPingRunner([](const QString&, const QStringList&, int) { return 0; });
        devsim::Options options;
        // Port 0 lets the system choose free ports; addDevice() reads the real ones from ports().
        // Two devices are needed, one for the right password and one for the wrong one.
        options.port = 0;
        options.password = kDevicePassword;
        options.count = 2;
        m_simulator
            = std::make_unique<devsim::Simulator>(std::move(options), [this](const std::string& line) {
                  // The lock pairs with the one in placesOf(), so a line that arrives during a
                  // search cannot disturb the loop over m_events.
                  std::lock_guard lock(m_eventsMutex);
                  m_events.push_back(line);
              });
        std::string error;
        ASSERT_TRUE(m_simulator->start(error)) << error;
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
    }

    void TearDown() override
    {
        // The test body shuts the library down itself, but a failed ASSERT leaves it early, so
        // this call covers that path. It comes before the handler is put back, so late lines still
        // go to keepLine.
        Tarn_Client_UnInit();
        // The simulator's callback writes to m_events under m_eventsMutex. Both are declared after
        // m_simulator and would be destroyed before it, so it has to end here, while they still
        // exist.
        m_simulator.reset();
        setPingRunner(nullptr);
        qInstallMessageHandler(m_previousHandler);
        QLoggingCategory::setFilterRules("");
        AppDirTest::TearDown();
    }

    // Whether a login result of the device came, a successful one when `succeeded`.
    bool loginAnswered(long device, bool succeeded) const
    {
        for (const HostMessage& m : host.messages()) {
            if (m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOGIN_RESULT && m.p1 == device
                && (!succeeded || m.p3 == 1))
                return true;
        }
        return false;
    }

    long addDevice(int index, const char* name, const char* password)
    {
        return Tarn_Client_AddDeviceByIP("127.0.0.1",
            m_simulator->ports().at(static_cast<std::size_t>(index)), "admin", password, 0, name, 0, 0, 0,
            Tarn_AddDevice_CheckedLogin);
    }

    // Where `secret` was found: file paths, "debug line ...", "device output ...".
    // The application folder's settings are left out: the test plants the
    // first administrator's password there.
    std::vector<std::string> placesOf(const char* secret) const
    {
        std::vector<std::string> places;
        // Hidden files and subfolders are included, so the per-user stores and the export folder
        // are searched along with the top level.
        QDirIterator files(appDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // The full path is compared, so a config.ini in a subfolder would still be searched.
            if (file.fileName() == appDir() + "/config.ini")
                continue;
            // The contents are compared as raw bytes, which treats binary stores and text logs
            // alike.
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
                places.push_back(file.fileName().toStdString());
        }
        {
            // The block releases this lock before the next one is taken. The two mutexes are never
            // held together, so no lock order has to be kept.
            std::lock_guard lock(g_linesMutex);
            for (const std::string& line : g_debugLines) {
                if (line.find(secret) != std::string::npos)
                    places.push_back("debug line " + line);
            }
        }
        std::lock_guard lock(m_eventsMutex);
        for (const std::string& line : m_events) {
            if (line.find(secret) != std::string::npos)
                places.push_back("device output " + line);
        }
        return places;
    }

    HostRecorder host;

private:
    std::unique_ptr<devsim::Simulator> m_simulator;
    mutable std::mutex m_eventsMutex;
    std::vector<std::string> m_events;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(PasswordLeakTest, PlantedPasswordsAppearInNoLogDebugLineOrDeviceOutput)
{
    // The refused login comes first, so the wrong password takes its path before anyone is logged
    // in.
    EXPECT_NE(Tarn_Client_UserLogin("admin", kWrongUserPassword, Tarn_Login_Local, nullptr), 1);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", kUserPassword, Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_IsFinishReadLocalDevInfo() == 1; }, 15s));
    ASSERT_EQ(Tarn_Client_AddUser("operator", kOperatorPassword, kOperatorRight), 1);

    const long good = addDevice(0, "gate", kDevicePassword);
    const long refused = addDevice(1, "yard", kWrongDevicePassword);
    ASSERT_GT(good, 0);
    ASSERT_GT(refused, 0);
    ASSERT_TRUE(waitFor([&] { return loginAnswered(good, true); }, 15s));
    // A refused login also sends a result, with p3 other than 1. Waiting for it makes sure the
    // wrong password has been used before the search begins.
    ASSERT_TRUE(waitFor([&] { return loginAnswered(refused, false); }, 15s));

    Tarn_DeviceInfo changed{};
    // The record is read first so that the edit below changes the password and leaves the other
    // fields as they are.
    ASSERT_EQ(Tarn_Client_GetDeviceInfo(good, &changed), 1);
    // strncpy fills the rest of the range with zeros, so no tail of the longer or shorter earlier
    // value stays behind the new one.
    std::strncpy(changed.Password, kNewDevicePassword, sizeof changed.Password - 1);
    EXPECT_EQ(Tarn_Client_EditDevice(good, &changed), 0);
    EXPECT_EQ(Tarn_Client_EditUser("admin", "admin", kNewUserPassword, 0), 1);
    // The export goes below the application folder so that placesOf() finds it there.
    ASSERT_TRUE(QDir().mkpath(appDir() + "/export"));
    EXPECT_EQ(Tarn_Client_ExportDevicesDB(appDir() + "/export"), 0);
    EXPECT_TRUE(QFile::exists(appDir() + "/export/devices.backup"));
    // The shutdown comes before the search, so whatever it writes or logs is searched too.
    Tarn_Client_UnInit();

    {
        std::lock_guard lock(g_linesMutex);
        // Finding nothing in an empty list would prove nothing, so the test stops here if no line
        // was kept.
        ASSERT_FALSE(g_debugLines.empty()) << "the debug categories were on";
    }
    for (const char* secret : {kDevicePassword, kNewDevicePassword, kWrongDevicePassword, kUserPassword,
             kNewUserPassword, kWrongUserPassword, kOperatorPassword}) {
        // ADD_FAILURE does not end the test, so one run lists every place of every password.
        for (const std::string& place : placesOf(secret))
            ADD_FAILURE() << secret << " in " << place;
    }
}

} // namespace
} // namespace tarn::test
