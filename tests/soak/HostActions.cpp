/*
 * Plays a host program that calls the client library at random. HostThread::step() draws a row of
 * the action table by weight, runs its function and records when it finished. The functions take
 * devices, windows, time spans and buffers from their HostThread, and sinks, folders and the fleet
 * from the SoakWorld that the threads share. Most of them ignore what the library returns, so a
 * refused call is a step like any other.
 */
#include "HostActions.h"

#include "TarnConfigRecords.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <climits>
#include <cstdio>
#include <cstring>

namespace tarn::soak {
namespace {

using Clock = std::chrono::steady_clock;

// A configuration type of one small record per channel, read and written whole.
constexpr int kConfigType = 353;
// The same size goes into the read call, the write call and the buffers that HostThread allocates,
// so all of them follow the record type.
constexpr int kConfigSize = sizeof(tagTarn_WhiteLight);
constexpr int kReadRecords = 16;
constexpr int kLanSearchWaitMs = 1000;
constexpr int kLanRoom = 32;
constexpr int kLocalRoom = 64;
constexpr int kPtzMoves = 8; // commands 0 to 7 move
constexpr int kPtzStep = 4;
constexpr int kDownloadKeptSeconds = 20;

struct Action {
    const char* name;
    int weight;
    void (*run)(HostThread&);
};

// Three calls in four log in and the fourth logs out, which leaves devices logged in most of the
// time.
void loginOrLogout(HostThread& t) { Tarn_Client_DeviceLoginOrLogout(t.device(), t.chance(0.75)); }

void reconnect(HostThread& t) { Tarn_Client_DeviceReconnect(t.device()); }

void openPreview(HostThread& t)
{
    // Drawn once and kept, because the sink, the play window and the preview must all belong to
    // the same window number.
    const int window = t.liveWindow();
    Tarn_Client_CreatePlayWindow(
        window, t.world.liveSinks[static_cast<std::size_t>(window)], Tarn_Window_Live);
    Tarn_Client_StartPreview(t.deviceOf(window), window, 0, t.pick(0, 1), 0);
}

void closePreview(HostThread& t) { Tarn_Client_StopPreviewByWnd(t.liveWindow(), 1); }

void snapshot(HostThread& t)
{
    if (t.chance(0.5))
        Tarn_Client_CaptureByWnd(t.liveWindow(), 0, nullptr);
    else
        Tarn_Client_CaptureByChannel(t.device(), 0, 0, nullptr, t.pick(1, 100));
}

void startRecording(HostThread& t)
{
    Tarn_Client_StartManualRecord(t.liveWindow(), 0, t.world.recordFolder.c_str());
}

void stopRecording(HostThread& t) { Tarn_Client_StopManualRecord(t.liveWindow()); }

void deviceRecordQuery(HostThread& t)
{
    const Tarn_TimePlayParam span = t.recordedSpan();
    // Counts the queries for which the call returned 0, not all that were tried.
    if (Tarn_Client_QueryDeviceRecord(span.DeviceID, 0, static_cast<long>(span.BeginTime),
            static_cast<long>(span.EndTime), 0, t.pick(1, 3), 0)
        == 0)
        ++t.world.recordQueries;
}

void localRecordQuery(HostThread& t)
{
    std::vector<tagTarn_RecordInfo> found(kLocalRoom);
    int room = kLocalRoom;
    Tarn_Client_QureyLocalRecordByChannel(t.device(), 0, 0, LONG_MAX, 0, found.data(), &room);
}

void playback(HostThread& t)
{
    const int window = t.playbackWindow();
    // Playback windows are numbered from kFirstPlaybackWindow but their sinks from 0, so the first
    // playback window takes sink 0.
    Tarn_Client_CreatePlayWindow(window,
        t.world.playbackSinks[static_cast<std::size_t>(window - kFirstPlaybackWindow)], Tarn_Window_Playback);
    const Tarn_TimePlayParam span = t.recordedSpan();
    Tarn_Client_PlaybackByTime(window, &span, 0, 0, nullptr, nullptr);
}

void playbackControl(HostThread& t)
{
    const int window = t.playbackWindow();
    switch (t.pick(0, 4)) {
    case 0:
        Tarn_Client_PasuePlayback(window);
        break;
    case 1:
        Tarn_Client_FastPlayback(window);
        break;
    case 2:
        Tarn_Client_SlowPlayback(window);
        break;
    case 3:
        Tarn_Client_SeekPlayback(window, static_cast<unsigned long>(t.pick(0, 1000)));
        break;
    default:
        Tarn_Client_StopPlayback(window);
    }
}

void download(HostThread& t)
{
    Tarn_TimePlayParam span = t.recordedSpan();
    // snprintf() cuts the text to the field and terminates it, so a longer prefix cannot run past
    // the end of the name.
    std::snprintf(span.Name, sizeof span.Name, "soak-%d", t.pick(1, 1000000));
    Tarn_Client_DownloadByTime(&span, nullptr, nullptr);
}

void stopDownload(HostThread& t)
{
    // With no download running there is no id, and the step passes without a call.
    if (const auto id = t.world.host.runningDownload())
        Tarn_Client_StopDownloadRecordByTime(*id);
}

// A host removes downloaded files it has dealt with, or a long run fills the
// disk. A file that has not grown for a while has been dealt with.
void removeOldDownloads(HostThread& t)
{
    // At 12:00:30 the limit is 12:00:10: a file last written at 12:00:05 is removed, one written
    // at 12:00:15 is kept.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-kDownloadKeptSeconds);
    for (const QFileInfo& file :
        QDir(QString::fromStdString(t.world.downloadFolder)).entryInfoList(QDir::Files)) {
        if (file.lastModified() < before)
            QFile::remove(file.filePath());
    }
}

void configRead(HostThread& t)
{
    Tarn_Client_GetDeviceConfig(t.device(), 0, kConfigType, t.readRecord(), kConfigSize, 0);
}

void configWrite(HostThread& t)
{
    Tarn_Client_SetDeviceConfig(t.device(), 0, kConfigType, t.writeRecord(), kConfigSize);
}

void ptz(HostThread& t)
{
    const int command = t.pick(0, kPtzMoves - 1);
    if (t.chance(0.5))
        Tarn_Client_SendPTZCommand(t.liveWindow(), command, kPtzStep, t.pick(0, 1));
    else
        Tarn_Client_SendPTZCtrl(t.device(), 0, command, kPtzStep, t.pick(0, 1));
}

void alarm(HostThread& t)
{
    // This goes through the simulator's standard input, not the library, as a line such as "alarm
    // 0 2 1". A device that is hung or down at the time misses it.
    const int index = t.deviceIndex();
    t.world.fleet.command(
        index, "alarm 0 " + std::to_string(t.pick(0, 3)) + " " + std::to_string(t.pick(0, 1)));
}

void alarmSettings(HostThread& t)
{
    AlarmSettings settings{};
    const int window = t.liveWindow();
    // Settings are written back as they were read, and only after a read that returned 1, so the
    // zeroed structure is not sent in their place.
    if (Tarn_Client_GetAlarmSettings(window, &settings) == 1 && t.chance(0.5))
        Tarn_Client_SetAlarmSettings(window, &settings);
}

// One search at a time: each blocks its caller for the wait.
void lanSearch(HostThread& t)
{
    // exchange() sets the flag and returns its old value in one step, so two threads cannot both
    // find it clear. The loser returns at once, and the winner must clear the flag after its
    // search.
    if (t.world.searching.exchange(true))
        return;
    std::vector<Tarn_LanDeviceInfo> found(kLanRoom);
    int count = kLanRoom;
    Tarn_Client_SearchDevice(found.data(), &count, true, kLanSearchWaitMs, 0);
    t.world.searching = false;
}

// Weights are relative to their sum, now 71: opening a preview comes up in 12 of 71 steps, about
// 17 percent, and a LAN search in 1 of 71. A new row changes the share of all others.
const Action kActions[] = {
    {"device login or logout", 3, loginOrLogout},
    {"device reconnect", 1, reconnect},
    {"open live preview", 12, openPreview},
    {"close live preview", 8, closePreview},
    {"snapshot", 4, snapshot},
    {"start manual recording", 5, startRecording},
    {"stop manual recording", 4, stopRecording},
    {"device record query", 3, deviceRecordQuery},
    {"local record query", 3, localRecordQuery},
    {"playback by time", 3, playback},
    {"playback control or stop", 4, playbackControl},
    {"download by time", 2, download},
    {"stop download", 2, stopDownload},
    {"remove old downloads", 1, removeOldDownloads},
    {"configuration read", 4, configRead},
    {"configuration write", 2, configWrite},
    {"pan, tilt and zoom", 4, ptz},
    {"device alarm", 3, alarm},
    {"alarm settings", 2, alarmSettings},
    {"LAN search", 1, lanSearch},
};

// Built from the table in its own order, so a drawn number is directly an index into kActions and
// a new row needs no other change here.
std::discrete_distribution<std::size_t> actionDistribution()
{
    std::vector<int> weights;
    for (const Action& action : kActions)
        weights.push_back(action.weight);
    return {weights.begin(), weights.end()};
}

} // namespace

HostThread::HostThread(SoakWorld& shared, std::uint64_t seed)
    : world(shared)
    , random(seed)
    , m_choose(actionDistribution())
    , m_readRecords(kReadRecords, std::vector<char>(kConfigSize))
    , m_writeRecord(kConfigSize)
{
    // Without a first value, a thread still in its first step would seem to have stood still since
    // the clock's epoch.
    m_progressNs = Clock::now().time_since_epoch().count();
}

void HostThread::step()
{
    const Action& action = kActions[m_choose(random)];
    // The name is set before the action and the time after it. While a call blocks, an observer
    // therefore sees which action is stuck and when the last one finished.
    m_current = action.name;
    action.run(*this);
    ++m_steps;
    m_progressNs = Clock::now().time_since_epoch().count();
}

Clock::time_point HostThread::lastProgress() const
{
    // The stored number is a tick count of this same clock, so it must be turned back with
    // Clock::duration and compared with Clock::now(), not with wall time.
    return Clock::time_point(Clock::duration(m_progressNs.load()));
}

long HostThread::deviceOf(int liveWindow) const
{
    // Windows are dealt to the devices in turn and keep their device: with three devices, window 4
    // gets the one at index 1. The device list must not be empty, or the remainder divides by
    // zero.
    return world.devices[static_cast<std::size_t>(liveWindow) % world.devices.size()];
}

Tarn_TimePlayParam HostThread::recordedSpan()
{
    Tarn_TimePlayParam span{};
    span.DeviceID = device();
    span.Stream = 0;
    // The span ends at recordedUntil and starts 10 to 30 before it: with 1000 and a draw of 20 it
    // runs from 980 to 1000.
    span.BeginTime = static_cast<std::uint64_t>(world.recordedUntil - pick(10, 30));
    span.EndTime = static_cast<std::uint64_t>(world.recordedUntil);
    return span;
}

char* HostThread::readRecord()
{
    // Buffers are handed out in a ring of 16, index 15 being followed by 0, so one is reused only
    // after 15 other reads. A late write into an earlier buffer does not touch the newest one.
    m_nextRead = (m_nextRead + 1) % m_readRecords.size();
    return m_readRecords[m_nextRead].data();
}

std::vector<const char*> actionNames()
{
    std::vector<const char*> names;
    // Names come in table order and point to string literals, so they stay valid for the whole
    // run.
    for (const Action& action : kActions)
        names.push_back(action.name);
    return names;
}

} // namespace tarn::soak
