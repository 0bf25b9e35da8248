#include "ConfigFixture.h"

#include "Global/DataCenter.h"
#include "Global/Ping.h"
#include "TarnClient.h"

namespace tarn::test {

using namespace std::chrono_literals;

namespace {
constexpr const char* kPassword = "s3cret-pass";
}

void ConfigApiTest::SetUp()
{
    AppDirTest::SetUp();
    setPingRunner([](const QString&, const QStringList&, int) { return 0; });
    devsim::Options options;
    options.port = 0;
    options.password = kPassword;
    options.kind = deviceKind;
    options.channels = deviceKind == devsim::DeviceKind::Recorder ? kRecorderChannels : 1;
    simulator = std::make_unique<devsim::Simulator>(std::move(options), [this](const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(line);
        m_changed.notify_all();
    });
    std::string error;
    ASSERT_TRUE(simulator->start(error)) << error;
    ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(waitForMessage(0, [](const HostMessage& m) {
        return m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_ALL_DATA_READ;
    }));
    device = Tarn_Client_AddDeviceByIP("127.0.0.1", simulator->ports().at(0), "admin", kPassword, 0,
        "127.0.0.1", 0, 0, 0, Tarn_AddDevice_Checked);
    ASSERT_GT(device, 0);
    ASSERT_TRUE(
        waitFor([&] { return CDataCenter::Instance()->GetDevStatus(device) == DEV_STATUS_ONLINE; }, 15s));
}

void ConfigApiTest::TearDown()
{
    Tarn_Client_UnInit();
    simulator.reset();
    setPingRunner(nullptr);
    AppDirTest::TearDown();
}

std::optional<HostMessage> ConfigApiTest::waitForMessage(
    std::size_t from, const std::function<bool(const HostMessage&)>& match, std::chrono::milliseconds limit)
{
    std::optional<HostMessage> found;
    waitFor(
        [&] {
            const auto all = host.messages();
            for (std::size_t i = from; i < all.size(); ++i) {
                if (match(all[i])) {
                    found = all[i];
                    return true;
                }
            }
            return false;
        },
        limit);
    return found;
}

std::optional<HostMessage> ConfigApiTest::configAnswer(std::size_t from, int code, int type)
{
    return waitForMessage(from,
        [&](const HostMessage& m) { return m.type == TARN_MSG_CONFIG && m.code == code && m.p3 == type; });
}

int ConfigApiTest::write(int type, int channel, std::vector<char>& record)
{
    const std::size_t from = messageCount();
    EXPECT_EQ(
        Tarn_Client_SetDeviceConfig(device, channel, type, record.data(), static_cast<int>(record.size())),
        1);
    const auto answer = configAnswer(from, TARN_CONFIG_WRITTEN, type);
    return answer ? static_cast<int>(answer->s1.integer) : 0;
}

long ConfigApiTest::read(int type, int channel, std::vector<char>& record, int extra)
{
    const std::size_t from = messageCount();
    EXPECT_EQ(Tarn_Client_GetDeviceConfig(
                  device, channel, type, record.data(), static_cast<int>(record.size()), extra),
        1);
    const auto answer = configAnswer(from, TARN_CONFIG_READ, type);
    if (!answer)
        return 0;
    EXPECT_EQ(answer->s1.integer, reinterpret_cast<std::intptr_t>(record.data()));
    EXPECT_EQ(answer->s2.integer, static_cast<std::int64_t>(record.size()));
    return static_cast<long>(answer->n);
}

std::size_t ConfigApiTest::loginResults() const
{
    std::size_t n = 0;
    for (const HostMessage& m : host.messages())
        n += m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOGIN_RESULT && m.p3 == 1;
    return n;
}

std::size_t ConfigApiTest::countEvents(const std::string& name) const { return events(name).size(); }

std::vector<std::string> ConfigApiTest::events(const std::string& name) const
{
    const std::string marker = "\"event\":\"" + name + "\"";
    std::lock_guard lock(m_mutex);
    std::vector<std::string> found;
    for (const auto& line : m_events) {
        if (name.empty() || line.find(marker) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

bool ConfigApiTest::waitForEvent(const std::string& name, std::size_t count, std::chrono::milliseconds limit)
{
    return waitFor([&] { return countEvents(name) >= count; }, limit);
}

void ConfigApiTest::deviceCommand(const std::string& line)
{
    std::string error;
    ASSERT_TRUE(simulator->command(line, error)) << error;
}

} // namespace tarn::test
