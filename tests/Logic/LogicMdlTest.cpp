#include "Logic/LogicMdl.h"
#include "StandInModule.h"
#include "TestEnvironment.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>

using tarn::test::StandInModule;
using tarn::test::waitFor;

namespace {

// A router with stand-in modules in every module slot and a logic callback
// that records what reaches the application.
class RouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        router = std::make_unique<CLogicMdl>();
        for (LogicModuleId id : kModuleIds) {
            auto module = std::make_unique<StandInModule>(router.get());
            modules[id] = module.get();
            configure(id, *module);
            ASSERT_TRUE(router->AttachModule(id, std::move(module)));
        }
        router->SetLogicCallback(&RouterTest::toApplication, this);
    }

    // Every thread has ended before the fixture's members go.
    void TearDown() override { router.reset(); }

    // Lets a test give a stand-in its answers before its thread starts.
    virtual void configure(LogicModuleId, StandInModule&) { }

    static int toApplication(Inner_Msg& msg, void* user)
    {
        auto* self = static_cast<RouterTest*>(user);
        std::lock_guard lock(self->appMutex);
        self->appMessages.push_back(msg);
        return 0;
    }

    std::vector<Inner_Msg> application()
    {
        std::lock_guard lock(appMutex);
        return appMessages;
    }

    static constexpr LogicModuleId kModuleIds[] = {LogicModuleId::Monitor, LogicModuleId::Login,
        LogicModuleId::Configure, LogicModuleId::DevControl, LogicModuleId::Playback};

    std::mutex appMutex;
    std::vector<Inner_Msg> appMessages;
    std::unique_ptr<CLogicMdl> router;
    std::map<LogicModuleId, StandInModule*> modules;
};

Inner_Msg appMessage(uint32_t id, LogicMsgKind kind)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId{id}, kind);
    msg.lDeviceID = 4242;
    std::strcpy(msg.szData, "payload");
    return msg;
}

} // namespace

TEST(RouterDestination, ApplicationMessagesGoToTheModuleOfTheirIdRange)
{
    const struct {
        uint32_t id;
        LogicModuleId module;
    } cases[] = {
        {0, LogicModuleId::Router},
        {101, LogicModuleId::Router},
        {150, LogicModuleId::Router},
        {151, LogicModuleId::Router},
        {152, LogicModuleId::Monitor},
        {199, LogicModuleId::Monitor},
        {200, LogicModuleId::Router},
        {201, LogicModuleId::Router},
        {202, LogicModuleId::Login},
        {249, LogicModuleId::Login},
        {250, LogicModuleId::Router},
        {251, LogicModuleId::Router},
        {252, LogicModuleId::Configure},
        {349, LogicModuleId::Configure},
        {350, LogicModuleId::Router},
        {351, LogicModuleId::Router},
        {352, LogicModuleId::DevControl},
        {399, LogicModuleId::DevControl},
        {400, LogicModuleId::Router},
        {401, LogicModuleId::Router},
        {402, LogicModuleId::Playback},
        {499, LogicModuleId::Playback},
        {500, LogicModuleId::Router},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLogicMdl::DestinationOf(LogicMsgId{c.id}), c.module) << "id " << c.id;
}

TEST_F(RouterTest, ApplicationMessageReachesItsModuleWithItsFieldsIntact)
{
    const std::pair<uint32_t, LogicModuleId> sent[]
        = {{168, LogicModuleId::Monitor}, {202, LogicModuleId::Login}, {263, LogicModuleId::Configure},
            {353, LogicModuleId::DevControl}, {402, LogicModuleId::Playback}};
    for (const auto& [id, module] : sent)
        router->PushAppMsg(appMessage(id, LogicMsgKind::Notification));

    for (const auto& [id, module] : sent) {
        StandInModule& target = *modules[module];
        ASSERT_TRUE(waitFor([&] { return target.count() == 1; })) << "id " << id;
        const Logic_Msg got = target.received().front();
        EXPECT_EQ(msgIdValue(got.nMsgID), id);
        EXPECT_EQ(got.nSrcModule, LogicModuleId::Application);
        EXPECT_EQ(got.nDstModule, module);
        EXPECT_EQ(got.lDeviceID, 4242);
        EXPECT_STREQ(got.szData, "payload");
    }
}

