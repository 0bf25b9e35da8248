#include "Global/Clock.h"
#include "Global/MyIODevice.h"
#include "Global/MyThread.h"
#include "Global/TickCount.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <vector>

namespace {

struct Call {
    std::atomic<int> count{0};
    std::atomic<QThread*> thread{nullptr};
};

unsigned long recordCall(void* argument)
{
    auto* call = static_cast<Call*>(argument);
    call->thread = QThread::currentThread();
    ++call->count;
    return 0;
}

} // namespace

TEST(WorkerThreadTest, RunsTheBoundFunctionOnceOnItsOwnThreadPerStart)
{
    Call call;
    CMyThread thread;
    thread.SetThreadProcess(&recordCall, &call);
    thread.start();
    ASSERT_TRUE(thread.wait(10'000));
    EXPECT_EQ(call.count, 1);
    EXPECT_EQ(call.thread, &thread);

    thread.start();
    ASSERT_TRUE(thread.wait(10'000));
    EXPECT_EQ(call.count, 2);
}

TEST(WorkerThreadTest, WithoutAFunctionTheThreadEndsAtOnce)
{
    CMyThread thread;
    thread.start();
    EXPECT_TRUE(thread.wait(10'000));
    EXPECT_TRUE(thread.isFinished());
}

namespace {

struct Delivered {
    std::vector<unsigned char> bytes;
    int calls = 0;
};

void collect(unsigned char* data, unsigned long length, void* user)
{
    auto* delivered = static_cast<Delivered*>(user);
    delivered->bytes.insert(delivered->bytes.end(), data, data + length);
    ++delivered->calls;
}

} // namespace

TEST(AudioSinkTest, HandsEachBlockToTheCallbackOnlyWhenCallbackAndUserAreSet)
{
    Delivered delivered;
    struct Case {
        QMyIODevice::AudioCallBack callback;
        void* user;
        int expectedCalls;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0}, {nullptr, &delivered, 0}, {&collect, nullptr, 0}, {&collect, &delivered, 1}};
    for (const Case& c : cases) {
        delivered = {};
        QMyIODevice sink;
        sink.SetAudioCallBack(c.callback, c.user);
        ASSERT_TRUE(sink.open(QIODevice::ReadWrite));
        EXPECT_EQ(sink.write("\x01\x02\x03", 3), 3) << "the writer always sees the whole block as written";
        EXPECT_EQ(delivered.calls, c.expectedCalls);
        char buffer[4];
        EXPECT_EQ(sink.read(buffer, sizeof buffer), 0) << "nothing can be read";
    }
    EXPECT_EQ(delivered.bytes, (std::vector<unsigned char>{1, 2, 3}));
}

namespace {
timespec g_fixedNow{};
timespec fixedClock() { return g_fixedNow; }
} // namespace

TEST(TickCountTest, CountsMillisecondsOfTheMonotonicClockRoundedDown)
{
    struct Case {
        timespec now;
        std::int64_t expected;
    };
    const Case cases[] = {
        {{0, 0}, 0},
        {{0, 999'999}, 0},
        {{5, 999'999'999}, 5'999},
        {{4'000'000'000, 1'000'000}, 4'000'000'000'001},
    };
    const tarn::ClockSources previous = tarn::setClock({.monotonic = &fixedClock});
    for (const Case& c : cases) {
        g_fixedNow = c.now;
        EXPECT_EQ(GetTickCount(), c.expected) << c.now.tv_sec << " s " << c.now.tv_nsec << " ns";
    }
    tarn::setClock(previous);

    std::int64_t last = GetTickCount();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = GetTickCount();
        ASSERT_GE(now, last);
        last = now;
    }
}
