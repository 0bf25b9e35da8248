#include "Logic/ProcessBase.h"
#include "MonotonicAhead.h"
#include "StandInModule.h"
#include "TestEnvironment.h"
#include "api/TarnErrors.h"

#include <cstring>
#include <set>
#include <thread>

using tarn::test::StandInModule;
using tarn::test::waitFor;

TEST(ProcessBase, AcknowledgementKeepsTheRequestBodyAndSwapsTheModules)
{
    Logic_Msg request = makeLogicMsg(
        LogicMsgId{263}, LogicMsgKind::Request, LogicModuleId::Application, LogicModuleId::Configure);
    request.nSeq = 17;
    request.nParam3 = 9;
    request.lDeviceID = -1;
    request.nExtra = 5;
    std::strcpy(request.szData, "path");

    Logic_Msg ack;
    CProcessBase::CreateMsgAck(request, ack, -7);

    Logic_Msg want = request;
    want.nMsgKind = LogicMsgKind::Acknowledgement;
    want.nResult = -7;
    want.nSrcModule = LogicModuleId::Configure;
    want.nDstModule = LogicModuleId::Application;
    EXPECT_EQ(std::memcmp(&ack, &want, sizeof want), 0);
}

TEST(ProcessBase, FreshMessageIsAZeroedRequest)
{
    const Inner_Msg msg = makeInnerMsg(LogicMsgId{168}, LogicMsgKind::Request);
    unsigned char want[sizeof(Inner_Msg)] = {168};
    EXPECT_EQ(std::memcmp(&msg, want, sizeof want), 0);
}

TEST(ProcessBase, SendWithoutTargetOrParentNeitherNumbersNorKeeps)
{
    CProcessBase orphan(nullptr, false);
    Logic_Msg msg = makeLogicMsg(
        LogicMsgId{263}, LogicMsgKind::Request, LogicModuleId::Monitor, LogicModuleId::Configure);
    EXPECT_EQ(orphan.SendMsg(msg, nullptr), -1);
    EXPECT_EQ(msg.nSeq, 0u);
    Logic_Msg out;
    EXPECT_EQ(orphan.PopRequestMsg(1, out), -1);
}

TEST(ProcessBase, ConcurrentSendersGetDistinctSequenceNumbersAndAllAreKept)
{
    CProcessBase target(nullptr, false);
    CProcessBase sender(&target, false);
    constexpr int kPerThread = 500;
    auto sendMany = [&] {
        for (int i = 0; i < kPerThread; ++i) {
            Logic_Msg msg = makeLogicMsg(
                LogicMsgId{202}, LogicMsgKind::Request, LogicModuleId::Monitor, LogicModuleId::Login);
            sender.SendMsg(msg, nullptr);
        }
    };
    std::thread first(sendMany);
    std::thread second(sendMany);
    first.join();
    second.join();

    Logic_Msg out;
    std::set<uint32_t> seen;
    for (uint32_t seq = 1; seq <= 2 * kPerThread; ++seq) {
        ASSERT_EQ(sender.PopRequestMsg(seq, out), 0) << "sequence " << seq;
        seen.insert(out.nSeq);
    }
    EXPECT_EQ(seen.size(), 2u * kPerThread);
    int delivered = 0;
    while (target.Heartbeat() == 0)
        ++delivered;
    EXPECT_EQ(delivered, 2 * kPerThread);
}

TEST(ProcessBase, PopOfUnknownNumberLeavesTheOutputUntouched)
{
    CProcessBase module(nullptr, false);
    Logic_Msg out;
    out.nParam2 = 77;
    EXPECT_EQ(module.PopRequestMsg(3, out), -1);
    EXPECT_EQ(module.PopOriginalMsg(3, out), -1);
    EXPECT_EQ(out.nParam2, 77);
}

