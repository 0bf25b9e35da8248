// The SDK's LAN search against a hostile answerer on a test LAN: a socket on
// the search port inside a segment's namespace answers every request with
// garbage, stale, deeply nested, wrongly typed, oversized and duplicated
// datagrams around three real answers.

#include "PrivateNetwork.h"
#include "TestLan.h"

#include "kostra.h"
#include "wire/Frame.h"
#include "wire/Search.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace tarn::test {
namespace {

namespace wire = quendo::wire;
// Runs the SDK's device search in a private test network where a thread answers each request with
// a fixed mix of bad and good datagrams. The answering socket is created inside the segment's
// network namespace, while the SDK searches from the test's side. For every valid request,
// answer() takes the sequence number and sends what answersFor() builds from it. The tests then
// check which devices come through, by callback or in a buffer. A pipe ends the answering thread,
// which must be joined before its descriptors are closed.
constexpr int kSearchMs = 800;
// The buffer search works in whole records of this size, so the tests measure their buffers in it.
constexpr std::size_t kRecord = sizeof(KOSTRA_NET_COMMON);

// A UDP socket on the search port, made inside the namespace at `path`; a
// socket stays in the namespace it was made in.
int searchSocketIn(const QString& path)
{
    int fd = -1;
    // setns changes the namespace of the calling thread only. Doing it on a thread that ends at
    // once leaves the test's own thread where it was.
    std::thread([&] {
        const int ns = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        // Leaving early keeps the descriptor at -1, which SetUp reports as a failure.
        if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0)
            return;
        ::close(ns);
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        sockaddr_in any{};
        // The address stays zero, meaning any local address, so the socket is not limited to
        // datagrams sent to the segment's own address.
        any.sin_family = AF_INET;
        any.sin_port = htons(wire::kSearchPort);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
            ::close(fd);
            fd = -1;
        }
    }).join();
    return fd;
}

std::string frame(const std::string& name, const Json::Value& json)
{
    wire::Message message;
    message.name = name;
    message.json = json;
    return wire::encode(message);
}

// A frame around a JSON text that the writer would never make.
std::string rawFrame(const std::string& name, const std::string& json)
{
    // The header is filled by hand so that the JSON text is sent unchecked. Fields not set stay
    // zero, and the name must fit a one-byte length.
    wire::FrameHeader header{};
    header.magic = wire::kMagic;
    header.nameLength = static_cast<std::uint8_t>(name.size());
    header.jsonLength = static_cast<std::uint32_t>(json.size());
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) + name + json;
}

// Builds an answer that is valid in every field; the bad variants change or add one thing, so it
// is clear what each is refused for.
Json::Value device(Json::Int64 seq, const std::string& mac, const std::string& serial)
{
    Json::Value answer(Json::objectValue);
    answer[wire::search::kSeq] = seq;
    answer[wire::search::kName] = "cam " + serial;
    answer[wire::search::kMac] = mac;
    answer[wire::search::kSerial] = serial;
    answer[wire::search::kPort] = 34567;
    answer[wire::search::kChannels] = 4;
    answer[wire::search::kType] = KOSTRA_DEVICE_RECORDER;
    return answer;
}

