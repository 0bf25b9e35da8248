#include "Global/Ping.h"
#include "PrivateNetwork.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <future>
#include <vector>

namespace {

struct Started {
    QString program;
    QStringList arguments;
    int limitMs = 0;
    int calls = 0;
};
Started g_started;

int recordStart(const QString& program, const QStringList& arguments, int limitMs)
{
    g_started = {program, arguments, limitMs, g_started.calls + 1};
    return 0;
}

// Puts a recorder in place of the ping tool for the life of a test.
class RecordedPing : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_started = {};
        m_previous = tarn::setPingRunner(&recordStart);
    }
    void TearDown() override { tarn::setPingRunner(m_previous); }

private:
    tarn::ProcessRunner m_previous = nullptr;
};

} // namespace

TEST_F(RecordedPing, AsksForOneEchoWithTheWaitInSecondsAndTheHostAfterTheOptions)
{
    struct Case {
        const char* host;
        int waitMs;
        const char* waitText;
    };
    const Case cases[] = {
        {"127.0.0.1", 100, "0.100"}, {"127.0.0.1", 1000, "1.000"}, {"127.0.0.1", 1500, "1.500"},
        {"127.0.0.1", 0, "0.001"}, {"-fI", 200, "0.200"}, // a host that looks like options stays a host
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Ping(c.host, c.waitMs));
        EXPECT_EQ(g_started.program, "ping");
        EXPECT_EQ(g_started.arguments, (QStringList{"-c", "1", "-W", c.waitText, "--", c.host})) << c.host;
        EXPECT_GE(g_started.limitMs, c.waitMs) << "the process gets at least the reply wait";
    }
}

TEST_F(RecordedPing, RefusesAMissingHostWithoutStartingTheTool)
{
    EXPECT_FALSE(Ping(nullptr, 100));
    EXPECT_FALSE(Ping("", 100));
    EXPECT_EQ(g_started.calls, 0);
}

TEST(PingTest, LoopbackAnswersFromSeveralThreadsAtOnce)
{
    std::vector<std::future<bool>> pings;
    for (int i = 0; i < 4; ++i)
        pings.push_back(std::async(std::launch::async, [] { return Ping("127.0.0.1", 1000); }));
    for (auto& ping : pings)
        EXPECT_TRUE(ping.get());
}

TEST(PingTest, AHostThatCannotResolveIsUnreachable)
{
    TARN_REQUIRE_PRIVATE_NETWORK(); // name resolution must not leave the machine
    EXPECT_FALSE(Ping("host.invalid", 100));
    EXPECT_FALSE(Ping("-h", 100)) << "taken as a host name, not as the tool's help option";
}

TEST(ChecksumTest, FollowsTheInternetChecksum)
{
    struct Case {
        std::vector<unsigned char> bytes;
        unsigned short expected;
    };
    const Case cases[] = {
        {{}, 65535},
        {{0x00, 0x00}, 65535},
        {{0x01}, 65534},
        // The worked example of RFC 1071, summed in memory order on this machine.
        {{0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7}, 0x0d22},
    };
    for (const Case& c : cases) {
        std::vector<unsigned short> words((c.bytes.size() + 1) / 2);
        if (!c.bytes.empty())
            std::memcpy(words.data(), c.bytes.data(), c.bytes.size());
        EXPECT_EQ(cal_chksum(words.data(), static_cast<int>(c.bytes.size())), c.expected) << c.bytes.size();
    }
}

TEST(ChecksumTest, AMessageCarryingItsOwnChecksumSumsToZero)
{
    // An echo request: type 8, code 0, checksum, identifier, sequence, data.
    std::array<unsigned short, 12> message{};
    auto* bytes = reinterpret_cast<unsigned char*>(message.data());
    bytes[0] = 8;
    for (int i = 8; i < 23; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37);
    const int length = 23; // odd, so the last byte counts alone
    message[1] = cal_chksum(message.data(), length);
    EXPECT_EQ(cal_chksum(message.data(), length), 0);
}
