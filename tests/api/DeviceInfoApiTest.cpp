// Device logs, firmware upgrades and the configuration transfers through
// the exported functions, against a simulated recorder: what the host hears
// and what the device receives.

#include "ConfigFixture.h"
#include "Global/AppPaths.h"
#include "Global/DataCenter.h"
#include "Recovery.h"
#include "TarnClient.h"
#include "UserRecords.h"
#include "api/TarnConfigRecords.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kStateEnded = 0;
constexpr int kStateFinished = 1;
constexpr int kStateStarted = 2;
constexpr int kStateProgress = 4;
constexpr int kStateSent = 6;
constexpr int kBatchItem = 2;
constexpr int kPageItems = 128;
constexpr long kFarFuture = 4102444800; // 2100-01-01

class DeviceInfoApiTest : public ConfigApiTest {
protected:
    QString name() const
    {
        return QString::fromLocal8Bit(CDataCenter::Instance()->GetDevcInfo(device)->Name);
    }
    std::string path(const char* file) const { return (applicationDir() + "/" + file).toStdString(); }

    std::vector<HostMessage> matching(std::size_t from, int type, int code) const
    {
        std::vector<HostMessage> out;
        const auto all = host.messages();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].type == type && all[i].code == code)
                out.push_back(all[i]);
        return out;
    }
    // The log entries and the page state a log request brought.
    struct Page {
        std::vector<tagTarn_LogInfo> records;
        HostMessage state;
    };
    Page page(int direction, bool expectState = true)
    {
        const std::size_t from = messageCount();
        EXPECT_EQ(Tarn_Client_QueryDeviceLogInfo(name(), 0, 0, 0, kFarFuture, direction), 0);
        // Each entry tells the size of its page; a state may follow the last.
        waitForMessage(from, [&](const HostMessage& m) {
            const auto entries = matching(from, TARN_MSG_DEVICE, TARN_DEVICE_LOG_ENTRY);
            return m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOG_ENTRY
                && entries.size() >= static_cast<std::size_t>(std::max(entries.front().p3, 1));
        });
        const auto state = waitForMessage(
            from,
            [](const HostMessage& m) { return m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOG_PAGE; },
            expectState ? 20s : 300ms);
        Page result;
        result.state = state.value_or(HostMessage{});
        for (const HostMessage& m : matching(from, TARN_MSG_DEVICE, TARN_DEVICE_LOG_ENTRY)) {
            tagTarn_LogInfo record{};
            std::memcpy(&record, m.s1.text.data(), std::min(sizeof record, m.s1.text.size()));
            result.records.push_back(record);
        }
        return result;
    }
    // The upgrade messages of `device` after `from` until its final state,
    // of an upgrade whose transfer started: "started" comes first, also
    // before the end of a transfer that fails at once.
    std::vector<HostMessage> upgradeOf(std::size_t from, long id)
    {
        waitForMessage(from, [&](const HostMessage& m) {
            return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_UPGRADE_PROGRESS && m.p1 == id
                && (m.s1.integer == kStateEnded || m.s1.integer == kStateFinished);
        });
        std::vector<HostMessage> out;
        for (const HostMessage& m : matching(from, TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS))
            if (m.p1 == id)
                out.push_back(m);
        EXPECT_TRUE(!out.empty() && out.front().s1.integer == kStateStarted)
            << "the first of " << out.size() << " steps is no start";
        return out;
    }
    static constexpr int kExport = 365;
    static constexpr int kImport = 366;
    // The result an export or import of `record` reports to the host.
    long transfer(int type, tagTarn_DeviceImportAndExportConfig& record)
    {
        auto* bytes = reinterpret_cast<char*>(&record);
        const std::size_t from = messageCount();
        EXPECT_EQ(type == kExport ? Tarn_Client_GetDeviceConfig(device, 0, type, bytes, sizeof record, 0)
                                  : Tarn_Client_SetDeviceConfig(device, 0, type, bytes, sizeof record),
            1);
        const auto answer
            = configAnswer(from, type == kExport ? TARN_CONFIG_READ : TARN_CONFIG_WRITTEN, type);
        if (!answer)
            return 0;
        return type == kExport ? static_cast<int>(answer->n) : static_cast<long>(answer->s1.integer);
    }
    static std::string fileText(const std::string& name)
    {
        QFile file(QString::fromStdString(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
    }
    std::string firmware(const char* file, std::size_t bytes, bool valid = true)
    {
        std::string content = valid ? "TARNFW01" : "NOTFW000";
        for (std::size_t i = content.size(); i < bytes; ++i)
            content.push_back(static_cast<char>(i * 131 % 251));
        std::ofstream(path(file), std::ios::binary) << content;
        return content;
    }
};

TEST_F(DeviceInfoApiTest, TheLogIsPagedAndPreviousPagesAreReplayed)
{
    for (int i = 0; i < 2 * kPageItems + 10; ++i)
        deviceCommand("log SaveConfig Config:" + std::to_string(i) + "%s");

    const Page first = page(0);
    ASSERT_EQ(first.records.size(), static_cast<std::size_t>(kPageItems));
    EXPECT_EQ(first.state.p2, 0);
    EXPECT_EQ(first.state.p3, 1);
    const Page second = page(2);
    ASSERT_EQ(second.records.size(), static_cast<std::size_t>(kPageItems));
    EXPECT_EQ(second.state.p2, 1);
    EXPECT_EQ(second.state.p3, 1);
    const Page last = page(2);
    EXPECT_LT(last.records.size(), static_cast<std::size_t>(kPageItems));
    EXPECT_EQ(last.state.p3, 0) << "a short page is the last";

    // A stored item reads as the device wrote it, "%" taken out.
    const tagTarn_LogInfo& stored = second.records.front();
    EXPECT_EQ(stored.nKind, 2u);
    EXPECT_STREQ(stored.szText1, "Config");
    EXPECT_EQ(std::string(stored.szText2).find('%'), std::string::npos);
    EXPECT_EQ(stored.lDeviceID, device);

    const Page back = page(1);
    ASSERT_EQ(back.records.size(), second.records.size());
    EXPECT_EQ(back.records.front().nReplay, 1u);
    EXPECT_STREQ(back.records.front().szText2, second.records.front().szText2);
    EXPECT_EQ(back.records.front().nPageRecords, static_cast<std::uint32_t>(kPageItems));
}

TEST_F(DeviceInfoApiTest, APageThatFailsOnceIsTriedAgain)
{
    deviceCommand("fail log.find -10000");
    const Page first = page(0, false);
    EXPECT_FALSE(first.records.empty());
}

TEST_F(DeviceInfoApiTest, AnUnknownOrForeignDeviceHasNoLog)
{
    EXPECT_EQ(Tarn_Client_QueryDeviceLogInfo("no such device", 0, 0, 0, kFarFuture, 0), -1);
    EXPECT_EQ(Tarn_Client_ExportDeviceLogInfo("no such device", 0, 0, 0, kFarFuture, nullptr, nullptr), -1);
}

struct ExportedLog {
    std::mutex mutex;
    std::vector<int> counts;
    std::vector<std::string> texts;
    static void callback(tagTarn_LogInfo* record, int n, void* user)
    {
        auto* self = static_cast<ExportedLog*>(user);
        std::lock_guard lock(self->mutex);
        self->counts.push_back(n);
        self->texts.emplace_back(record->szText1);
    }
    std::vector<int> waitForEnd()
    {
        waitFor(
            [&] {
                std::lock_guard lock(mutex);
                return !counts.empty() && counts.back() == -200;
            },
            30s);
        std::lock_guard lock(mutex);
        return counts;
    }
};

TEST_F(DeviceInfoApiTest, AnExportDeliversEveryItemThenEnds)
{
    for (int i = 0; i < kPageItems + 5; ++i)
        deviceCommand("log SaveConfig Export:" + std::to_string(i));
    ExportedLog log;
    ASSERT_EQ(Tarn_Client_ExportDeviceLogInfo(
                  name(), 0, 0, 0, kFarFuture, reinterpret_cast<void*>(&ExportedLog::callback), &log),
        0);
    const auto counts = log.waitForEnd();
    ASSERT_GE(counts.size(), static_cast<std::size_t>(kPageItems + 6));
    EXPECT_EQ(counts.front(), kPageItems);
    EXPECT_EQ(std::count(counts.begin(), counts.end(), -200), 1);
    int exported = 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        exported += counts[i] > 0 && log.texts[i] == "Export";
    EXPECT_EQ(exported, kPageItems + 5);
}

// A device that answers every page from its first item again is not paged
// for ever: paging and the export stop once its positions no longer rise.
TEST_F(DeviceInfoApiTest, PagingStopsWhenTheDevicesPositionsDoNotRise)
{
    for (int i = 0; i < 2 * kPageItems + 10; ++i)
        deviceCommand("log SaveConfig Stuck:" + std::to_string(i));
    deviceCommand("stuck-log");
    EXPECT_EQ(page(0).state.p3, 1);
    EXPECT_EQ(page(2).state.p3, 0) << "no next page after a page that did not move on";

    ExportedLog log;
    ASSERT_EQ(Tarn_Client_ExportDeviceLogInfo(
                  name(), 0, 0, 0, kFarFuture, reinterpret_cast<void*>(&ExportedLog::callback), &log),
        0);
    const auto counts = log.waitForEnd();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), -200);
    EXPECT_LE(counts.size(), static_cast<std::size_t>(2 * kPageItems + 1));
}

