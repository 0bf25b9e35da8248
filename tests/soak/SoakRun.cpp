/*
 * Carries out one soak run from start to verdict. Run::execute() starts the devices and the
 * library, lets host threads work while another thread harms the devices, settles everything, and
 * then judges recordings, searches, resources and planted passwords. The threads share m_world and
 * stop on m_stop; a failed check clears m_passed and the remaining checks still go on. It must run
 * off the application's thread, whose event loop has to be turning, because the picture sinks are
 * created and deleted there through blocking calls.
 */
#include "SoakRun.h"

#include "DeviceFleet.h"
#include "EndChecks.h"
#include "HostActions.h"
#include "PictureSink.h"
#include "ResourceSampler.h"
#include "SoakHost.h"
#include "TarnClient.h"
#include "Watchdog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QSettings>

#include <cstdio>
#include <memory>
#include <thread>

namespace tarn::soak {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kFirstPort = 36100;
// Planted secrets: the run fails when one shows up where it should not.
constexpr const char* kDevicePassword = "Plant3d-Dev1ce-Pw";
constexpr const char* kUserPassword = "Plant3d-Us3r-Pw";
constexpr auto kLoginLimit = 30s;
// Longest time a host thread may go without progress before watchProgress() ends the process. The
// help text states the same figure.
constexpr auto kStuckLimit = 120s;
constexpr auto kSettleLimit = 180s;
constexpr auto kQueryEndLimit = 90s;
constexpr auto kRecordStopLimit = 60s;
constexpr auto kIndexLimit = 30s;
constexpr int kPaceMaxMs = 50; // a host thread's pause between two calls

double secondsSince(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void say(const std::string& line) { std::fprintf(stderr, "tarn-soak: %s\n", line.c_str()); }

// Runs `work` on the application's thread and waits for it.
template <typename Work> void onAppThread(Work work)
{
    // The caller blocks until the event loop has run `work`, so calling this on the application's
    // thread itself would deadlock. The wait also makes it sound for `work` to capture the
    // caller's locals by reference.
    QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

// Polls every 100 ms and tests the condition before the clock, so a condition that already holds
// succeeds without a sleep. One that comes true during the last sleep still counts, and the wait
// may overrun the limit by about one poll.
template <typename Condition> bool waitUntil(Condition condition, Clock::duration limit)
{
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// The live windows that record, with what they show, for a report.
std::string recordingWindows()
{
    std::string text;
    for (int w = 0; w < kLiveWindows; ++w) {
        if (Tarn_Client_isRecording(w) == 0)
            continue;
        long device = 0;
        int channel = 0;
        Tarn_Client_GetWndChannelInfo(w, &device, &channel);
        int playType = 0;
        text += "window " + std::to_string(w) + " (device " + std::to_string(device) + ", channel "
            + std::to_string(channel) + ", status " + std::to_string(Tarn_Client_GetPlayStatus(w, &playType))
            + ") ";
    }
    return text;
}

class Run {
public:
    // m_world keeps references to m_fleet and m_host, so both are declared, and thus built, before
    // it. Only a reference to the options is kept, and they must outlive the run.
    Run(const SoakOptions& options, const std::string& folder)
        : m_options(options)
        , m_folder(folder)
        , m_fleet(QCoreApplication::applicationDirPath().toStdString() + "/tarn-devsim", folder,
              kDevicePassword, options.devices, kFirstPort)
        , m_host(options.seed)
        , m_world{m_fleet, m_host, {}, {}, {}, folder + "/records", folder + "/downloads", 0, {}, {}}
    {
    }

    int execute()
    {
        if (!begin()) {
            // begin() can fail before or after the library was initialised, and only in the second
            // case is there something for end() to shut down.
            if (m_started)
                end();
            return 2;
        }
        // The order matters. Searches are judged before end() because their closing messages still
        // have to arrive through the callback, and resources are sampled while the library is up.
        // The password search comes after the shutdown, so that it also covers what was written to
        // files during it.
        work();
        settle();
        judgeRecordings();
        judgeQueries();
        judgeResources();
        end();
        judgeSecrets();
        report();
        return m_passed ? 0 : 1;
    }

private:
    void fail(const std::string& line)
    {
        m_passed = false;
        say("FAIL: " + line);
    }

    bool begin();
    bool addDevices();
    void work();
    void hostThread(HostThread& thread);
    void watchProgress();
    void settle();
    void judgeRecordings();
    void judgeQueries();
    void judgeResources();
    void end();
    void judgeSecrets();
    void report();

    const SoakOptions& m_options;
    const std::string m_folder;
    DeviceFleet m_fleet;
    SoakHost m_host;
    SoakWorld m_world;
    // Kept here and not in work(), because the configuration records inside each HostThread must
    // stay valid until the library has shut down.
    std::vector<std::unique_ptr<HostThread>> m_threads;
    std::vector<ResourceSample> m_samples;
    Clock::time_point m_began = Clock::now();
    std::atomic<bool> m_stop{false};
    std::mutex m_paceMutex;
    std::condition_variable m_paceWake;
    bool m_passed = true;
    // True between a successful Tarn_Client_Init and the Tarn_Client_UnInit in end().
    bool m_started = false;
    long m_pictures = 0;
};

bool Run::begin()
{
    say("seed " + std::to_string(m_options.seed) + ", " + std::to_string(m_options.length.count())
        + " minutes, " + std::to_string(m_options.devices) + " devices, "
        + std::to_string(m_options.hostThreads) + " host threads, files in " + m_folder);
    const QString app = QString::fromStdString(m_folder + "/app");
    QDir().mkpath(app);
    QDir().mkpath(QString::fromStdString(m_world.recordFolder));
    // The settings file and TARN_APP_DIR are put in place before Tarn_Client_Init, and the login
    // below uses the password planted here.
    QSettings(app + "/config.ini", QSettings::IniFormat)
        .setValue("Security/InitialAdminPassword", kUserPassword);
    qputenv("TARN_APP_DIR", app.toLocal8Bit());

    if (!m_fleet.startAll())
        return false;
    m_world.recordedUntil = QDateTime::currentSecsSinceEpoch();
    if (Tarn_Client_Init(nullptr, &SoakHost::callback, &m_host, TarnClientType_Arden) != 0) {
        say("Tarn_Client_Init failed");
        return false;
    }
    // Set before the login, so that any later failure in begin() still leads to a shutdown.
    m_started = true;
    if (Tarn_Client_UserLogin("admin", kUserPassword, Tarn_Login_Local, nullptr) != 1
        || !m_host.waitFor(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, kLoginLimit)) {
        say("the administrator's login failed");
        return false;
    }
    for (const char* kind : {"/downloads", "/pictures"})
        QDir().mkpath(QString::fromStdString(m_folder + kind));
    Tarn_Client_SetDownloadPath(m_world.downloadFolder.c_str());
    Tarn_Client_SetCapturePath((m_folder + "/pictures").c_str(), 1);
    // A QObject belongs to the thread that creates it, so the sinks are made where their slots are
    // to run.
    onAppThread([this] {
        for (int i = 0; i < kLiveWindows; ++i)
            m_world.liveSinks.push_back(new PictureSink);
        for (int i = 0; i < kPlaybackWindows; ++i)
            m_world.playbackSinks.push_back(new PictureSink);
    });
    return addDevices();
}

bool Run::addDevices()
{
    for (int i = 0; i < m_fleet.count(); ++i) {
        const std::string name = "soak-" + std::to_string(m_fleet.port(i));
        const long id = Tarn_Client_AddDeviceByIP("127.0.0.1", m_fleet.port(i), "admin", kDevicePassword, 0,
            name.c_str(), 0, 0, 0, Tarn_AddDevice_CheckedLogin);
        if (id <= 0) {
            say("adding device " + name + " failed: " + std::to_string(id));
            return false;
        }
        // Position i must hold the id of fleet device i. Giving up at the first failure keeps the
        // two lists from shifting against each other.
        m_world.devices.push_back(id);
    }
    // A login result for each device (whatever its outcome) before the work.
    if (!m_host.waitForCount(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT, m_world.devices.size(), kLoginLimit))
        say("warning: fewer login results than devices");
    return true;
}

// Pauses 0 to 50 ms between actions, and a stop cuts the pause short. The pause is drawn from the
// thread's own random stream, so adding or removing a draw here changes which actions a given seed
// produces.
void Run::hostThread(HostThread& thread)
{
    std::uniform_int_distribution<int> pace(0, kPaceMaxMs);
    while (!m_stop) {
        thread.step();
        std::unique_lock lock(m_paceMutex);
        m_paceWake.wait_for(
            lock, std::chrono::milliseconds(pace(thread.random)), [this] { return m_stop.load(); });
    }
}

void Run::watchProgress()
{
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        if (Clock::now() - m_threads[i]->lastProgress() > kStuckLimit) {
            fail("host thread " + std::to_string(i) + " is stuck in \"" + m_threads[i]->currentAction()
                + "\"");
            printStacks();
            // A stuck thread cannot be joined, so the process ends at once, without destructors or
            // the remaining checks.
            std::_Exit(kStuckExitStatus);
        }
    }
}

void Run::work()
{
    m_began = Clock::now();
    m_samples.push_back(sampleResources(0));
    say(describe(m_samples.back()));
    m_host.allowNestedCalls(true);
    // The callback uses the seed itself, this thread the seed plus 1 and the host threads the seed
    // plus 2 onward: seed 100 gives 101 here and 102 to 107 for six host threads.
    std::thread harm([this] { m_fleet.harmUntilStopped(m_options.seed + 1); });
    std::vector<std::thread> workers;
    for (int i = 0; i < m_options.hostThreads; ++i) {
        m_threads.push_back(
            std::make_unique<HostThread>(m_world, m_options.seed + 2 + static_cast<std::uint64_t>(i)));
        // The worker gets the plain pointer by value. m_threads may move its elements as it grows,
        // but the HostThread objects stay where they are.
        workers.emplace_back([this, thread = m_threads.back().get()] { hostThread(*thread); });
    }
    const auto ends = m_began + m_options.length;
    auto nextSample = m_began + m_options.sampleEvery;
    while (Clock::now() < ends) {
        std::this_thread::sleep_for(1s);
        watchProgress();
        if (Clock::now() >= nextSample) {
            m_samples.push_back(sampleResources(secondsSince(m_began)));
            say(describe(m_samples.back()) + ", " + std::to_string(m_host.messages()) + " messages");
            // Advances from the planned time and not from now, so late wake-ups do not add up.
            nextSample += m_options.sampleEvery;
        }
    }
    {
        // watchProgress() is no longer called from here on, so the joins get a time limit of their
        // own. The devices go on being harmed until the last worker has returned.
        Deadline deadline(kSettleLimit, "the host threads' last calls");
        m_stop = true;
        {
            // A host thread holds this mutex from testing m_stop until it sleeps. Taking it here
            // means that a thread which still saw false is already waiting and hears the wake-up.
            std::lock_guard lock(m_paceMutex);
            m_paceWake.notify_all();
        }
        for (std::thread& worker : workers)
            worker.join();
        m_fleet.stopHarm();
        harm.join();
    }
    m_host.allowNestedCalls(false);
}

void Run::settle()
{
    Deadline deadline(kSettleLimit, "settling at the end");
    // The devices are restored before anything is stopped, so the calls below do not meet one that
    // the run itself has taken down.
    if (!m_fleet.restoreAll())
        fail("a device did not come back");
    Tarn_Client_StopManualRecord(-1);
    Tarn_Client_StopAllPlayback();
    // An id leaves the set only when its end message arrives. Without the break, a download that
    // never ends would be picked again and again.
    while (const auto id = m_host.runningDownload()) {
        Tarn_Client_StopDownloadRecordByTime(*id);
        if (!m_host.waitFor(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED, 10s))
            break;
    }
    const bool stopped = waitUntil(
        [] {
            for (int w = 0; w < kLiveWindows; ++w) {
                if (Tarn_Client_isRecording(w) != 0)
                    return false;
            }
            return true;
        },
        kRecordStopLimit);
    if (!stopped)
        fail("recordings still run after Tarn_Client_StopManualRecord(-1): " + recordingWindows());
    // The previews stay open until the recordings have stopped or their limit has passed, so a
    // failure report can still name what a recording window shows.
    for (int w = 0; w < kLiveWindows; ++w)
        Tarn_Client_StopPreviewByWnd(w, 1);
}

void Run::judgeRecordings()
{
    const RecordingVerdict verdict = checkRecordings(m_world.recordFolder, m_world.devices, kIndexLimit);
    say(std::to_string(verdict.files) + " recording files, " + std::to_string(verdict.indexed) + " indexed");
    for (const std::string& fault : verdict.faults)
        fail(fault);
    // Without this, a run that recorded nothing would pass with nothing checked.
    if (verdict.files == 0)
        fail("no recording was made");
}

void Run::judgeQueries()
{
    // The host threads have been joined, so the number of accepted searches is final and only the
    // ends can still catch up.
    const bool ended
        = waitUntil([&] { return m_host.recordQueryEnds() >= m_world.recordQueries; }, kQueryEndLimit);
    say(std::to_string(m_world.recordQueries.load()) + " device record searches, "
        + std::to_string(m_host.recordQueryEnds()) + " ends");
    if (!ended)
        fail("device record searches that never ended");
}

void Run::judgeResources()
{
    // This sample falls into the later half. With one sample a minute, a run of one minute has
    // three (start, 60 s, settled) and is not judged, which is no failure; two minutes give the
    // four needed.
    m_samples.push_back(sampleResources(secondsSince(m_began)));
    say(describe(m_samples.back()) + " (after settling)");
    const LevelVerdict verdict = judgeLevel(m_samples);
    if (!verdict.judged)
        say("too few resource samples to judge their level");
    else if (!verdict.level)
        fail(verdict.reason);
}

void Run::end()
{
    Deadline deadline(m_options.shutdownLimit, "Tarn_Client_UnInit");
    const auto from = Clock::now();
    Tarn_Client_UnInit();
    m_started = false;
    say("Tarn_Client_UnInit took " + std::to_string(secondsSince(from)) + " s");
    // The counts are read before the sinks are deleted, and only live windows enter the total.
    // After an early failure the lists may be empty, and the loops then do nothing.
    for (const PictureSink* sink : m_world.liveSinks)
        m_pictures += sink->pictures;
    onAppThread([this] {
        for (PictureSink* sink : m_world.liveSinks)
            delete sink;
        for (PictureSink* sink : m_world.playbackSinks)
            delete sink;
    });
}

void Run::judgeSecrets()
{
    // The application's settings hold the first administrator's password
    // by design: the run put it there.
    for (const char* secret : {kDevicePassword, kUserPassword}) {
        // The exempt path has to match the settings file written in begin().
        for (const std::string& file : filesContaining(m_folder, secret, {"app/config.ini"}))
            fail(std::string("a planted password is in ") + file);
    }
}

void Run::report()
{
    const FleetTally tally = m_fleet.tally();
    say("devices: " + std::to_string(tally.drops) + " drops, " + std::to_string(tally.hangs) + " hangs, "
        + std::to_string(tally.returns) + " returns");
    std::uint64_t steps = 0;
    for (const auto& thread : m_threads)
        steps += thread->steps();
    say(std::to_string(steps) + " host calls, " + std::to_string(m_host.nestedCalls())
        + " from inside the callback, " + std::to_string(m_host.messages()) + " messages");
    say(std::to_string(m_pictures) + " live pictures delivered");
    std::string messages = "host messages by (type, code):";
    for (const auto& [kind, count] : m_host.tally())
        messages += " (" + std::to_string(kind.first) + "," + std::to_string(kind.second) + ") "
            + std::to_string(count);
    // A pair that was waited for but never arrived can show up with 0, since the waits create its
    // entry in the tally.
    say(messages);
    say(m_passed ? "PASS" : "FAIL");
}

} // namespace

// Blocks for the whole run, which keeps the referenced options valid. Returns 0 for a pass, 1 for
// a failed check and 2 when the run could not begin; a stuck host thread ends the process and
// never returns here.
int runSoak(const SoakOptions& options, const std::string& folder)
{
    Run run(options, folder);
    return run.execute();
}

} // namespace tarn::soak
