// The SDK against peers that do not behave, and the simulator as a program.

#include "DeviceSdkFixture.h"
#include "RawPeer.h"
#include "wire/Auth.h"
#include "wire/Frame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

// Checks the SDK against peers that send broken frames, fall silent or vanish, and runs the
// simulator as a separate program. The login cases use RawPeer, which plays fixed bytes, while
// RogueDevice speaks the protocol far enough to log a client in and breaks it afterwards. Both
// listen on loopback ports and run beside the fixture's own device. Tests that need a call to be
// waiting start it on a second thread, sleep briefly, then trigger the event and measure how soon
// the call returns. The last test uses no SDK call: it talks to the child process over two pipes.
extern char** environ;

namespace tarn::test {
namespace {

std::string frameHeader(uint32_t jsonLength, uint32_t bodyLength)
{
    // The explicit length of 8 keeps the three zero bytes; built from a plain C string, the header
    // would stop after the fifth character.
    std::string header("TDP1\x05\0\0\0", 8);
    // Both lengths are written as claimed, in the host's byte order and unchecked, so a caller can
    // announce far more than it sends. The name is not part of the result; callers append "reply"
    // themselves.
    header.append(reinterpret_cast<const char*>(&jsonLength), 4);
    header.append(reinterpret_cast<const char*>(&bodyLength), 4);
    return header;
}

TEST_F(DeviceSdkTest, PeersThatBreakTheProtocolGiveAnErrorCode)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool closeAtOnce;
        int expected;
    };
    // The oversized claims must fail as protocol errors on the header alone: the announced bytes
    // never come, so an SDK that waited for them would report no answer instead.
    const Case cases[] = {
        {"garbage", std::string(64, 'x'), false, KOSTRA_ERR_PROTOCOL},
        {"huge body", frameHeader(2, 0xffffffffu) + "reply{}", false, KOSTRA_ERR_PROTOCOL},
        {"huge json", frameHeader(0x7fffffffu, 0), false, KOSTRA_ERR_PROTOCOL},
        {"bad json", frameHeader(3, 0) + "reply{x}", false, KOSTRA_ERR_PROTOCOL},
        // Found by fuzzing: the JSON reader threw past the SDK on deep nesting.
        {"deep json", frameHeader(2000, 0) + "reply" + std::string(2000, '['), false, KOSTRA_ERR_PROTOCOL},
        {"nothing", "", false, KOSTRA_ERR_NO_ANSWER},
        {"closes", "", true, KOSTRA_ERR_CONNECT},
    };
    // Shortens the wait so that the "nothing" case, whose peer stays silent, ends inside the
    // three-second limit checked below.
    KOSTRA_SetConnectTime(500, 1);
    for (const auto& c : cases) {
        RawPeer peer(c.bytes, c.closeAtOnce);
        KOSTRA_DEVICEINFO info{};
        int error = 0;
        const auto started = std::chrono::steady_clock::now();
        // A failed login returns 0 as its handle; the reason arrives through the error argument.
        EXPECT_EQ(
            KOSTRA_Login("127.0.0.1", peer.port(), "admin", kPassword, &info, &error, KOSTRA_SOCKET_TCP), 0)
            << c.what;
        EXPECT_EQ(error, c.expected) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << c.what;
    }
}

