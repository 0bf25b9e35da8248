// The configuration session's file transfers and password recovery against
// the simulated device: what the device receives, what comes back, and the
// one callback that ends each transfer.

#include "DeviceLinkFixture.h"
#include "Global/AppPaths.h"
#include "Global/DataCenter.h"
#include "HostRecorder.h"
#include "Recovery.h"
#include "TarnClient.h"
#include "connection/DeviceConfigSession.h"
#include "connection/SocketInterFace.h"
#include "kostra.h"

#include <json/json.h>

#include <QFile>

#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace tarn::test {
namespace {

constexpr unsigned long kGeneralSetting = 9;
constexpr int kDeviceTakesIt = 100;

// The ends of transfers, as the SDK's callback thread reports them.
struct TransferEnds {
    struct End {
        int result;
        int code;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<End> ends;

    static void sent(long, int result, int code, char*, void* user)
    {
        static_cast<TransferEnds*>(user)->add({result, code});
    }
    static void received(long, int, int bytes, int result, void* user)
    {
        static_cast<TransferEnds*>(user)->add({result, bytes});
    }
    void add(End end)
    {
        std::lock_guard lock(mutex);
        ends.push_back(end);
        changed.notify_all();
    }
    std::vector<End> waitForOne()
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return !ends.empty(); });
        return ends;
    }
};

class ConfigSessionFilesTest : public DeviceLinkTest {
protected:
    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &m_host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return m_host.count() > 0; }));
        Tarn_DeviceInfo record = deviceRecord();
        Tarn_DeviceInfo out = record;
        m_login = connection().ConnectDevice(record, &out);
        ASSERT_GT(m_login, 0);
        CDataCenter& data = *CDataCenter::Instance();
        m_id = data.AddDevInfoByCloud(&record);
        ASSERT_GT(m_id, 0);
        data.GetDevcInfo(m_id)->LoginID = m_login;
        data.SetDevStatus(m_id, DEV_STATUS_ONLINE);
        m_session = std::make_unique<CDeviceConfigSession>(std::to_string(m_id), m_id, -1, -1);
    }

    void TearDown() override
    {
        m_session.reset();
        Tarn_Client_UnInit();
        DeviceLinkTest::TearDown();
    }

    std::string general()
    {
        std::string bytes(229, '\0');
        unsigned long length = 0;
        EXPECT_EQ(
            KOSTRA_GetDevConfig(m_login, kGeneralSetting, -1, bytes.data(), bytes.size(), &length, 5000), 1);
        return bytes;
    }
    void setGeneral(char fill)
    {
        const std::string bytes(229, fill);
        ASSERT_EQ(KOSTRA_SetDevConfig(m_login, kGeneralSetting, -1, bytes.data(), bytes.size(), 5000), 1);
    }
    std::string path(const char* name) const { return (applicationDir() + "/" + name).toStdString(); }

    HostRecorder m_host;
    long m_login = 0;
    long m_id = 0;
    std::unique_ptr<CDeviceConfigSession> m_session;
};

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(ConfigSessionFilesTest, AnExportedConfigurationImportsBack)
{
    setGeneral('a');
    std::string file = path("device.cfg");
    TransferEnds exported;
    ASSERT_EQ(m_session->GetLocalExportConfig(2, 0, file.data(), &TransferEnds::received, &exported), 1);
    const auto exportEnds = exported.waitForOne();
    ASSERT_EQ(exportEnds.size(), 1u);
    EXPECT_EQ(exportEnds[0].result, KOSTRA_EXPORT_DONE);
    const std::string text = fileText(file);
    EXPECT_EQ(exportEnds[0].code, static_cast<int>(text.size()));
    Json::Value parsed;
    ASSERT_TRUE(Json::Reader().parse(text, parsed)) << "the exported file is the device's settings document";

    setGeneral('b');
    TransferEnds imported;
    ASSERT_EQ(m_session->SetLocalImportConfig(
                  1, 0, file.data(), static_cast<int>(text.size()), &TransferEnds::sent, &imported),
        1);
    const auto importEnds = imported.waitForOne();
    ASSERT_EQ(importEnds.size(), 1u);
    EXPECT_EQ(importEnds[0].result, KOSTRA_TRANSFER_DONE);
    EXPECT_EQ(general(), std::string(229, 'a'));
    EXPECT_TRUE(waitForEvent("import", "\"taken\":true"));
}

TEST_F(ConfigSessionFilesTest, AFileTheDeviceCannotReadIsRefusedAndChangesNothing)
{
    setGeneral('c');
    std::string file = path("broken.cfg");
    std::ofstream(file) << "not a configuration";
    TransferEnds imported;
    ASSERT_EQ(m_session->SetLocalImportConfig(1, 0, file.data(), 19, &TransferEnds::sent, &imported), 1);
    const auto ends = imported.waitForOne();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].result, KOSTRA_TRANSFER_REFUSED);
    EXPECT_EQ(ends[0].code, KOSTRA_FILE_REJECTED);
    EXPECT_EQ(general(), std::string(229, 'c'));
}

