#include "PrivateNetwork.h"

#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tarn::test {
namespace {

constexpr const char* kMarker = "TARN_TEST_NETNS";

NetworkIsolation& state()
{
    static NetworkIsolation isolation;
    return isolation;
}

bool bringLoopbackUp(std::string& error)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    if (!ok)
        error = std::string("loop-back: ") + std::strerror(errno);
    ::close(fd);
    return ok;
}

// Only "lo" may exist in a namespace of our own.
bool onlyLoopback()
{
    struct if_nameindex* names = ::if_nameindex();
    if (names == nullptr)
        return false;
    bool only = true;
    for (struct if_nameindex* it = names; it->if_index != 0; ++it) {
        if (std::strcmp(it->if_name, "lo") != 0)
            only = false;
    }
    ::if_freenameindex(names);
    return only;
}

// Tries what the re-execution will do, so that a system without namespaces
// is told apart from a failing test. A child process keeps this one free of
// threads (a sanitizer runtime may run one, and namespaces need none).
bool namespacesAvailable() { return std::system("unshare -rn true >/dev/null 2>&1") == 0; }

} // namespace

bool runningInCi()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

const NetworkIsolation& privateNetwork() { return state(); }

void enterPrivateNetwork(int argc, char** argv)
{
    NetworkIsolation& isolation = state();
    const char* marker = std::getenv(kMarker);
    if (marker != nullptr && std::strcmp(marker, "inside") == 0) {
        std::string error;
        isolation.isolated = bringLoopbackUp(error) && onlyLoopback();
        isolation.reason = isolation.isolated ? "" : (error.empty() ? "foreign interfaces present" : error);
        return;
    }
    if (marker != nullptr && std::strcmp(marker, "failed") == 0) {
        isolation.reason = "unshare -rn could not create a namespace";
        return;
    }

    // Listing tests sends nothing; spare it the namespace.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            isolation.reason = "listing only";
            return;
        }
    }

    if (!namespacesAvailable()) {
        isolation.reason = std::string("the system refuses a new network namespace");
        return;
    }

    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        isolation.reason = "cannot find the test program";
        return;
    }
    ::setenv(kMarker, "inside", 1);
    std::vector<char*> args{
        const_cast<char*>("unshare"), const_cast<char*>("-rn"), const_cast<char*>("--"), self};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("unshare", args.data());
    // Only reached when unshare itself could not be run.
    ::setenv(kMarker, "failed", 1);
    isolation.reason = std::string("unshare not available: ") + std::strerror(errno);
}

} // namespace tarn::test