TEST_F(DeviceInfoApiTest, AnEmptyLogIsReportedBeforeTheEnd)
{
    ExportedLog log;
    ASSERT_EQ(Tarn_Client_ExportDeviceLogInfo(
                  name(), 0, 0, 0, 1, reinterpret_cast<void*>(&ExportedLog::callback), &log),
        0);
    EXPECT_EQ(log.waitForEnd(), (std::vector<int>{-100, -200}));
}

TEST_F(DeviceInfoApiTest, AnExportWhoseQueriesFailEndsWithAFailure)
{
    deviceCommand("hang");
    ExportedLog log;
    ASSERT_EQ(Tarn_Client_ExportDeviceLogInfo(
                  name(), 0, 0, 0, kFarFuture, reinterpret_cast<void*>(&ExportedLog::callback), &log),
        0);
    EXPECT_EQ(log.waitForEnd(), (std::vector<int>{-1, -200}));
    deviceCommand("resume");
}

TEST_F(DeviceInfoApiTest, AnUpgradeReportsProgressEndsOnceAndClosesItsLogin)
{
    const std::string content = firmware("firmware.bin", 300000);
    const std::size_t logouts = countEvents("logout");
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_StartDeviceUpgrade(device, path("firmware.bin").c_str(), 0, 0), 1);
    const auto steps = upgradeOf(from, device);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().s1.integer, kStateStarted);
    EXPECT_EQ(steps.back().s1.integer, kStateFinished);
    EXPECT_EQ(steps.back().p3, 100);
    int percent = -1;
    int finals = 0;
    bool sentAll = false;
    for (const HostMessage& step : steps) {
        if (step.s1.integer == kStateProgress) {
            EXPECT_GE(step.p3, percent);
            percent = step.p3;
        }
        sentAll = sentAll || step.s1.integer == kStateSent;
        finals += step.s1.integer == kStateEnded || step.s1.integer == kStateFinished;
    }
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(sentAll);
    EXPECT_EQ(finals, 1);

    const std::string digest
        = QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha256)
              .toHex()
              .toStdString();
    ASSERT_TRUE(waitForEvent("upgrade", 1));
    EXPECT_NE(events("upgrade").front().find(digest), std::string::npos)
        << "the device received the file whole";
    EXPECT_TRUE(waitForEvent("logout", logouts + 1)) << "the upgrade's own login is closed";
    EXPECT_EQ(CDataCenter::Instance()->GetDevcInfo(device)->UpgradeLoginID, 0);
}