TEST_F(RouterTest, MessagesLeaveAnInboxInTheOrderTheyEntered)
{
    constexpr int kCount = 200;
    for (int i = 0; i < kCount; ++i) {
        Inner_Msg msg = appMessage(170, LogicMsgKind::Notification);
        msg.nParam1 = i;
        router->PushAppMsg(msg);
    }
    StandInModule& monitor = *modules[LogicModuleId::Monitor];
    ASSERT_TRUE(waitFor([&] { return monitor.count() == kCount; }));
    const auto got = monitor.received();
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(got[i].nParam1, i);
}

class AnsweringRouterTest : public RouterTest {
protected:
    // Configuration answers each request with its nParam1; 0 means no answer.
    void configure(LogicModuleId id, StandInModule& module) override
    {
        if (id == LogicModuleId::Configure)
            module.onRequest = [](StandInModule&, Logic_Msg& msg) { return msg.nParam1; };
    }
};

TEST_F(AnsweringRouterTest, RequestHandlerResultComesBackToTheApplicationAsAcknowledgement)
{
    Inner_Msg unanswered = appMessage(263, LogicMsgKind::Request);
    unanswered.nSeq = 41;
    Inner_Msg failing = appMessage(263, LogicMsgKind::Request);
    failing.nSeq = 42;
    failing.nParam1 = -1;
    router->PushAppMsg(unanswered);
    router->PushAppMsg(failing);

    ASSERT_TRUE(waitFor([&] { return !application().empty(); }));
    const auto acks = application();
    ASSERT_EQ(acks.size(), 1u) << "a handler that returns 0 is not acknowledged";
    EXPECT_EQ(acks[0].nMsgID, LogicMsgId{263});
    EXPECT_EQ(acks[0].nMsgKind, LogicMsgKind::Acknowledgement);
    EXPECT_EQ(acks[0].nSeq, 42u);
    EXPECT_EQ(acks[0].nResult, -1);
    EXPECT_EQ(acks[0].lDeviceID, 4242);
}

class LoginWaitRouterTest : public RouterTest {
protected:
    // Live view stashes what it is asked and first asks the login module,
    // which answers with 1; the answer brings the stashed request back.
    void configure(LogicModuleId id, StandInModule& module) override
    {
        if (id == LogicModuleId::Login)
            module.onRequest = [](StandInModule&, Logic_Msg&) { return 1; };
        if (id != LogicModuleId::Monitor)
            return;
        module.onNotify = [this](StandInModule& self, Logic_Msg& msg) {
            Logic_Msg login = msg;
            login.nMsgID = LogicMsgId::LoginDevice;
            login.nMsgKind = LogicMsgKind::Request;
            login.nSrcModule = LogicModuleId::Monitor;
            login.nDstModule = LogicModuleId::Login;
            login.nExtra = static_cast<int32_t>(self.PushOriginalMsg(msg));
            self.SendMsg(login, nullptr);
            loginSeq = login.nSeq;
        };
        module.onResponse = [this](StandInModule& self, Logic_Msg& ack, Logic_Msg& request) {
            keptRequest = request;
            resumed.emplace();
            EXPECT_EQ(self.PopOriginalMsg(static_cast<uint32_t>(request.nExtra), *resumed), 0);
            Logic_Msg again;
            stashEmptied = self.PopOriginalMsg(static_cast<uint32_t>(request.nExtra), again) == -1;
            requestReleased = self.PopRequestMsg(ack.nSeq, again) == -1;
        };
    }

    std::atomic<uint32_t> loginSeq{0};
    Logic_Msg keptRequest;
    std::optional<Logic_Msg> resumed;
    bool stashEmptied = false;
    bool requestReleased = false;
};

