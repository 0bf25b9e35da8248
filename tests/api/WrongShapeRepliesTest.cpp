// Replies of the wrong shape, through the exported functions: the simulated
// device answers one request with a document whose members have the wrong
// type, are missing, null or out of range. Each call ends with a clear
// error, the process lives, and the same request answered properly works.

#include "ConfigFixture.h"
#include "Global/AppPaths.h"
#include "Global/DataCenter.h"
#include "TarnClient.h"
#include "api/TarnConfigRecords.h"

#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kRecoveryQuestion = 363;
constexpr int kRecoveryCheck = 364;
constexpr int kExport = 365;
constexpr int kLostLog = 356;
constexpr int kPtzFlip = 369;
constexpr int kPtzFlipSet = 370;
constexpr int kVolume = 504;
constexpr int kWholeDevice = -1;
constexpr int kJsonError = -1;
constexpr int kRecoveryOk = 100;
constexpr int kVolumeOk = 150;          // a fresh camera: 100 plus its output's left volume
constexpr long kFarFuture = 4102444800; // 2100-01-01

enum class Call {
    RecoveryQuestion, // operation in `detail`
    RecoveryCheck,    // operation in `detail`, the right answers sent
    Export,
    PtzFlipRead,
    PtzFlipWrite, // the host's own document in `detail`
    LostLog,
    Volume,
    DeviceLog,
};

struct Row {
    const char* label;
    Call call;
    const char* detail;
    // The request the device answers with `reply` ("" for none), as its body
    // or (`head`) as the reply's JSON itself.
    const char* request;
    const char* reply;
    bool head;
    long failed; // the result the call reports with that reply
    long works;  // and without it
};

std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.label; }

class WrongShapeTest : public ConfigApiTest, public ::testing::WithParamInterface<Row> {
protected:
    WrongShapeTest()
    {
        if (GetParam().call == Call::Volume)
            deviceKind = devsim::DeviceKind::Camera;
    }

    long run(const Row& row, bool hostile)
    {
        switch (row.call) {
        case Call::RecoveryQuestion:
        case Call::RecoveryCheck:
            return recovery(row);
        case Call::Export:
            return exportConfig();
        case Call::PtzFlipRead: {
            const std::size_t from = messageCount();
            EXPECT_EQ(Tarn_Client_GetDeviceConfig(device, 1, kPtzFlip, nullptr, 0, 0), 1);
            const auto answer = configAnswer(from, TARN_CONFIG_READ, kPtzFlip);
            return answer ? static_cast<long>(answer->n) : -999;
        }
        case Call::PtzFlipWrite:
            return setFlip(hostile ? row.detail : R"({"FlipOperation": true, "MirrorOperation": false})");
        case Call::LostLog: {
            std::vector<char> bytes(sizeof(tagTarn_LostConetLogInfoAll), '\0');
            return read(kLostLog, kWholeDevice, bytes);
        }
        case Call::Volume: {
            std::vector<char> bytes(sizeof(tagTarn_ALL_Volume), '\0');
            return read(kVolume, 0, bytes);
        }
        case Call::DeviceLog:
            return logPage();
        }
        return -999;
    }

    long recovery(const Row& row)
    {
        std::vector<char> data(4096, '\0');
        tagTarn_RestorePwdInfo record{};
        record.readReply = 1;
        std::strcpy(record.address, "127.0.0.1");
        record.port = static_cast<std::uint16_t>(simulator->ports().at(0));
        std::strcpy(record.operation, row.detail);
        record.data = data.data();
        const bool check = row.call == Call::RecoveryCheck;
        if (check)
            std::strcpy(data.data(), R"({"Answer": ["tarn", "sim"]})");
        const int type = check ? kRecoveryCheck : kRecoveryQuestion;
        const std::size_t from = messageCount();
        auto* bytes = reinterpret_cast<char*>(&record);
        EXPECT_EQ(check ? Tarn_Client_SetDeviceConfig(device, -1, type, bytes, sizeof record)
                        : Tarn_Client_GetDeviceConfig(device, -1, type, bytes, sizeof record, 0),
            1);
        const auto answer = configAnswer(from, check ? TARN_CONFIG_WRITTEN : TARN_CONFIG_READ, type);
        if (!answer)
            return -999;
        return check ? static_cast<long>(answer->s1.integer) : static_cast<long>(answer->n);
    }

