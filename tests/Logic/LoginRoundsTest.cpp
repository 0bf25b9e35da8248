// The login module's queues: an id waits in one place only, first round first.

#include "Logic/LoginRounds.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Round = LoginRounds::Round;

TEST(LoginRounds, AnIdWaitsOnceInTheRoundItWasLastQueuedFor)
{
    LoginRounds rounds;
    rounds.add(7, Round::First);
    rounds.add(8, Round::Secondary);
    // Queuing 7 again moves it: it leaves the first round and joins the second behind 8.
    rounds.add(7, Round::Secondary);
    rounds.add(9, Round::First);
    EXPECT_FALSE(rounds.contains(7, Round::First));
    // 9 was queued last but leads, since the first round empties before the second.
    const long expected[] = {9, 8, 7};
    for (const long id : expected) {
        const auto taken = rounds.take();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->id, id);
    }
    EXPECT_FALSE(rounds.take());
}

TEST(LoginRounds, AWaitEndsWhenAnIdArrivesOrTheQueueStops)
{
    DeviceIdQueue queue;
    std::thread adder([&] { queue.add(3); });
    EXPECT_TRUE(queue.waitForWork(std::chrono::seconds(10)));
    adder.join();
    EXPECT_EQ(queue.take(), 3);
    queue.add(4);
    queue.add(5);
    // 4 already waits, so it moves behind 5 and the next take gives 5.
    queue.add(4);
    EXPECT_EQ(queue.take(), 5);
    // 4 is still queued here, yet the wait reports false: a stop outweighs waiting work.
    queue.stop();
    EXPECT_FALSE(queue.waitForWork(std::chrono::seconds(10)));

    StopSignal stop;
    std::thread stopper([&] { stop.stop(); });
    EXPECT_FALSE(stop.pause(std::chrono::seconds(10)));
    stopper.join();
}

} // namespace