// What a hostile segment sends for one request with `seq`: three devices
// that count, each after datagrams that must be ignored.
std::vector<std::string> answersFor(Json::Int64 seq)
{
    std::vector<std::string> out;
    out.push_back("not this protocol at all");
    // Correct except for its sequence number, so it looks like the answer to another request.
    out.push_back(frame(wire::kSearchReply, device(seq + 1, "00:00:00:00:00:99", "stale")));
    // The sequence number is right and the brackets are balanced, so the depth of 5000 arrays is
    // what has to be refused, without an exception leaving the SDK.
    std::string nested = "{\"seq\":" + std::to_string(seq) + ",\"port\":1,\"x\":";
    nested += std::string(5000, '[') + std::string(5000, ']') + "}";
    out.push_back(rawFrame(wire::kSearchReply, nested));
    Json::Value wrongTypes = device(seq, "00:00:00:00:00:98", "typed");
    // The port is given as text instead of a number, which rules out the whole answer.
    wrongTypes[wire::search::kPort] = "34567";
    out.push_back(frame(wire::kSearchReply, wrongTypes));
    Json::Value tooLong = device(seq, "00:00:00:00:00:97", "long");
    // The padding alone has the size of the largest datagram, so the finished frame is certain to
    // exceed it.
    tooLong["padding"] = std::string(wire::kMaxSearchDatagram, 'p');
    out.push_back(frame(wire::kSearchReply, tooLong));

    // This device counts in spite of its overlong texts and negative channel count; those values
    // are to be cut or zeroed, not the answer dropped.
    Json::Value first = device(seq, "00:12:31:00:00:01", std::string(100, 's'));
    first[wire::search::kName] = std::string(500, 'n');
    first[wire::search::kChannels] = -3;
    out.push_back(frame(wire::kSearchReply, first));
    // The same answer twice must still give one device.
    out.push_back(out.back());
    Json::Value noMac = device(seq, "", "serial-only");
    // A number where the MAC should be leaves the serial as the text that tells this device apart.
    noMac[wire::search::kMac] = 12;
    out.push_back(frame(wire::kSearchReply, noMac));
    out.push_back(frame(wire::kSearchReply, device(seq, "00:12:31:00:00:03", "third")));
    return out;
}

class DeviceSdkSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp can end early here or at a later check, so TearDown must cope with descriptors
        // still at -1 and a thread that was not started.
        TARN_REQUIRE_PRIVATE_NETWORK();
        ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);
        m_socket = searchSocketIn(m_lan.namespacePath(0));
        ASSERT_GE(m_socket, 0);
        ASSERT_EQ(::pipe2(m_stop, O_CLOEXEC), 0);
        // Started once the socket and the pipe exist, as the thread polls both from its first
        // step.
        m_answerer = std::thread([this] { answer(); });
        ASSERT_EQ(KOSTRA_Init(nullptr, nullptr), 1);
    }

    void TearDown() override
    {
        KOSTRA_Cleanup();
        stopAnswering();
        // The thread has been joined by now, so it can no longer use these descriptors.
        for (int fd : {m_socket, m_stop[0], m_stop[1]})
            if (fd >= 0)
                ::close(fd);
    }

    // Requests stay unread from then on.
    void stopAnswering()
    {
        // May run twice, once from a test and again from TearDown; after the first join the thread
        // is no longer joinable and nothing is written.
        if (m_answerer.joinable()) {
            [[maybe_unused]] const ssize_t n = ::write(m_stop[1], "x", 1);
            m_answerer.join();
        }
    }

    void answer()
    {
        std::vector<char> buffer(wire::kMaxSearchDatagram);
        for (;;) {
            // The wait has no time limit, so the byte in the pipe is what wakes the thread when it
            // has to stop.
            pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[1].revents != 0)
                return;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(
                m_socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            // A new reader for each datagram keeps the remains of a broken one from being joined
            // to the next.
            wire::FrameReader reader;
            reader.feed(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
            wire::Message request;
            if (reader.next(request) != wire::FrameReader::Result::Message
                || request.name != wire::kSearchRequest)
                continue;
            // Counts valid requests only, so other traffic on the port cannot disturb the check
            // for exactly one.
            ++requests;
            for (const std::string& datagram : answersFor(wire::intMember(request.json, wire::search::kSeq)))
                ::sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from),
                    length);
        }
    }

    TestLan m_lan;
    int m_socket = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_answerer;
    std::atomic<int> requests{0};
};

