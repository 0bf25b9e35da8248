#pragma once

// The simulated devices of a soak run, one tarn-devsim process each, and
// the harm done to them: a device is dropped (SIGKILL) and started again
// later, or hung (SIGSTOP) and continued later. The first device is never
// harmed, so that some work always reaches an answering device.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace tarn::soak {

struct FleetTally {
    int drops = 0;
    int hangs = 0;
    int returns = 0;
};

class DeviceFleet {
public:
    // Devices listen on 127.0.0.1 from `firstPort` on and keep their output
    // (standard output and error, across restarts) in `folder`/devsim-N.log.
    DeviceFleet(std::string program, std::string folder, std::string password, int count, int firstPort);
    ~DeviceFleet();
    DeviceFleet(const DeviceFleet&) = delete;
    DeviceFleet& operator=(const DeviceFleet&) = delete;

    // Starts every device and waits for their ready lines; false, saying
    // which failed on standard error, when one did not come up.
    bool startAll();
    int port(int index) const { return m_firstPort + index; }
    int count() const { return static_cast<int>(m_devices.size()); }
    // Sends a command line to a device that is up; others miss it, as a
    // dead device misses an alarm.
    void command(int index, const std::string& line);

    // Harms and restores devices at random until `stop` is raised (see
    // stopHarm); run it on a thread of its own.
    void harmUntilStopped(std::uint64_t seed);
    void stopHarm();
    // Continues every hung device and starts every dropped one.
    bool restoreAll();
    FleetTally tally() const;
    std::vector<std::string> outputFiles() const;

private:
    enum class State { Up, Hung, Down };
    struct Device {
        pid_t pid = -1;
        int input = -1; // write end of its standard input
        State state = State::Down;
        std::chrono::steady_clock::time_point until{};
    };

    bool start(int index);
    void end(Device& device);
    void harmOne(int index, std::mt19937_64& random);
    std::string outputFile(int index) const;

    const std::string m_program;
    const std::string m_folder;
    const std::string m_password;
    const int m_firstPort;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::vector<Device> m_devices;
    FleetTally m_tally;
};

} // namespace tarn::soak
