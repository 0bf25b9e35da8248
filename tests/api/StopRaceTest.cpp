// Other host threads keep calling while one thread starts and stops the
// library: a call that races the stop is refused or ends before the stop
// frees what it uses, and the callback may call in again while the stop
// waits, without holding it up.
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using tarn::test::HostRecorder;

constexpr int kRounds = 12;

class StopRace : public tarn::test::AppDirTest {
protected:
    // Runs `call` on its own thread until the rounds of start and stop end;
    // each stop comes once `ready` holds for the round begun.
    void raceStops(
        const std::vector<std::function<void()>>& calls, ClientMsgCallBack callback, void* user,
        const std::function<bool()>& ready = [] { return true; })
    {
        std::atomic<bool> done{false};
        std::atomic<long> made{0};
        std::vector<std::thread> hosts;
        for (const auto& call : calls) {
            hosts.emplace_back([&, call] {
                while (!done.load()) {
                    call();
                    ++made;
                }
            });
        }
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_EQ(Tarn_Client_Init(nullptr, callback, user, 0), 0);
            const long before = made.load();
            // Calls run against the started library, too.
            ASSERT_TRUE(tarn::test::waitFor([&] { return made.load() >= before + 20 && ready(); }));
            ASSERT_EQ(Tarn_Client_UnInit(), 0);
        }
        done = true;
        for (std::thread& host : hosts)
            host.join();
    }
};

TEST_F(StopRace, CallsFromOtherThreadsDuringStartAndStopNeverMeetFreedState)
{
    HostRecorder host;
    const std::vector<std::function<void()>> calls{
        [] { Tarn_Client_StartPreview(7, 3, 0, 0, 0); },
        [] { Tarn_Client_OpenSound(-1); },
        [] {
            Tarn_DeviceInfo device{};
            Tarn_Client_GetFirstDevice(&device);
            Tarn_Client_CloseSound(-1);
            Tarn_Client_CreatePlayWindow(4, nullptr, Tarn_Window_Live);
        },
    };

    raceStops(calls, &HostRecorder::callback, &host);

    EXPECT_EQ(Tarn_Client_StartPreview(7, 3, 0, 0, 0), -1) << "stopped";
}

TEST_F(StopRace, CallsFromInsideTheCallbackWhileAStopWaitsAreServedOrRefused)
{
    static std::atomic<long> inside{0};
    auto callingBack = [](tagTarn_MsgType, int, long, int, int, char*, char*, unsigned long, void*) {
        Tarn_Client_OpenSound(-1);
        Tarn_Client_StopPreview(3, 0);
        ++inside;
    };
    // Each preview of a device that does not exist answers with a message,
    // so the callback runs while the stops come: each stop waits for one.
    long seen = 0;
    raceStops({[] { Tarn_Client_StartPreview(7, 3, 0, 0, 0); }}, callingBack, nullptr, [&] {
        if (inside.load() <= seen)
            return false;
        seen = inside.load();
        return true;
    });

    EXPECT_GE(inside.load(), kRounds);
}

} // namespace
