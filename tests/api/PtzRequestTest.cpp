// PTZ requests of the configuration module reach the device with the
// channel, command and parameters a host asked for, and report back.

#include "ConfigFixture.h"
#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Logic/LogicMdl.h"
#include "StandInModule.h"
#include "TarnClient.h"

#include <json/json.h>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

struct PtzEvent {
    int channel = -1;
    int command = -1;
    long long p1 = 0, p2 = 0, p3 = 0;
    int stop = -1;
    bool operator==(const PtzEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PtzEvent& e)
{
    return out << "channel " << e.channel << " command " << e.command << " p " << e.p1 << "," << e.p2 << ","
               << e.p3 << " stop " << e.stop;
}

class PtzRequestTest : public ConfigApiTest {
protected:
    Inner_Msg ptzRequest(LogicMsgId id, int channel, int command, int arg3 = 0, int arg4 = 0,
        long long param1 = 0, long long param2 = 0)
    {
        Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Request);
        msg.lDeviceID = device;
        msg.nParam1 = channel;
        msg.nParam2 = command;
        msg.nParam3 = arg3;
        msg.nParam4 = arg4;
        msg.lParam1 = param1;
        msg.lParam2 = param2;
        return msg;
    }

    void send(Inner_Msg msg) { g_mainDlg.load()->SendLogicMsg(msg); }

    PtzEvent lastPtz()
    {
        const auto lines = events("ptz");
        if (lines.empty())
            return {};
        Json::Value json;
        std::istringstream(lines.back()) >> json;
        return {json["channel"].asInt(), json["command"].asInt(), json["p1"].asInt64(), json["p2"].asInt64(),
            json["p3"].asInt64(), json["stop"].asInt()};
    }

    std::size_t ptzDone() const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_PTZ_DONE;
        return n;
    }
};