TEST_F(LoginWaitRouterTest, ModuleRequestIsKeptUntilItsAnswerAndTheStashedRequestComesBack)
{
    router->PushAppMsg(appMessage(168, LogicMsgKind::Notification));

    StandInModule& monitor = *modules[LogicModuleId::Monitor];
    ASSERT_TRUE(waitFor([&] { return monitor.count() == 2; }));
    const Logic_Msg ack = monitor.received()[1];
    EXPECT_EQ(ack.nMsgID, LogicMsgId::LoginDevice);
    EXPECT_EQ(ack.nMsgKind, LogicMsgKind::Acknowledgement);
    EXPECT_EQ(ack.nResult, 1);
    EXPECT_EQ(ack.nSeq, loginSeq.load());
    EXPECT_EQ(ack.nSrcModule, LogicModuleId::Login);
    EXPECT_EQ(ack.nDstModule, LogicModuleId::Monitor);

    EXPECT_EQ(keptRequest.nSeq, ack.nSeq);
    EXPECT_EQ(keptRequest.nMsgKind, LogicMsgKind::Request);
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(msgIdValue(resumed->nMsgID), 168u);
    EXPECT_EQ(resumed->lDeviceID, 4242);
    EXPECT_TRUE(stashEmptied);
    EXPECT_TRUE(requestReleased);
}

TEST_F(RouterTest, UnmatchedAcknowledgementAndUnknownKindChangeNothing)
{
    StandInModule& monitor = *modules[LogicModuleId::Monitor];
    Logic_Msg stray = makeLogicMsg(
        LogicMsgId{152}, LogicMsgKind::Acknowledgement, LogicModuleId::Login, LogicModuleId::Monitor);
    stray.nSeq = 99;
    Logic_Msg odd
        = makeLogicMsg(LogicMsgId{152}, LogicMsgKind{3}, LogicModuleId::Login, LogicModuleId::Monitor);
    const Logic_Msg sentinel = makeLogicMsg(
        LogicMsgId{153}, LogicMsgKind::Notification, LogicModuleId::Login, LogicModuleId::Monitor);
    router->PushMsg(stray);
    router->PushMsg(odd);
    router->PushMsg(sentinel);

    ASSERT_TRUE(waitFor([&] { return monitor.count() > 0; }));
    const auto got = monitor.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(msgIdValue(got[0].nMsgID), 153u);
}

TEST_F(RouterTest, DeviceLinkBrokenReachesLiveViewAndDeviceControlWithTheDeviceOnly)
{
    Inner_Msg broken = appMessage(msgIdValue(LogicMsgId::DeviceLinkBroken), LogicMsgKind::Notification);
    broken.nParam1 = 5;
    router->PushAppMsg(broken);

    const struct {
        LogicModuleId module;
        LogicMsgId id;
    } expected[] = {{LogicModuleId::Monitor, LogicMsgId::MonitorDeviceLinkBroken},
        {LogicModuleId::DevControl, LogicMsgId::DevControlDeviceLinkBroken}};
    for (const auto& e : expected) {
        StandInModule& target = *modules[e.module];
        ASSERT_TRUE(waitFor([&] { return target.count() == 1; }));
        Logic_Msg want = makeLogicMsg(e.id, LogicMsgKind::Notification, LogicModuleId::Router, e.module);
        want.lDeviceID = 4242;
        const Logic_Msg got = target.received().front();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << "id " << msgIdValue(got.nMsgID);
    }
}

TEST_F(RouterTest, AttachModuleRefusesTakenAndNonModuleSlots)
{
    for (LogicModuleId id : {LogicModuleId::Monitor, LogicModuleId::Router, LogicModuleId::Application,
             LogicModuleId{5}, LogicModuleId{8}})
        EXPECT_FALSE(router->AttachModule(id, std::make_unique<StandInModule>(router.get())))
            << static_cast<int>(id);
}