    long exportConfig()
    {
        auto record = Tarn_NewConfigRecord<tagTarn_DeviceImportAndExportConfig>();
        std::strcpy(record->path, (applicationDir() + "/exported.cfg").toStdString().c_str());
        const std::size_t from = messageCount();
        EXPECT_EQ(Tarn_Client_GetDeviceConfig(
                      device, 0, kExport, reinterpret_cast<char*>(record.get()), sizeof *record, 0),
            1);
        const auto answer = configAnswer(from, TARN_CONFIG_READ, kExport);
        return answer ? static_cast<long>(static_cast<int>(answer->n)) : -999;
    }

    long setFlip(const std::string& document)
    {
        char* text = new char[document.size() + 1]; // the library releases it
        std::memcpy(text, document.c_str(), document.size() + 1);
        const std::size_t from = messageCount();
        EXPECT_EQ(
            Tarn_Client_SetDeviceConfig(device, 1, kPtzFlipSet, text, static_cast<int>(document.size() + 1)),
            1);
        const auto answer = configAnswer(from, TARN_CONFIG_WRITTEN, kPtzFlipSet);
        return answer ? static_cast<long>(answer->s1.integer) : -999;
    }

    // 1 when a page of the device log reached the host.
    long logPage()
    {
        const char* name = CDataCenter::Instance()->GetDevcInfo(device)->Name;
        const std::size_t from = messageCount();
        EXPECT_EQ(Tarn_Client_QueryDeviceLogInfo(QString::fromLocal8Bit(name), 0, 0, 0, kFarFuture, 0), 0);
        const auto entry = waitForMessage(from, [](const HostMessage& m) {
            return m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOG_ENTRY;
        });
        return entry ? 1 : -1;
    }

    void cannedReply(const Row& row)
    {
        const std::string file = (applicationDir() + "/canned.json").toStdString();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << row.reply;
        deviceCommand(std::string("reply ") + row.request + (row.head ? ":head " : " ") + file);
    }
};

TEST_P(WrongShapeTest, EndsWithAClearErrorAndTheNextRequestWorks)
{
    const Row& row = GetParam();
    if (row.call == Call::DeviceLog)
        deviceCommand("log SaveConfig Config:1");
    if (row.call == Call::LostLog && std::string(row.request) == "GetIpcLog") {
        std::vector<char> on(sizeof(tagTarn_LostConetLogInfoAll), '\0');
        reinterpret_cast<tagTarn_LostConetLogInfoAll*>(on.data())->enabled = 1;
        ASSERT_EQ(write(kLostLog, kWholeDevice, on), 1); // the log of cameras is read only when on
    }
    const std::pair<int, int> flagsBefore = {CDataCenter::Instance()->GetDevcInfo(device)->PtzFlip[1],
        CDataCenter::Instance()->GetDevcInfo(device)->PtzMirror[1]};
    if (*row.request != '\0')
        cannedReply(row);
    EXPECT_EQ(run(row, true), row.failed);
    if (*row.request != '\0') {
        EXPECT_EQ(countEvents("canned"), 1u) << "the hostile reply was sent";
    }
    if (row.call == Call::PtzFlipRead || row.call == Call::PtzFlipWrite) {
        const Tarn_DeviceInfo* info = CDataCenter::Instance()->GetDevcInfo(device);
        EXPECT_EQ(std::make_pair(static_cast<int>(info->PtzFlip[1]), static_cast<int>(info->PtzMirror[1])),
            flagsBefore)
            << "nothing stored from a document of the wrong shape";
    }
    EXPECT_EQ(run(row, false), row.works);
}

constexpr const char* kFlipDocument = "Uart.PTZControlCmd";
constexpr const char* kStored = R"({"Name":"Uart.PTZControlCmd","Ret":100})";