TEST_F(DeviceInfoApiTest, FirmwareTheDeviceRefusesEndsTheUpgradeWithItsReason)
{
    firmware("other.bin", 1000, false);
    const std::size_t logouts = countEvents("logout");
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_StartDeviceUpgrade(device, path("other.bin").c_str(), 0, 0), 1);
    const auto steps = upgradeOf(from, device);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().s1.integer, kStateEnded);
    EXPECT_EQ(steps.back().s2.integer, 603);
    EXPECT_TRUE(waitForEvent("logout", logouts + 1));
}

TEST_F(DeviceInfoApiTest, ABatchGoesOnPastAnUnknownDeviceAndEnds)
{
    firmware("batch.bin", 2000);
    long devices[] = {device, 987654, device};
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_StartDeviceBatchUpgrade(path("batch.bin").c_str(), 0, devices, 3), 1);
    const auto end = waitForMessage(
        from,
        [](const HostMessage& m) {
            return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_UPGRADE_PROGRESS && m.p1 == -1;
        },
        30s);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->p2, kBatchItem);
    std::vector<std::pair<long, int>> finals;
    for (const HostMessage& m : matching(from, TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS))
        if (m.p1 != -1 && (m.s1.integer == kStateEnded || m.s1.integer == kStateFinished)) {
            EXPECT_EQ(m.p2, kBatchItem);
            finals.emplace_back(m.p1, static_cast<int>(m.s1.integer));
        }
    EXPECT_EQ(finals,
        (std::vector<std::pair<long, int>>{
            {device, kStateFinished}, {987654, kStateEnded}, {device, kStateFinished}}));
    EXPECT_EQ(countEvents("upgrade"), 2u);
}

