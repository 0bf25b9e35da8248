// tarn-lansim: one simulated device on the LAN protocol, for tests. Events
// go to standard output as JSON lines; SIGINT or SIGTERM ends it. With
// --flood it sends malformed datagrams by broadcast instead, until ended.

#include "Flood.h"
#include "LanResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using tarn::lansim::LanDeviceDescription;

const char* const kUsage
    = "usage: tarn-lansim [--flood] [--name N] [--mac M] [--serial S] [--address A]\n"
      "  [--port P] [--user U] [--password P] [--default-user U] [--default-password P]\n"
      "  [--version V] [--build-date \"YYYY-MM-DD hh:mm:ss\"] [--other-function F]\n";

volatile sig_atomic_t g_stop = 0;

constexpr std::chrono::microseconds kFloodRoundPause{1000};

void onSignal(int) { g_stop = 1; }

bool parseOptions(int argc, char** argv, LanDeviceDescription& device, bool& flood)
{
    const std::map<std::string, std::function<void(const std::string&)>> options{
        {"--name", [&](const std::string& v) { device.hostName = v; }},
        {"--mac", [&](const std::string& v) { device.mac = v; }},
        {"--serial", [&](const std::string& v) { device.serial = v; }},
        {"--address", [&](const std::string& v) { device.address = v; }},
        {"--port", [&](const std::string& v) { device.tcpPort = std::stoi(v); }},
        {"--user", [&](const std::string& v) { device.user = v; }},
        {"--password", [&](const std::string& v) { device.password = v; }},
        {"--default-user", [&](const std::string& v) { device.defaultUser = v; }},
        {"--default-password", [&](const std::string& v) { device.defaultPassword = v; }},
        {"--version", [&](const std::string& v) { device.version = v; }},
        {"--build-date", [&](const std::string& v) { device.buildDate = v; }},
        {"--other-function", [&](const std::string& v) { device.otherFunction = v; }},
    };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--flood") == 0) {
            flood = true;
            continue;
        }
        const auto option = options.find(argv[i]);
        if (option == options.end() || i + 1 >= argc)
            return false;
        try {
            option->second(argv[++i]);
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

// The service the device moves to: a TCP listener at the new address.
class ServiceListener {
public:
    ~ServiceListener() { close(); }
    bool moveTo(const std::string& address, int port)
    {
        close();
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1)
            return false;
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0
            || ::listen(m_fd, SOMAXCONN) != 0) {
            close();
            return false;
        }
        return true;
    }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
};

void printLine(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int flood()
{
    std::string error;
    const int fd = tarn::lansim::openLanSocket(error);
    if (fd < 0) {
        std::fprintf(stderr, "tarn-lansim: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> datagrams = tarn::lansim::malformedDatagrams();
    printLine("{\"event\":\"ready\"}");
    unsigned long sent = 0;
    while (g_stop == 0) {
        for (const std::string& datagram : datagrams)
            tarn::lansim::broadcastDatagram(fd, datagram);
        sent += datagrams.size();
        // Some thousand datagrams a second: a hostile host, not a saturated
        // link, which would drop real answers in the kernel before anyone
        // could read them.
        std::this_thread::sleep_for(kFloodRoundPause);
    }
    ::close(fd);
    printLine("{\"event\":\"flooded\",\"datagrams\":" + std::to_string(sent) + "}");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    LanDeviceDescription device;
    bool floodMode = false;
    if (!parseOptions(argc, argv, device, floodMode)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (floodMode) {
        struct sigaction action { };
        action.sa_handler = onSignal;
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
        return flood();
    }
    // Blocked before the responder's thread starts, so that only sigwait takes them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    ServiceListener listener;
    tarn::lansim::LanResponder responder(
        device, [&](const std::string& address, int port) { return listener.moveTo(address, port); },
        printLine);
    std::string error;
    if (!responder.start(error)) {
        std::fprintf(stderr, "tarn-lansim: %s\n", error.c_str());
        return 1;
    }
    int signal = 0;
    ::sigwait(&endSignals, &signal);
    responder.stop();
    return 0;
}
