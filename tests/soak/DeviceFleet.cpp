/*
 * Runs a group of simulator processes for a soak test and disturbs them while the test works.
 * start() spawns one process with a pipe as its standard input and a log that takes its output,
 * waits for the ready line in that log, and then publishes pid, pipe and state under m_mutex. The
 * harm loop picks a device and, by its state and its `until` time, stops, kills, continues or
 * restarts it. To put the fleet back, call stopHarm(), let the harm thread end, then call
 * restoreAll(), because the loop and restoreAll() may both start a device that is down.
 */
#include "DeviceFleet.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <thread>

extern char** environ;

namespace tarn::soak {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kReadyLimit = 30s;
constexpr int kRecordedFiles = 3;
constexpr int kRecordedSeconds = 10;

struct SpanMs {
    int low;
    int high;
};

// Pauses between two harms, and how long a harm lasts.
constexpr SpanMs kHarmGapMs{1000, 6000};
constexpr SpanMs kHangMs{2000, 15000};
constexpr SpanMs kDownMs{3000, 20000};

Clock::duration draw(SpanMs span, std::mt19937_64& random)
{
    return std::chrono::milliseconds(std::uniform_int_distribution<int>(span.low, span.high)(random));
}

// The output grows from `offset` on; true once it holds the ready line.
bool waitForReady(const std::string& file, std::streamoff offset, pid_t pid)
{
    const auto deadline = Clock::now() + kReadyLimit;
    while (Clock::now() < deadline) {
        std::ifstream in(file);
        // The log is appended to across restarts, so it may still hold the ready line of an
        // earlier process. Reading from the old end keeps that line from counting.
        in.seekg(offset);
        std::string line;
        while (std::getline(in, line)) {
            if (line.find("\"ready\"") != std::string::npos)
                return true;
        }
        // A process that exits early ends the wait here instead of after the full 30 seconds.
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::streamoff sizeOf(const std::string& file)
{
    // Opening at the end makes tellg() the size. A log that does not exist yet counts as 0, so a
    // first start is read from its beginning.
    std::ifstream in(file, std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

} // namespace

DeviceFleet::DeviceFleet(
    std::string program, std::string folder, std::string password, int count, int firstPort)
    : m_program(std::move(program))
    , m_folder(std::move(folder))
    , m_password(std::move(password))
    , m_firstPort(firstPort)
    , m_devices(static_cast<std::size_t>(count))
{
}

DeviceFleet::~DeviceFleet()
{
    // stopHarm() locks m_mutex itself, so it has to run before the lock below. It does not wait
    // for the harm thread, which uses these members and must have ended before the fleet is
    // destroyed.
    stopHarm();
    std::lock_guard lock(m_mutex);
    for (Device& device : m_devices)
        end(device);
}

std::string DeviceFleet::outputFile(int index) const
{
    return m_folder + "/devsim-" + std::to_string(index) + ".log";
}

std::vector<std::string> DeviceFleet::outputFiles() const
{
    std::vector<std::string> files;
    for (int i = 0; i < count(); ++i)
        files.push_back(outputFile(i));
    return files;
}

bool DeviceFleet::start(int index)
{
    // These strings need names of their own: `args` holds bare pointers into them, which must stay
    // valid until posix_spawn has returned.
    const std::string file = outputFile(index);
    const std::string listen = "127.0.0.1:" + std::to_string(port(index));
    const std::string files = std::to_string(kRecordedFiles);
    const std::string seconds = std::to_string(kRecordedSeconds);
    std::vector<const char*> args{m_program.c_str(), "--listen", listen.c_str(), "--password",
        m_password.c_str(), "--recordings", files.c_str(), "--recording-seconds", seconds.c_str()};
    if (index == 0)
        args.push_back("--lan"); // one answer to the LAN search is enough
    args.push_back(nullptr);

    int input[2];
    // Close-on-exec keeps the write end out of the spawned processes. If a sibling inherited it,
    // closing it here would not give the device an end of input. The copy that dup2 makes on
    // standard input does not carry the flag.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order they were added, so this one must follow the open: standard
    // error copies whatever standard output is at that moment.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Measured before the spawn, so that nothing the new process prints can fall in front of the
    // offset.
    const std::streamoff offset = sizeOf(file);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(
        &pid, m_program.c_str(), &actions, nullptr, const_cast<char* const*>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (spawned != 0 || !waitForReady(file, offset, pid)) {
        std::fprintf(stderr, "tarn-soak: device %d did not start (see %s)\n", index, file.c_str());
        ::close(input[1]);
        if (spawned == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        return false;
    }
    // The lock is taken this late so that a start, which can wait 30 seconds, does not hold up
    // command() or tally(). Callers must not hold m_mutex when they call start().
    std::lock_guard lock(m_mutex);
    Device& device = m_devices[static_cast<std::size_t>(index)];
    device.pid = pid;
    device.input = input[1];
    device.state = State::Up;
    return true;
}

// The caller holds m_mutex. SIGKILL also ends a stopped process, and waitpid() then reaps it. The
// reset leaves pid and input at -1 and the state Down, so a second call does nothing more.
void DeviceFleet::end(Device& device)
{
    if (device.pid > 0) {
        ::kill(device.pid, SIGKILL);
        ::waitpid(device.pid, nullptr, 0);
    }
    if (device.input >= 0)
        ::close(device.input);
    device = Device{};
}

bool DeviceFleet::startAll()
{
    for (int i = 0; i < count(); ++i) {
        // The first failure ends the round; devices already started stay up until they are harmed
        // or the fleet is destroyed.
        if (!start(i))
            return false;
    }
    return true;
}

void DeviceFleet::command(int index, const std::string& line)
{
    std::lock_guard lock(m_mutex);
    const Device& device = m_devices.at(static_cast<std::size_t>(index));
    // Passing over a hung device matters for the lock too: a stopped process does not read, and a
    // write to its full pipe would block with m_mutex held.
    if (device.state != State::Up)
        return;
    const std::string text = line + '\n';
    // A device that died since its last harm refuses the bytes: EPIPE, and
    // SIGPIPE is ignored by the soak.
    [[maybe_unused]] const ssize_t written = ::write(device.input, text.data(), text.size());
}

void DeviceFleet::harmOne(int index, std::mt19937_64& random)
{
    State state;
    {
        std::lock_guard lock(m_mutex);
        Device& device = m_devices[static_cast<std::size_t>(index)];
        // `until` starts at the clock's epoch, so a device that was not harmed yet passes this
        // test the first time it is picked.
        if (Clock::now() < device.until)
            return;
        state = device.state;
        if (state == State::Hung) {
            ::kill(device.pid, SIGCONT);
            device.state = State::Up;
            device.until = Clock::now() + draw(kHarmGapMs, random);
            ++m_tally.returns;
            return;
        }
        if (state == State::Up) {
            const bool hang = std::bernoulli_distribution(0.5)(random);
            if (hang) {
                ::kill(device.pid, SIGSTOP);
                device.state = State::Hung;
                device.until = Clock::now() + draw(kHangMs, random);
                ++m_tally.hangs;
            } else {
                end(device);
                // Set after end(), which resets the whole record and would wipe an earlier value.
                device.until = Clock::now() + draw(kDownMs, random);
                ++m_tally.drops;
            }
            return;
        }
    }
    // Reached for a device that is Down, with the lock released because start() takes it. If the
    // start fails, `until` stays in the past, and the next pick of this device tries again.
    if (start(index)) {
        std::lock_guard lock(m_mutex);
        ++m_tally.returns;
        m_devices[static_cast<std::size_t>(index)].until = Clock::now() + draw(kHarmGapMs, random);
    }
}

void DeviceFleet::harmUntilStopped(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    for (;;) {
        {
            // The wait gives up the mutex during the pause of 1 to 6 seconds, and stopHarm() can
            // cut it short.
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, draw(kHarmGapMs, random), [&] { return m_stop; }))
                return;
        }
        // With one device the range below would be 1 to 0, which the distribution does not allow.
        // With four devices it picks 1, 2 or 3.
        if (count() < 2)
            continue;
        std::uniform_int_distribution<int> pick(1, count() - 1);
        harmOne(pick(random), random);
    }
}

void DeviceFleet::stopHarm()
{
    std::lock_guard lock(m_mutex);
    // Nothing sets the flag back, so a harm loop started after this returns at its first wait.
    m_stop = true;
    m_wake.notify_all();
}

bool DeviceFleet::restoreAll()
{
    bool ok = true;
    for (int i = 0; i < count(); ++i) {
        State state;
        {
            std::lock_guard lock(m_mutex);
            Device& device = m_devices[static_cast<std::size_t>(i)];
            state = device.state;
            if (state == State::Hung) {
                ::kill(device.pid, SIGCONT);
                device.state = State::Up;
            }
        }
        // The state was copied under the lock so that start() can run without it. start() stands
        // left of && so that a device is still started after an earlier one has failed.
        if (state == State::Down)
            ok = start(i) && ok;
    }
    return ok;
}

FleetTally DeviceFleet::tally() const
{
    std::lock_guard lock(m_mutex);
    return m_tally;
}

} // namespace tarn::soak