TEST_F(DeviceInfoApiTest, ABatchGoesOnPastADeviceWhoseAddressNamesNoHost)
{
    firmware("batch.bin", 2000);
    CDataCenter::Instance()->ChangeDevcInfo(
        device, [](Tarn_DeviceInfo& d) { std::strcpy(d.Address, "no-such-host.invalid"); });
    long devices[] = {device, device};
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_StartDeviceBatchUpgrade(path("batch.bin").c_str(), 0, devices, 2), 1);
    ASSERT_TRUE(waitForMessage(
        from,
        [](const HostMessage& m) {
            return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_UPGRADE_PROGRESS && m.p1 == -1;
        },
        30s));
    int ended = 0;
    for (const HostMessage& m : matching(from, TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS))
        ended += m.p1 == device && m.s1.integer == kStateEnded;
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(CDataCenter::Instance()->GetDevcInfo(device)->LastError, 100);
    EXPECT_EQ(countEvents("upgrade"), 0u);
}

// ----- Shutting down while the device SDK still moves a file -----

class ShutdownDuringTransferTest : public DeviceInfoApiTest {
protected:
    // Starts a transfer whose file the device takes but never answers, and
    // shuts the library down while it waits: the SDK then ends it, after
    // the modules and the data store are gone. Its callback must reach
    // neither (nor make a new store); the sanitizer builds check the rest.
    void shutDownDuring(const std::function<void()>& start)
    {
        deviceCommand("stall file.data");
        start();
        ASSERT_TRUE(waitForEvent("stalled", 1));
        const auto begin = std::chrono::steady_clock::now();
        Tarn_Client_UnInit();
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s) << "the transfer does not hold the shutdown";
        EXPECT_FALSE(CDataCenter::Exists());
    }
};

TEST_F(ShutdownDuringTransferTest, AnAlarmVoiceOnItsWay)
{
    std::ofstream(path("customAlarmVoice.pcm"), std::ios::binary) << std::string(8000, '\x33');
    char unused = 0;
    shutDownDuring([&] { ASSERT_EQ(Tarn_Client_SetDeviceConfig(device, 1, 346, &unused, 1), 1); });
}

TEST_F(ShutdownDuringTransferTest, AnUpgradeOnItsWay)
{
    firmware("firmware.bin", 3000);
    shutDownDuring(
        [&] { ASSERT_EQ(Tarn_Client_StartDeviceUpgrade(device, path("firmware.bin").c_str(), 0, 0), 1); });
}

// ----- Configuration transfers by type number -----