TEST_F(PtzRequestTest, MovesPresetsAndToursArriveWithChannelCommandAndSpeed)
{
    struct Case {
        const char* what;
        Inner_Msg request;
        PtzEvent expected;
        bool reported;
    };
    const Case cases[] = {
        {"set preset 5", ptzRequest(LogicMsgId::PtzSetPreset, 2, 17, 0, 0, 5), {2, 17, 5, 2, 3, 0}, true},
        {"delete preset 5", ptzRequest(LogicMsgId::PtzDeletePreset, 1, 18, 0, 0, 5), {1, 18, 5, 2, 3, 0},
            true},
        {"go to preset 7", ptzRequest(LogicMsgId::PtzGoToPreset, 3, 19, 0, 0, 7), {3, 19, 7, 2, 3, 0}, false},
        {"add preset 4 to tour 1", ptzRequest(LogicMsgId::PtzAddTourPoint, 0, 26, 1, 4, 9),
            {0, 26, 1, 4, 9, 0}, false},
        {"clear tour 2", ptzRequest(LogicMsgId::PtzClearTour, 1, 30, 2), {1, 30, 2, 2, 3, 0}, true},
        {"tilt up at speed 6", ptzRequest(LogicMsgId::PtzDirection, 2, 0, 6), {2, 0, 6, 0, 0, 0}, true},
        {"stop tilting", ptzRequest(LogicMsgId::PtzDirection, 2, 0, 6, 0, 0, 1), {2, 0, 6, 0, 0, 1}, false},
        // Moves carry only their speed; zoom, focus and iris too.
        {"zoom in at speed 5", ptzRequest(LogicMsgId::PtzLens, 0, 8, 5), {0, 8, 5, 0, 0, 0}, false},
        {"start tour 1", ptzRequest(LogicMsgId::PtzTour, 1, 28, 1), {1, 28, 1, 1, 3, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t moves = countEvents("ptz");
        const std::size_t reports = ptzDone();
        send(c.request);
        ASSERT_TRUE(waitForEvent("ptz", moves + 1));
        EXPECT_EQ(lastPtz(), c.expected);
        if (c.reported) {
            const auto report = waitForMessage(0, [&](const HostMessage& m) {
                return m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_PTZ_DONE
                    && m.p3 == c.request.nParam2 && ptzDone() > reports;
            });
            ASSERT_TRUE(report);
            EXPECT_EQ(report->p2, c.request.nParam1);
            EXPECT_EQ(report->s1.integer, 1);
        }
    }
    // Only the reported ones told the host, once each.
    std::size_t expectedReports = 0;
    for (const Case& c : cases)
        expectedReports += c.reported;
    EXPECT_TRUE(waitFor([&] { return ptzDone() == expectedReports; }));
}

// A channel the device does not have fails at the device: reported as a
// failure where the request reports at all, and nothing moves.
TEST_F(PtzRequestTest, AFailedCommandIsReportedAsAFailure)
{
    send(ptzRequest(LogicMsgId::PtzSetPreset, kRecorderChannels + 3, 17, 0, 0, 1));
    const auto report = waitForMessage(
        0, [](const HostMessage& m) { return m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_PTZ_DONE; });
    ASSERT_TRUE(report);
    EXPECT_EQ(report->s1.integer, -1);
    EXPECT_EQ(countEvents("ptz"), 0u);
}

// A tour started on an offline device waits for its login and then runs
// once the device answers.
TEST_F(PtzRequestTest, ATourForAnOfflineDeviceRunsAfterTheLogin)
{
    CDataCenter& data = *CDataCenter::Instance();
    data.SetDevStatus(device, DEV_STATUS_OFFLINE);
    send(ptzRequest(LogicMsgId::PtzTour, 0, 28, 2));
    ASSERT_TRUE(waitForEvent("ptz", 1, 20s));
    EXPECT_EQ(lastPtz(), (PtzEvent{0, 28, 2, 1, 3, 0}));
}

// The login answer decides what becomes of a kept request: carried out
// after 1 or 100, dropped after a refusal, and tried once only: a device
// still offline after its login answer is not sent to a second login.
TEST_F(PtzRequestTest, AKeptRequestGoesOnOnceAfterItsLoginAnswer)
{
    struct Case {
        const char* what;
        int answer;
        bool online; // the device counts as online once answered
        bool moves;
    };
    const Case cases[] = {
        {"logged in", 1, true, true},
        {"already logged in", 100, true, true},
        {"refused", -7, false, false},
        {"answered but still offline", 1, false, false},
    };
    CDataCenter& data = *CDataCenter::Instance();
    const Case* current = &cases[0];
    auto login = std::make_unique<StandInModule>(CGlobalAppData::Instance()->GetLogicMdl());
    login->onRequest = [&](StandInModule&, Logic_Msg&) {
        data.SetDevStatus(device, current->online ? DEV_STATUS_ONLINE : DEV_STATUS_OFFLINE);
        return current->answer;
    };
    StandInModule* standIn = login.get();
    ASSERT_TRUE(
        CGlobalAppData::Instance()->GetLogicMdl()->AttachModule(LogicModuleId::Login, std::move(login)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        current = &c;
        data.SetDevStatus(device, DEV_STATUS_OFFLINE);
        const std::size_t logins = standIn->count();
        const std::size_t moves = countEvents("ptz");
        send(ptzRequest(LogicMsgId::PtzTour, 0, 28, 3));
        ASSERT_TRUE(waitFor([&] { return standIn->count() > logins; }));
        // A preset request after it shows that the module has finished with
        // the kept one. A preset needs no online state, only a login, so the
        // status stays as the answer left it: setting it here could come
        // before the module reads the answer and let the kept request move.
        const std::size_t expected = moves + (c.moves ? 2 : 1);
        send(ptzRequest(LogicMsgId::PtzGoToPreset, 0, 19, 0, 0, 1));
        ASSERT_TRUE(waitForEvent("ptz", expected));
        EXPECT_EQ(standIn->count(), logins + 1);
        EXPECT_EQ(countEvents("ptz"), expected);
        if (c.moves) {
            EXPECT_NE(events("ptz")[moves].find("\"command\":28"), std::string::npos);
        }
    }
}

} // namespace
} // namespace tarn::test