// clang-format off
const Row kRows[] = {
    // Password recovery reads answers before any login.
    {"RecoveryAnswerIsAText", Call::RecoveryQuestion, "GetRandomUser",
        "GetRandomUser", R"({"Ret":100,"GetRandomUser":"x"})", false, kJsonError, kRecoveryOk},
    {"RecoveryCodeIsAFlag", Call::RecoveryQuestion, "GetVerifyQRCode",
        "GetVerifyQRCode", R"({"Ret":100,"GetVerifyQRCode":{"VerifyQRCode":true}})", false, kJsonError, kRecoveryOk},
    {"RecoveryCodeSizeIsAText", Call::RecoveryQuestion, "GetVerifyQRCode",
        "GetVerifyQRCode", R"({"Ret":100,"GetVerifyQRCode":{"VerifyQRCode":{"size":"9","code":"x"}}})", false,
        kJsonError, kRecoveryOk},
    {"RecoveryAbilityIsAList", Call::RecoveryQuestion, "GetSafetyAbility",
        "GetSafetyAbility", R"({"Ret":100,"GetSafetyAbility":[true]})", false, kJsonError, kRecoveryOk},
    {"RecoveryOfferIsAText", Call::RecoveryQuestion, "GetSafetyAbility",
        "GetSafetyAbility", R"({"Ret":100,"GetSafetyAbility":{"Question":"yes"}})", false, kJsonError, kRecoveryOk},
    {"RecoveryQuestionsAreObjects", Call::RecoveryQuestion, "GetSafetyQuestion",
        "GetSafetyQuestion", R"({"Ret":100,"GetSafetyQuestion":{"Question":[{}]}})", false, kJsonError, kRecoveryOk},
    // The configuration export announces its file's size.
    {"ExportAnswerIsAText", Call::Export, "", "OPFile", R"({"Name":"OPFile","Ret":100,"OPFile":"x"})", false,
        kJsonError, 1},
    {"ExportSizeIsMissing", Call::Export, "", "OPFile", R"({"Name":"OPFile","Ret":100,"OPFile":{}})", false,
        kJsonError, 1},
    // The PTZ flip documents, the device's and the host's.
    {"FlipIsAText", Call::PtzFlipRead, "", kFlipDocument,
        R"({"Name":"Uart.PTZControlCmd","Ret":100,"Uart.PTZControlCmd":[{"ModifyCfg":true,"FlipOperation":"on"}]})",
        false, kJsonError, 0},
    {"MirrorIsAList", Call::PtzFlipRead, "", kFlipDocument,
        R"({"Name":"Uart.PTZControlCmd","Ret":100,"Uart.PTZControlCmd":{"ModifyCfg":true,"MirrorOperation":[1]}})",
        false, kJsonError, 0},
    // The device takes the host's document as it stands; the library reads it after.
    {"HostFlipIsAText", Call::PtzFlipWrite, R"({"FlipOperation": "true"})", kFlipDocument, kStored, false,
        kJsonError, 0},
    {"HostMirrorIsAnObject", Call::PtzFlipWrite, R"({"FlipOperation": true, "MirrorOperation": {}})",
        kFlipDocument, kStored, false, kJsonError, 0},
    // The lost-connection log of a recorder's cameras.
    {"LostLogSwitchIsAText", Call::LostLog, "", "LostConetLogEnable",
        R"({"Name":"LostConetLogEnable","Ret":100,"LostConetLogEnable":{"IpcLogEnable":"1"}})", false,
        kJsonError, 1},
    {"LostLogSwitchIsAList", Call::LostLog, "", "LostConetLogEnable",
        R"({"Name":"LostConetLogEnable","Ret":100,"LostConetLogEnable":[1]})", false, kJsonError, 1},
    {"LostLogTimesAreAText", Call::LostLog, "", "GetIpcLog",
        R"({"Name":"GetIpcLog","Ret":100,"LostConetLogInfo":[{"chnal":1,"LostTime":"3"}]})", false, kJsonError, 1},
    {"LostLogEntryIsNull", Call::LostLog, "", "GetIpcLog",
        R"({"Name":"GetIpcLog","Ret":100,"LostConetLogInfo":[null]})", false, kJsonError, 1},
    {"LostLogEntriesAreAnObject", Call::LostLog, "", "GetIpcLog",
        R"({"Name":"GetIpcLog","Ret":100,"LostConetLogInfo":{"chnal":1}})", false, kJsonError, 1},
    // The camera's volume.
    {"VolumeIsAText", Call::Volume, "", "fVideo.VolumeIn",
        R"({"Name":"fVideo.VolumeIn","Ret":100,"fVideo.VolumeIn":[{"AudioMode":"Mic","LeftVolume":"50"}]})", false,
        kJsonError, kVolumeOk},
    // A log page whose items are no objects is refused, and the page asked again.
    {"LogItemsAreNumbers", Call::DeviceLog, "", "log.find", R"({"ret":0,"items":[1,"x"]})", true, 1, 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Replies, WrongShapeTest, ::testing::ValuesIn(kRows),
    [](const ::testing::TestParamInfo<Row>& param) { return std::string(param.param.label); });

} // namespace
} // namespace tarn::test