TEST_F(DeviceInfoApiTest, ConfigurationExportAndImportReachTheHost)
{
    auto record = Tarn_NewConfigRecord<tagTarn_DeviceImportAndExportConfig>();
    std::strcpy(record->path, path("exported.cfg").c_str());
    EXPECT_EQ(transfer(kExport, *record), 1);
    QFile file(QString::fromStdString(path("exported.cfg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    record->fileSize = static_cast<std::uint32_t>(file.size());
    EXPECT_GT(record->fileSize, 0u);
    EXPECT_EQ(transfer(kImport, *record), 1);
    EXPECT_TRUE(waitForEvent("import", 1));
}

// A transfer is done only when its bytes and its final code say so. A
// device that runs dry before the size it announced fails the export, and
// the file of the last export stays as it was.
TEST_F(DeviceInfoApiTest, AnExportTheDeviceEndsEarlyFailsAndKeepsTheLastFile)
{
    const std::string file = path("exported.cfg");
    std::ofstream(file, std::ios::binary) << "the last export";
    auto record = Tarn_NewConfigRecord<tagTarn_DeviceImportAndExportConfig>();
    std::strcpy(record->path, file.c_str());
    deviceCommand("cut file.read 0");
    const std::size_t from = messageCount();
    EXPECT_NE(transfer(kExport, *record), 1);
    EXPECT_TRUE(configAnswer(from, TARN_CONFIG_READ, kExport).has_value()) << "the host hears of the failure";
    EXPECT_EQ(fileText(file), "the last export");
    EXPECT_EQ(QDir(applicationDir()).entryList({"exported.cfg*"}, QDir::Files), QStringList{"exported.cfg"});

    // A size beyond what the transfer counts is refused, not wrapped.
    deviceCommand("body-member json.set OPFile.FileSize 4294967311");
    EXPECT_LT(transfer(kExport, *record), 0);
    EXPECT_EQ(fileText(file), "the last export");

    // The next export is whole and replaces it.
    EXPECT_EQ(transfer(kExport, *record), 1);
    EXPECT_NE(fileText(file), "the last export");
}

// A final code that is not a number from 0 up (missing, negative, a text,
// beyond an int) does not make an import or an upgrade done.
TEST_F(DeviceInfoApiTest, AnImportOrUpgradeIsDoneOnlyWhenItsFinalCodeSaysSo)
{
    const std::string file = path("import.cfg");
    std::ofstream(file, std::ios::binary) << R"({"config": []})";
    auto record = Tarn_NewConfigRecord<tagTarn_DeviceImportAndExportConfig>();
    std::strcpy(record->path, file.c_str());
    record->fileSize = static_cast<std::uint32_t>(fileText(file).size());
    firmware("firmware.bin", 2000);
    for (const char* code : {"-1", "null", "\"0\"", "-4294967296", "4294967296", "0.5"}) {
        SCOPED_TRACE(code);
        deviceCommand(std::string("reply-member file.end code ") + code);
        const std::size_t from = messageCount();
        EXPECT_NE(transfer(kImport, *record), 1);
        EXPECT_TRUE(configAnswer(from, TARN_CONFIG_WRITTEN, kImport).has_value());

        deviceCommand(std::string("reply-member file.end code ") + code);
        const std::size_t upgradeFrom = messageCount();
        ASSERT_EQ(Tarn_Client_StartDeviceUpgrade(device, path("firmware.bin").c_str(), 0, 0), 1);
        const auto steps = upgradeOf(upgradeFrom, device);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().s1.integer, kStateEnded);
    }
}

TEST_F(DeviceInfoApiTest, ATransferThatCannotStartIsReportedToTheHost)
{
    auto absent = Tarn_NewConfigRecord<tagTarn_DeviceImportAndExportConfig>();
    std::strcpy(absent->path, path("absent.cfg").c_str());
    absent->fileSize = 100;
    EXPECT_LT(transfer(kImport, *absent), 0);
    auto cut = Tarn_NewConfigRecord<tagTarn_DeviceImportAndExportConfig>();
    std::memset(cut->path, 'p', sizeof cut->path); // a path cut at its field's end
    EXPECT_LT(transfer(kExport, *cut), 0);
}

// Nothing a host hands over as a secret reaches the debug output or the
// device's event lines: recovery answers and passwords, a new user's
// password, upload parameters.
TEST_F(DeviceInfoApiTest, NoSecretReachesTheLogs)
{
    static std::mutex mutex;
    static std::vector<std::string> lines;
    QLoggingCategory::setFilterRules("tarn.*=true");
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
              std::lock_guard lock(mutex);
              lines.push_back(text.toStdString());
          });

    char data[1024] = {};
    tagTarn_RestorePwdInfo recovery{};
    recovery.readReply = 1;
    std::strcpy(recovery.address, "127.0.0.1");
    recovery.port = static_cast<std::uint16_t>(simulator->ports().at(0));
    recovery.data = data;
    for (const auto& [operation, parameters] :
        {std::pair{"CheckSafetyAnswer", R"({"Answer": ["tarn", "sim"]})"},
            std::pair{"SetNewPassword", R"({"NewPassword": "Secret-New-Pass-42"})"}}) {
        std::strcpy(recovery.operation, operation);
        std::strcpy(data, parameters);
        const std::size_t from = messageCount();
        Tarn_Client_SetDeviceConfig(device, -1, 364, reinterpret_cast<char*>(&recovery), sizeof recovery);
        ASSERT_TRUE(configAnswer(from, TARN_CONFIG_WRITTEN, 364));
    }
    auto upload = Tarn_NewConfigRecord<tagTarn_UploadDataConfig>();
    std::strcpy(upload->parameters, "UPLOAD-SECRET-1");
    std::size_t from = messageCount();
    Tarn_Client_GetDeviceConfig(device, 0, 359, reinterpret_cast<char*>(upload.get()), sizeof *upload, 0);
    ASSERT_TRUE(configAnswer(from, TARN_CONFIG_READ, 359));
    auto user = std::make_unique<devsim::UserRecord>();
    std::strcpy(user->group, "admin");
    std::strcpy(user->name, "keeper");
    std::strcpy(user->password, "User-Secret-77");
    static_assert(sizeof *user == sizeof(tagTarn_DeviceUserInfo));
    from = messageCount();
    Tarn_Client_SetDeviceConfig(device, -1, 57, reinterpret_cast<char*>(user.get()), sizeof *user);
    ASSERT_TRUE(configAnswer(from, TARN_CONFIG_WRITTEN, 57));

    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules("");
    std::vector<std::string> all = events("");
    {
        std::lock_guard lock(mutex);
        all.insert(all.end(), lines.begin(), lines.end());
    }
    ASSERT_FALSE(all.empty());
    for (const std::string& line : all)
        for (const char* secret : {"Secret-New-Pass-42", "UPLOAD-SECRET-1", "User-Secret-77"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(DeviceInfoApiTest, TheAlarmVoiceReachesTheDevice)
{
    std::ofstream(path("customAlarmVoice.pcm"), std::ios::binary) << std::string(8000, '\x33');
    char unused = 0;
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_SetDeviceConfig(device, 1, 346, &unused, 1), 1);
    const auto answer = configAnswer(from, TARN_CONFIG_WRITTEN, 346);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->s1.integer, 1);
    ASSERT_TRUE(waitForEvent("alarm-voice", 1));
    EXPECT_NE(events("alarm-voice").front().find("\"bytes\":8000"), std::string::npos);
}

TEST_F(DeviceInfoApiTest, APasswordIsRecoveredWithTheRightAnswers)
{
    char data[1024] = {};
    tagTarn_RestorePwdInfo recovery{};
    recovery.readReply = 1;
    std::strcpy(recovery.address, "127.0.0.1");
    recovery.port = static_cast<std::uint16_t>(simulator->ports().at(0));
    recovery.data = data;
    const auto run = [&](int type, const char* operation, const char* parameters) {
        std::strncpy(recovery.operation, operation, sizeof recovery.operation - 1);
        if (parameters != nullptr)
            std::strcpy(data, parameters);
        const std::size_t from = messageCount();
        if (type == 363)
            Tarn_Client_GetDeviceConfig(
                device, -1, type, reinterpret_cast<char*>(&recovery), sizeof recovery, 0);
        else
            Tarn_Client_SetDeviceConfig(
                device, -1, type, reinterpret_cast<char*>(&recovery), sizeof recovery);
        const auto answer = configAnswer(from, type == 363 ? TARN_CONFIG_READ : TARN_CONFIG_WRITTEN, type);
        if (!answer)
            return -999;
        return type == 363 ? static_cast<int>(answer->n) : static_cast<int>(answer->s1.integer);
    };
    EXPECT_EQ(run(363, "GetSafetyQuestion", nullptr), 100);
    EXPECT_STREQ(data, "Name of your first school?");
    EXPECT_NE(run(364, "SetNewPassword", R"({"NewPassword": "changed"})"), 100);
    EXPECT_EQ(run(364, "CheckSafetyAnswer", R"({"Answer": ["tarn", "sim"]})"), 100);
    EXPECT_EQ(run(364, "SetNewPassword", R"({"NewPassword": "changed"})"), 100);
    EXPECT_TRUE(waitForEvent("recovery", 4));
}

} // namespace
} // namespace tarn::test