TEST(ProcessBase, StopKeepsItsLimitAndJoinWaitsForTheBusyHandler)
{
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    StandInModule module(nullptr);
    module.onRequest = [&](StandInModule&, Logic_Msg&) {
        entered = true;
        while (!release)
            std::this_thread::yield();
        return 0;
    };
    module.StartThread(QThread::InheritPriority);
    module.PushMsg(makeLogicMsg(
        LogicMsgId{263}, LogicMsgKind::Request, LogicModuleId::Application, LogicModuleId::Configure));
    ASSERT_TRUE(waitFor([&] { return entered.load(); }));

    module.StopThread(50);
    EXPECT_TRUE(module.isRunning()) << "the stop returns after its limit while the handler runs";

    release = true;
    module.JoinThread();
    EXPECT_TRUE(module.isFinished());
}

// A request that is never answered reaches its sender's response handler as
// timed out once the limit has passed, with the body it was sent with, so
// that what waits on it (a stashed request) learns the failure. An answer
// that comes after that is dropped.
TEST(ProcessBase, RequestUnansweredPastTheLimitIsAnsweredAsTimedOut)
{
    tarn::test::MonotonicAhead clock;
    StandInModule silent(nullptr);
    StandInModule asker(&silent);
    silent.StartThread(QThread::NormalPriority);
    asker.StartThread(QThread::NormalPriority);
    Logic_Msg request = makeLogicMsg(
        LogicMsgId::LoginDevice, LogicMsgKind::Request, LogicModuleId::Monitor, LogicModuleId::Login);
    request.nExtra = 7;
    asker.SendMsg(request, nullptr);
    ASSERT_TRUE(waitFor([&] { return silent.count() == 1; }));

    clock.advance(std::chrono::milliseconds(kRequestAnswerLimitMs + 1000));
    ASSERT_TRUE(waitFor([&] { return asker.count() == 1; }));
    const Logic_Msg ack = asker.received()[0];
    EXPECT_EQ(ack.nMsgKind, LogicMsgKind::Acknowledgement);
    EXPECT_EQ(ack.nResult, TARN_CLIENT_ERROR_TIMEOUT);
    EXPECT_EQ(ack.nSeq, request.nSeq);
    EXPECT_EQ(ack.nExtra, 7);
    EXPECT_EQ(ack.nSrcModule, LogicModuleId::Login);

    Logic_Msg late;
    CProcessBase::CreateMsgAck(request, late, 1);
    asker.PushMsg(late);
    asker.PushMsg(makeLogicMsg(
        LogicMsgId{1}, LogicMsgKind::Notification, LogicModuleId::Login, LogicModuleId::Monitor));
    ASSERT_TRUE(waitFor([&] { return asker.count() == 2; }));
    EXPECT_EQ(asker.received()[1].nMsgKind, LogicMsgKind::Notification);
}

TEST(KeptMap, EntriesKeptBeforeTheCutoffAreTakenInNumberOrder)
{
    tarn::test::MonotonicAhead clock;
    KeptMap<int> kept;
    const std::uint32_t first = kept.keepNew(10);
    const std::uint32_t second = kept.keepNew(20);
    const std::int64_t keptAt = GetTickCount();
    clock.advance(std::chrono::milliseconds(5));
    kept.keepNew(30);

    EXPECT_TRUE(kept.takeKeptBefore(keptAt - 1000).empty());
    EXPECT_EQ(kept.takeKeptBefore(keptAt + 1), (std::vector<int>{10, 20}));
    int out = 0;
    EXPECT_EQ(kept.take(first, out), -1);
    EXPECT_EQ(kept.take(second, out), -1);
    EXPECT_EQ(kept.size(), 1u);
}

TEST(KeptMap, SweepIsDueOncePerInterval)
{
    KeptSweepPace pace(1000);
    EXPECT_TRUE(pace.due(5000));
    EXPECT_FALSE(pace.due(5999));
    EXPECT_TRUE(pace.due(6000));
    EXPECT_FALSE(pace.due(6000));
}