TEST_F(DeviceSdkSearchTest, HostileAnswersAreSkippedAndEachRealDeviceComesOnceWithBoundedTexts)
{
    std::vector<KOSTRA_NET_COMMON> found;
    auto collect = [](KOSTRA_NET_COMMON* device, void* user) {
        static_cast<std::vector<KOSTRA_NET_COMMON>*>(user)->push_back(*device);
    };

    // The results are read without a lock right afterwards, which requires all callbacks to be
    // over when the call returns.
    ASSERT_EQ(KOSTRA_SearchDevice_V2(collect, &found, kSearchMs), 1);

    EXPECT_EQ(requests.load(), 1) << "one request through the one interface";
    ASSERT_EQ(found.size(), 3u);
    const KOSTRA_NET_COMMON& first = found[0];
    EXPECT_STREQ(first.MAC, "00:12:31:00:00:01");
    // The 100 characters sent are cut to the field's size less one, leaving room for the
    // terminating zero.
    EXPECT_EQ(std::string(first.SN), std::string(sizeof first.SN - 1, 's'));
    EXPECT_EQ(std::string(first.HostName), std::string(sizeof first.HostName - 1, 'n'));
    EXPECT_EQ(first.ChannelNum, 0) << "a negative count is no count";
    EXPECT_EQ(first.TCPPort, 34567);
    EXPECT_EQ(first.DeviceType, KOSTRA_DEVICE_RECORDER);
    // The answers contain no address, so this one must come from the sender of the datagram.
    const std::uint8_t device[4] = {10, 1, 0, 10};
    EXPECT_EQ(std::memcmp(first.HostIP, device, 4), 0);
    EXPECT_STREQ(first.Interface, "lanh0");
    EXPECT_EQ(std::string(first.ReplyFrom).rfind("10.1.0.10:", 0), 0u) << first.ReplyFrom;
    EXPECT_STREQ(found[1].SN, "serial-only");
    EXPECT_STREQ(found[1].MAC, "") << "a MAC that is no text is none";
    EXPECT_STREQ(found[2].SN, "third");
}

TEST_F(DeviceSdkSearchTest, TheBufferSearchStoresWhatFitsAndNotAByteMore)
{
    // Room for two and a half records plus 16 guard bytes that are not announced to the SDK. Three
    // devices answer, so the third does not fit.
    std::vector<char> buffer(2 * kRecord + kRecord / 2 + 16, '\x5a');
    const int size = static_cast<int>(2 * kRecord + kRecord / 2);
    int returned = -1;

    ASSERT_EQ(KOSTRA_SearchDevice(buffer.data(), size, &returned, kSearchMs), 1);

    // The result is in bytes, not in devices, and counts whole records only.
    EXPECT_EQ(returned, static_cast<int>(2 * kRecord));
    // The check covers the unused half record as well as the guard bytes, so a partly copied third
    // device would show.
    for (std::size_t i = 2 * kRecord; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], '\x5a') << "byte " << i << " written";
    KOSTRA_NET_COMMON second{};
    // Copied out because a char buffer need not be aligned for the record type.
    std::memcpy(&second, buffer.data() + kRecord, kRecord);
    EXPECT_STREQ(second.SN, "serial-only");
}

TEST_F(DeviceSdkSearchTest, BadArgumentsAndSilenceAreRefusedWithTheirCodes)
{
    // One byte too small for a single record, which is refused as a bad argument before any search
    // result matters.
    char small[kRecord - 1];
    int returned = 0;
    EXPECT_EQ(KOSTRA_SearchDevice_V2(nullptr, nullptr, kSearchMs), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KOSTRA_SearchDevice(small, sizeof small, &returned, kSearchMs), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_BAD_ARGUMENT);

    // The socket stays open but unread, so the requests meet silence and the search ends by its
    // time limit.
    stopAnswering();
    char buffer[kRecord];
    EXPECT_EQ(KOSTRA_SearchDevice(buffer, sizeof buffer, &returned, 300), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_NO_ANSWER);
    EXPECT_EQ(returned, 0);
}

} // namespace
} // namespace tarn::test
