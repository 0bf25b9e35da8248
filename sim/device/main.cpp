// tarn-devsim: simulated devices on the command line. Events go to standard
// output, commands come from standard input; SIGINT or SIGTERM ends it.

#include "Simulator.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Runs the simulator from the command line until SIGINT or SIGTERM arrives. main blocks the
// signals and turns them into a descriptor, which runCommands polls together with standard input,
// passing on each complete line. The signals must be blocked before the simulator is built, since
// threads inherit the mask of the thread that starts them.
void runCommands(tarn::devsim::Simulator& simulator, int signals)
{
    std::string pending;
    bool inputOpen = true;
    for (;;) {
        std::array<pollfd, 2> fds{
            {{STDIN_FILENO, static_cast<short>(inputOpen ? POLLIN : 0), 0}, {signals, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        // Checked before the input, so a signal wins over commands that are still unread.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents == 0)
            continue;
        std::array<char, 4096> chunk;
        const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        if (got <= 0) {
            inputOpen = false; // keep serving until a signal ends it
            continue;
        }
        pending.append(chunk.data(), static_cast<std::size_t>(got));
        // A read may end inside a line: "ab\ncd" runs "ab" and keeps "cd" until its line end
        // arrives.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::string error;
            if (!simulator.command(pending.substr(0, end), error))
                std::cerr << "tarn-devsim: " << error << '\n';
            pending.erase(0, end + 1);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    bool help = false;
    const auto options = tarn::devsim::parseOptions(argc, argv, error, help);
    if (help) {
        std::cout << tarn::devsim::usageText();
        return 0;
    }
    if (!options) {
        std::cerr << "tarn-devsim: " << error << "\n" << tarn::devsim::usageText();
        return 2;
    }
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    // SIGPIPE stays blocked, so writing to a closed pipe returns an error, but it must not reach
    // the descriptor, where it would end the program.
    sigdelset(&mask, SIGPIPE);
    const int signals = ::signalfd(-1, &mask, SFD_CLOEXEC);

    tarn::devsim::Simulator simulator(*options, [](const std::string& line) {
        (void)std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // Output to a pipe is buffered in blocks; flushing lets a reader see each event at once.
        std::fflush(stdout);
    });
    if (!simulator.start(error)) {
        std::cerr << "tarn-devsim: " << error << '\n';
        return 1;
    }
    runCommands(simulator, signals);
    simulator.stop();
    return 0;
}