TEST_F(ConfigSessionFilesTest, TransfersThatCannotStartGiveANegativeResultAndNoCallback)
{
    std::string missing = path("missing.cfg");
    TransferEnds ends;
    EXPECT_LT(m_session->SetLocalImportConfig(1, 0, missing.data(), 10, &TransferEnds::sent, &ends), 0);
    command("fail json.set -10000");
    std::string file = path("export.cfg");
    EXPECT_LT(m_session->GetLocalExportConfig(2, 0, file.data(), &TransferEnds::received, &ends), 0);
    EXPECT_EQ(m_session->GetLocalExportConfig(3, 0, file.data(), &TransferEnds::received, &ends), 0);
    // The SDK's callbacks run in order: a later transfer's end means none of the failed ones is coming.
    TransferEnds later;
    ASSERT_EQ(m_session->GetLocalExportConfig(2, 0, file.data(), &TransferEnds::received, &later), 1);
    later.waitForOne();
    EXPECT_TRUE(ends.ends.empty());
}

TEST_F(ConfigSessionFilesTest, TheAlarmVoiceIsAnnouncedAndSentWhole)
{
    const std::string voice = path("customAlarmVoice.pcm");
    TransferEnds ends;
    EXPECT_EQ(m_session->SetDevFileData(nullptr, 1, 0, &TransferEnds::sent, &ends), -2);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(voice))) << "an absent voice file is created empty";

    std::ofstream(voice, std::ios::binary) << std::string(100000, '\x55');
    ASSERT_EQ(m_session->SetDevFileData(nullptr, 1, 0, &TransferEnds::sent, &ends), 1);
    const auto got = ends.waitForOne();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].result, KOSTRA_TRANSFER_DONE);
    EXPECT_TRUE(waitForEvent("alarm-voice", "\"bytes\":100000"));
}

class PasswordRecoveryTest : public ConfigSessionFilesTest {
protected:
    tagTarn_RestorePwdInfo recovery(const char* operation, char* data)
    {
        tagTarn_RestorePwdInfo record{};
        record.readReply = 1;
        std::strcpy(record.address, "127.0.0.1");
        record.port = static_cast<std::uint16_t>(port());
        std::strncpy(record.operation, operation, sizeof record.operation - 1);
        record.data = data;
        return record;
    }
    int ask(const char* operation, char* data)
    {
        auto record = recovery(operation, data);
        return m_session->GetRestorePwdInfo(&record);
    }
    int step(const char* operation, std::string data)
    {
        auto record = recovery(operation, data.data());
        return m_session->SetRestorePwdInfo(&record);
    }
    long loginWith(const char* password)
    {
        Tarn_DeviceInfo device = deviceRecord();
        std::strncpy(device.Password, password, sizeof device.Password - 1);
        Tarn_DeviceInfo out = device;
        return connection().ConnectDevice(device, &out);
    }
};

TEST_F(PasswordRecoveryTest, ARightAnswerLetsOneNewPasswordIn)
{
    char data[4096] = {};
    ASSERT_EQ(ask("GetSafetyAbility", data), kDeviceTakesIt);
    std::int32_t offers[3];
    std::memcpy(offers, data, sizeof offers);
    EXPECT_EQ(offers[0], 1);
    EXPECT_EQ(offers[1], 1);
    EXPECT_EQ(offers[2], 0);
    ASSERT_EQ(ask("GetSafetyQuestion", data), kDeviceTakesIt);
    EXPECT_STREQ(data, "Name of your first school?");
    EXPECT_STREQ(data + 256, "Name of your first pet?");

    const std::string password = R"({"NewPassword": "n3w-pass"})";
    EXPECT_NE(step("SetNewPassword", password), kDeviceTakesIt) << "no right answer yet";
    EXPECT_NE(step("CheckSafetyAnswer", R"({"Answer": ["tarn", "dog"]})"), kDeviceTakesIt);
    EXPECT_NE(step("SetNewPassword", password), kDeviceTakesIt) << "a wrong answer allows nothing";
    EXPECT_EQ(step("CheckSafetyAnswer", R"({"Answer": ["tarn", "sim"]})"), kDeviceTakesIt);
    EXPECT_EQ(step("SetNewPassword", password), kDeviceTakesIt);
    EXPECT_NE(step("SetNewPassword", R"({"NewPassword": "again"})"), kDeviceTakesIt)
        << "one change per answer";

    EXPECT_GT(loginWith("n3w-pass"), 0);
    EXPECT_LT(loginWith(kDevicePassword), 0);
}

TEST_F(PasswordRecoveryTest, TheCodeOfTheQrCodeLetsANewPasswordIn)
{
    char data[4096] = {};
    ASSERT_EQ(ask("GetVerifyQRCode", data), kDeviceTakesIt);
    std::int32_t size = 0;
    std::memcpy(&size, data, sizeof size);
    const std::string code(data + 4);
    EXPECT_EQ(size, static_cast<std::int32_t>(code.size()));
    const std::string challenge = code.substr(code.rfind(':') + 1);

    EXPECT_NE(step("CheckVerifyCode", R"({"VerifyCode": "00000000"})"), kDeviceTakesIt);
    const std::string right = devsim::verifyCodeOf(kDeviceSerial, challenge);
    EXPECT_EQ(step("CheckVerifyCode", R"({"VerifyCode": ")" + right + "\"}"), kDeviceTakesIt);
    EXPECT_EQ(step("SetNewPassword", R"({"NewPassword": "by-code"})"), kDeviceTakesIt);
    EXPECT_GT(loginWith("by-code"), 0);
}

} // namespace
} // namespace tarn::test
