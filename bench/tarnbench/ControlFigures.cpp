// Figures of requests and answers: a picture's first arrival, a
// configuration read, an alarm, loading the stored devices and the idle cost
// of logged-in devices.
#include "FigureFamilies.h"

#include "FigureSupport.h"
#include "Figures.h"
#include "PictureCounter.h"
#include "TarnConfigRecords.h"

#include <thread>

namespace tarn::bench {

using namespace std::chrono_literals;

// Device to host callback: an alarm raised at the device until its message.
std::optional<double> alarmMs()
{
    constexpr int kAlarms = 200;
    OnlineCamera camera;
    if (!camera.start("alarm_ms"))
        return std::nullopt;
    DeviceProcess& device = camera.device;
    BenchHost& host = camera.host;
    std::vector<double> samples;
    for (int i = 0; i < kAlarms; ++i) {
        // Taken before the command is written, so the figure includes the way to the device
        // process. It also keeps the previous round's alarm, still in the host's list, from
        // matching.
        const auto since = Clock::now();
        // The last argument alternates 1, 0, 1, 0, so no command repeats the one before it.
        device.command(QByteArray("alarm 0 1 ") + (i % 2 ? "0" : "1"));
        const auto alarm = host.waitFor([](const Arrival& a) { return a.type == TARN_MSG_ALARM; }, since, 5s);
        if (!alarm)
            return failed("alarm_ms: an alarm did not arrive");
        // Uses the stamp made in the callback, so the time this thread needs to wake up is not
        // counted.
        samples.push_back(milliseconds(alarm->at - since));
    }
    return median(samples);
}

// User login to the data-read message with 1,000 devices stored.
std::optional<double> load1000Ms()
{
    constexpr int kDevices = 1000;
    constexpr int kRuns = 5;
    BenchHost host;
    Library library(host, {{"Local/autoConnectDevice", false}});
    if (!library.start())
        return failed("load_1000_ms: the library did not start");
    // Each device gets a port of its own, from kFirstPort to kFirstPort + 999.
    for (int i = 0; i < kDevices; ++i) {
        if (library.addStored(kFirstPort + i) <= 0)
            return failed("load_1000_ms: a device could not be stored");
    }
    std::vector<double> samples;
    for (int run = 0; run < kRuns; ++run) {
        // The devices were stored after the first start, so only a restart has them to load; that
        // first start is not a sample.
        library.stop();
        const auto loaded = library.start();
        if (!loaded)
            return failed("load_1000_ms: the data-read message did not come");
        // start returns the time it measured itself, so stopping the library stays out of the
        // figure.
        samples.push_back(std::chrono::duration<double, std::milli>(*loaded).count());
    }
    return median(samples);
}

// The share of one core that 100 logged-in devices cost with nothing playing.
std::optional<double> idleCpu()
{
    constexpr int kDevices = 100;
    constexpr auto kSpan = 10s;
    DeviceProcess device;
    // One process simulates all 100 devices. Its CPU is not this process's, so the share measured
    // below leaves it out.
    if (!device.start(deviceArguments(kDevices)))
        return failed("idle_cpu: the simulated devices did not start");
    BenchHost host;
    Library library(host);
    if (!library.start())
        return failed("idle_cpu: the library did not start");
    for (int i = 0; i < kDevices; ++i) {
        if (library.addOnline(kFirstPort + i) <= 0)
            return failed("idle_cpu: a device did not log in");
    }
    std::this_thread::sleep_for(2s); // the logins' own work settles
    return cpuShareOver(kSpan);
}

// Tarn_Client_StartPreview to the first picture in the slot, device online.
std::optional<double> firstPictureMs()
{
    // An odd number of opens leaves a single middle sample for the median.
    constexpr int kOpens = 21;
    constexpr int kWindow = 0;
    OnlineCamera camera;
    if (!camera.start("first_picture_ms"))
        return std::nullopt;
    BenchHost& host = camera.host;
    const long id = camera.id;
    auto counter = makeCounterOnAppThread();
    // The window is made once and reused, so the samples hold only the opening of the preview.
    Tarn_Client_CreatePlayWindow(kWindow, counter.get(), Tarn_Window_Live);
    std::vector<double> samples;
    for (int i = 0; i < kOpens; ++i) {
        // Reset before the clock starts, or the pictures of the previous round would end the wait
        // at once.
        counter->reset();
        const auto since = Clock::now();
        if (Tarn_Client_StartPreview(id, kWindow, 0, 0, 0) != 1)
            return failed("first_picture_ms: the preview did not start");
        const auto limit = since + 5s;
        // The polling step does not limit the precision: it only decides when the loop notices the
        // picture, while the sample comes from the time the counter recorded.
        while (counter->pictures == 0 && Clock::now() < limit)
            std::this_thread::sleep_for(100us);
        if (counter->pictures == 0)
            return failed("first_picture_ms: no picture arrived");
        // firstAtNs holds ticks of the same steady clock, counted from its epoch, so it can be
        // turned back into a time point and compared with since.
        samples.push_back(
            milliseconds(Clock::time_point(Clock::duration(counter->firstAtNs.load())) - since));
        Tarn_Client_StopPreviewByWnd(kWindow, 0);
        // Waits for the slot to close before the next open, so that rounds do not overlap. As
        // since belongs to this round, an earlier round's closing message does not match.
        host.waitFor(
            [](const Arrival& a) { return a.type == TARN_MSG_WINDOW && a.code == TARN_WINDOW_CLOSED; }, since,
            5s);
    }
    return median(samples);
}

// A small configuration read: the call until its host message.
std::optional<double> requestMs()
{
    constexpr int kReads = 200;
    constexpr int kVersionType = 1;
    OnlineCamera camera;
    if (!camera.start("request_ms"))
        return std::nullopt;
    BenchHost& host = camera.host;
    const long id = camera.id;
    // Lives outside the loop, so the buffer handed to the library stays valid across all the
    // reads.
    auto record = std::make_unique<tagTarn_SysVersionInfo>();
    std::vector<double> samples;
    for (int i = 0; i < kReads; ++i) {
        const auto since = Clock::now();
        Tarn_Client_GetDeviceConfig(id, -1, kVersionType, reinterpret_cast<char*>(record.get()),
            static_cast<int>(sizeof *record), -1);
        const auto read = host.waitFor(
            [](const Arrival& a) { return a.type == TARN_MSG_CONFIG && a.code == TARN_CONFIG_READ; }, since,
            5s);
        // The match accepts a read of any configuration type; the type is checked here, so an
        // answer to something else fails the figure instead of giving a false time.
        if (!read || read->p3 != kVersionType)
            return failed("request_ms: the read was not answered");
        samples.push_back(milliseconds(read->at - since));
    }
    return median(samples);
}

} // namespace tarn::bench