namespace tarn::test {
namespace {

// The number-plate functions, an unlisted function and type 361 are offered
// by no device served: each is answered without a device call, the list
// control read with 1, every other with 0 (361 with -25).
TEST_F(DeviceInfoApiTest, WhatNoDeviceOffersIsAnsweredWithoutACall)
{
    struct Case {
        bool read;
        int function;
        unsigned long result;
    };
    const Case cases[] = {{true, 0, 0}, {true, 2, 0}, {true, 3, 0}, {true, 7, 1}, {true, 10, 0},
        {false, 1, 0}, {false, 6, 0}, {false, 11, 0}, {false, 7, 0}};
    const std::size_t calls = events("").size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        char record[64] = {};
        const std::size_t from = messageCount();
        const auto call
            = c.read ? &Tarn_Client_GetDeviceConfigByFunction : &Tarn_Client_SetDeviceConfigByFunction;
        ASSERT_EQ(call(device, 1, c.function, record, sizeof record, 0, nullptr), 1);
        const int code = c.read ? TARN_CONFIG_FUNCTION_READ : TARN_CONFIG_FUNCTION_WRITTEN;
        const auto answer = waitForMessage(
            from, [code](const HostMessage& m) { return m.type == TARN_MSG_CONFIG && m.code == code; });
        ASSERT_TRUE(answer.has_value());
        // The list control's read tells its third value (the size) in place of the channel.
        EXPECT_EQ(answer->p2, c.read && c.function == 7 ? static_cast<int>(sizeof record) : 1);
        EXPECT_EQ(answer->p3, c.function);
        EXPECT_EQ(answer->n, c.result);
    }
    std::vector<char> none(16, '\0');
    EXPECT_EQ(read(361, 0, none), -25);
    EXPECT_EQ(events("").size(), calls) << "no device call";
}

TEST_F(DeviceInfoApiTest, AFishEyeRecordThatCannotBeReadIsNotWrittenBack)
{
    const std::size_t stores = countEvents("config");
    ASSERT_EQ(Tarn_Client_SetFishEyeMode(device, 1, 0), 1);
    // A later request on the same thread has its answer only after the fisheye one.
    char record[64] = {};
    const std::size_t from = messageCount();
    Tarn_Client_GetDeviceConfigByFunction(device, 0, 2, record, sizeof record, 0, nullptr);
    ASSERT_TRUE(waitForMessage(from, [](const HostMessage& m) {
        return m.type == TARN_MSG_CONFIG && m.code == TARN_CONFIG_FUNCTION_READ;
    }));
    EXPECT_EQ(countEvents("config"), stores);
}

} // namespace
} // namespace tarn::test

namespace tarn::test {
namespace {

TEST_F(DeviceInfoApiTest, APtzFlipDocumentTheDeviceRefusesIsReportedAsRefused)
{
    deviceCommand("fail json.set -10000");
    const char document[] = R"({"FlipOperation": true, "MirrorOperation": false})";
    char* text = new char[sizeof document];
    std::memcpy(text, document, sizeof document);
    const std::size_t from = messageCount();
    ASSERT_EQ(Tarn_Client_SetDeviceConfig(device, 0, 370, text, sizeof document), 1);
    const auto answer = configAnswer(from, TARN_CONFIG_WRITTEN, 370);
    ASSERT_TRUE(answer.has_value());
    EXPECT_LT(answer->s1.integer, 0);
    EXPECT_EQ(CDataCenter::Instance()->GetDevcInfo(device)->PtzFlip[0], 0);
}

} // namespace
} // namespace tarn::test