// A device that logs the client in properly, answers nothing else and sends
// a frame header claiming 4 GiB once told to.
class RogueDevice {
public:
    // Port 0 lets the kernel pick a free port, which getsockname then reads back. The thread
    // starts last, when the socket is already listening, so a client may connect as soon as the
    // constructor returns.
    RogueDevice()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting the listening socket down wakes a thread still polling for a client. The socket is
    // closed only after the join, so the thread cannot meet a descriptor number that has been
    // reused.
    ~RogueDevice()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    void misbehave() { m_misbehave = true; }

private:
    // Reads until the reader holds one whole message. The reader is the caller's, so bytes
    // received past the first message are kept for the next call. False means stop, a closed
    // connection, an error or five seconds without data; the limit is per wait, not per message.
    bool receive(int fd, quendo::wire::FrameReader& reader, quendo::wire::Message& message)
    {
        char chunk[4096];
        while (reader.next(message) != quendo::wire::FrameReader::Result::Message) {
            pollfd ready{fd, POLLIN, 0};
            if (m_stop || ::poll(&ready, 1, 5000) <= 0)
                return false;
            const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                return false;
            reader.feed(chunk, static_cast<std::size_t>(got));
        }
        return true;
    }
    // The request's sequence number is copied into the reply so the client can match the two.
    // MSG_NOSIGNAL turns a send to a closed connection into an error instead of a SIGPIPE that
    // would end the test process.
    void answer(int fd, const quendo::wire::Message& request, Json::Value json)
    {
        json["seq"] = request.json["seq"];
        json["ret"] = 0;
        const std::string bytes = quendo::wire::encode({"reply", json, {}});
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Serves one client in a fixed order: the first message gets a nonce, the second a device
    // description, and nothing after that is read. The login's contents are not checked, so any
    // password gets in.
    void serve()
    {
        pollfd ready{m_listen, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0)
            return;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        quendo::wire::FrameReader reader;
        quendo::wire::Message message;
        if (receive(fd, reader, message)) {
            Json::Value hello(Json::objectValue);
            hello["nonce"] = quendo::wire::toHex(std::string(quendo::wire::kNonceBytes, 'n'));
            answer(fd, message, hello);
        }
        if (receive(fd, reader, message)) {
            Json::Value login(Json::objectValue);
            login["device"]["type"] = KOSTRA_DEVICE_CAMERA;
            login["device"]["analog"] = 1;
            answer(fd, message, login);
        }
        while (!m_stop && !m_misbehave)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Announces no JSON and a body of 0xffffffff bytes, then sends just the name.
        const std::string huge = frameHeader(0, 0xffffffffu) + "reply";
        ::send(fd, huge.data(), huge.size(), MSG_NOSIGNAL);
        // The connection stays open after the bad header, so the client has to drop the link
        // because of the header and not because the peer closed it.
        while (!m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    // Both flags are set by the test's thread and read by the serving thread, hence atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_misbehave{false};
    std::thread m_thread;
};

TEST_F(DeviceSdkTest, ADeviceBreakingTheProtocolAfterLoginIsALostLink)
{
    RogueDevice rogue;
    KOSTRA_DEVICEINFO info{};
    int error = 0;
    const int64_t handle = KOSTRA_Login("127.0.0.1", rogue.port(), "admin", kPassword, &info, &error, 0);
    ASSERT_GT(handle, 0) << error;
    std::atomic<int> result{1};
    // This request gets no reply, and its own limit is 30 seconds. Returning within two seconds is
    // therefore possible only if the lost link wakes it.
    std::thread asking([&] {
        char zone[8];
        result = KOSTRA_GetDevConfig(handle, 165, -1, zone, sizeof zone, nullptr, 30000);
    });
    // Gives the request time to be sent and waiting; otherwise the link could break before the
    // call began, and the wake-up would go untested.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto started = std::chrono::steady_clock::now();
    rogue.misbehave();
    asking.join();
    EXPECT_EQ(result.load(), KOSTRA_ERR_NOT_LOGGED_IN);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // The disconnect callback runs on another thread and may come after the waiting request has
    // returned.
    ASSERT_TRUE(waitUntil([&] { return disconnects().size() == 1; }));
    EXPECT_EQ(disconnects().front(), handle);
    // The handle of a lost link still counts as a login until it is logged out.
    EXPECT_EQ(KOSTRA_Logout(handle), 1);
}

TEST_F(DeviceSdkTest, NoDeviceAndBadArgumentsGiveAnErrorCode)
{
    int error = 0;
    KOSTRA_DEVICEINFO info{};
    // Takes the fixture's device away before connections are tried.
    m_simulator.reset();
    EXPECT_EQ(KOSTRA_Login("127.0.0.1", 1, "admin", "", &info, &error, KOSTRA_SOCKET_TCP), 0);
    EXPECT_EQ(error, KOSTRA_ERR_CONNECT);
    // A host name is refused as a bad argument, not looked up.
    EXPECT_EQ(KOSTRA_Login("camera.example", 34567, "admin", "", &info, &error, KOSTRA_SOCKET_TCP), 0);
    EXPECT_EQ(error, KOSTRA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(KOSTRA_Login(nullptr, 34567, "admin", "", &info, &error, KOSTRA_SOCKET_TCP), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_BAD_ARGUMENT);
}

TEST_F(DeviceSdkTest, CleanupCutsAWaitingLoginShort)
{
    // Accepts the connection but sends nothing, so the login below has only its 30000 ms limit or
    // the cleanup to end it.
    RawPeer silent("");
    KOSTRA_SetConnectTime(30000, 3);
    // Starts at a value that is not the expected code, so a thread that stored nothing would fail
    // the check.
    std::atomic<int> error{1};
    std::atomic<bool> done{false};
    std::thread waiting([&] {
        KOSTRA_DEVICEINFO info{};
        int code = 0;
        KOSTRA_Login("127.0.0.1", silent.port(), "admin", kPassword, &info, &code, KOSTRA_SOCKET_TCP);
        error = code;
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto started = std::chrono::steady_clock::now();
    KOSTRA_Cleanup();
    waiting.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(error.load(), KOSTRA_ERR_NOT_INITIALIZED);
    // The fixture's device is still running here, so the refusal comes from the SDK's state. With
    // null info and error pointers, the code is read through KOSTRA_GetLastError.
    EXPECT_EQ(KOSTRA_Login("127.0.0.1", port(), "admin", kPassword, nullptr, nullptr, 0), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_NOT_INITIALIZED);
}

// The program: ready first, commands from standard input, no password printed.
TEST(DeviceSimulatorProgram, SaysReadyTakesCommandsAndHidesThePassword)
{
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads commands from the first pipe and writes events to the second; the parent
    // keeps the opposite ends.
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const char* argv[] = {TARN_DEVSIM_PATH, "--listen", "127.0.0.1:0", "--password", kPassword, nullptr};
    pid_t child = 0;
    ASSERT_EQ(
        ::posix_spawn(&child, TARN_DEVSIM_PATH, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    // The parent next closes its copies of the child's ends. If it kept output[1], reading would
    // not reach end of file when the child exits early.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);

    // Both commands are written before the ready line is read; the pipe holds them until the
    // program gets to them.
    const std::string commands = "fail login -11301\ndrop\n";
    ASSERT_EQ(::write(input[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    std::string text;
    char chunk[1024];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Three lines are expected, one for ready and one per command. Short polls let the loop look
    // at the deadline again even when nothing arrives.
    while (std::count(text.begin(), text.end(), '\n') < 3 && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{output[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0) {
            const ssize_t got = ::read(output[0], chunk, sizeof chunk);
            if (got <= 0)
                break;
            text.append(chunk, static_cast<std::size_t>(got));
        }
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(input[1]);
    ::close(output[0]);

    // The ready event has to be first although commands were already waiting on standard input.
    const auto firstLine = text.substr(0, text.find('\n'));
    EXPECT_EQ(firstLine.rfind("{\"event\":\"ready\",", 0), 0u) << text;
    EXPECT_NE(text.find("\"event\":\"fail\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"event\":\"drop\""), std::string::npos) << text;
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    // A normal exit with code 0 after SIGTERM shows that the program handles the signal; death by
    // the signal would make WIFEXITED false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace tarn::test
