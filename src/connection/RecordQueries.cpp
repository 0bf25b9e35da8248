#include "connection/RecordQueries.h"

#include "Global/AppPaths.h"
#include "Global/Log.h"
#include "Global/MyThread.h"
#include "Global/RecordFolders.h"
#include "Global/TickCount.h"
#include "connection/KostraTimes.h"

#include "OrbelParser.h"
#include "kostra.h"

#include <QDateTime>
#include <QDir>
#include <WholeFile.h>

#include <condition_variable>
#include <cstring>
#include <vector>

namespace tarn::connection {
namespace {

constexpr int kFindWaitMs = 5000;
constexpr int kConfigWaitMs = 5000;
constexpr std::int32_t kPictureRecordType = 16;
constexpr int kSubStream = 1;
constexpr std::int32_t kAlternativeOffset = 3;
constexpr std::int32_t kIntelligentFileType = 18;
// Configurations that tell whether a device records its sub stream.
constexpr unsigned long kSubStreamSwitchCommand = 184;
constexpr unsigned long kSubStreamSwitchBytes = 4;
constexpr unsigned long kEncodeAbilityCommand = 9;
constexpr unsigned long kEncodeAbilityBytes = 229;
constexpr std::size_t kEncodeAbilitySubStreamByte = 217;
// How often the watch looks at a running picture search's silence.
constexpr auto kPictureWatchEvery = std::chrono::milliseconds(250);

struct MarkerRow {
    const char* marker;
    std::int32_t type;
    std::int32_t alternativeType;
};
// The kind of a found file by the markers in its name; the first match wins.
constexpr MarkerRow kMarkers[] = {
    {"[R]", 3, 10},
    {"[M]", 2, 9},
    {"[H]", 4, 11},
    {"[A]", 1, 8},
    {"[I]", 6, 14},
    {"[G]", 6, 14},
    {"[S]", 6, 14},
    {"[U]", 6, 14},
};

std::int32_t typeOfName(const char* name, std::int32_t requested, bool alternative)
{
    for (const auto& row : kMarkers)
        if (std::strstr(name, row.marker) != nullptr)
            return alternative ? row.alternativeType : row.type;
    return requested;
}

TQ_DEVICE_TIME deviceTime(const SDK_SYSTEM_TIME& t)
{
    return {t.year, t.month, t.day, t.wday, t.hour, t.minute, t.second, t.isdst};
}

TQ_DEVICE_RECORD_INFO emptyRecord(std::int32_t channel)
{
    TQ_DEVICE_RECORD_INFO record;
    record.nChannel = channel;
    return record;
}

TQ_DEVICE_RECORD_INFO convert(const KOSTRA_FILE_DATA& file, const TQ_QUERY_RECORD& condition)
{
    TQ_DEVICE_RECORD_INFO record;
    record.nChannel = file.ch;
    record.nFileSize = static_cast<std::int32_t>(file.size);
    // A name that fills the device's field has no room for its end here: it
    // stays empty rather than cut into the name of another file.
    const std::size_t length = strnlen(file.sFileName, sizeof file.sFileName);
    if (length < sizeof record.szFileName)
        std::memcpy(record.szFileName, file.sFileName, length);
    record.nRecordType = typeOfName(record.szFileName, condition.nRecordType, condition.bExtendType);
    record.stBeginTime = deviceTime(file.stBeginTime);
    record.stEndTime = deviceTime(file.stEndTime);
    record.lFileNumber = file.nFileNumber;
    record.nStreamValue = condition.nStreamType;
    return record;
}

KOSTRA_FINDINFO findCondition(const TQ_QUERY_RECORD& condition)
{
    KOSTRA_FINDINFO find{};
    find.nChannel = condition.nChannel;
    const bool intelligent = condition.nRecordType == 6 || condition.nRecordType == 14;
    if (intelligent) {
        find.nFileType = kIntelligentFileType;
        std::memcpy(find.szNameMarker, "IGSU", 4);
        const char* extension = condition.bExtendType ? "jpg" : "h264";
        std::memcpy(find.szExtension, extension, std::strlen(extension));
    } else {
        find.nFileType = condition.nRecordType + (condition.bExtendType ? kAlternativeOffset : 0);
    }
    find.nStreamType = condition.nStreamType;
    find.startTime = kostraTime(static_cast<long>(condition.lStartTime));
    find.endTime = kostraTime(static_cast<long>(condition.lEndTime));
    return find;
}

// A device that neither switches its sub stream on nor can encode one keeps
// no sub-stream recordings; a device that cannot tell is searched anyway.
bool refusesSubStream(std::int64_t login)
{
    char sw[kSubStreamSwitchBytes] = {};
    char ability[kEncodeAbilityBytes] = {};
    unsigned long returned = 0;
    const bool read
        = KOSTRA_GetDevConfig(login, kSubStreamSwitchCommand, -1, sw, sizeof sw, &returned, kConfigWaitMs)
            == 1
        && KOSTRA_GetDevConfig(
               login, kEncodeAbilityCommand, -1, ability, sizeof ability, &returned, kConfigWaitMs)
            == 1;
    std::int32_t switched = 0;
    std::memcpy(&switched, sw, sizeof switched);
    return read && switched == 0 && ability[kEncodeAbilitySubStreamByte] == 0;
}

void report(RecordQueryCallback callback, const TQ_QUERY_RECORD& condition, int code, void* context)
{
    TQ_DEVICE_RECORD_INFO record = emptyRecord(condition.nChannel);
    callback(static_cast<long>(condition.lDeviceID), &record, code, context);
}

} // namespace

struct RecordQueries::RingJob {
    RecordQueries* owner;
    TQ_QUERY_RECORD condition;
    RecordQueryCallback callback;
    void* context;
};

// The one picture search at a time and its count of pictures stored.
struct RecordQueries::PictureSearch {
    std::mutex mutex;
    std::condition_variable changed; // a search started, or the watch is to stop
    bool active = false;
    bool ending = false;        // its receiver is being closed: it hears nothing more
    std::int64_t heardAtMs = 0; // its start or its last picture, on the monotonic clock
    bool stopping = false;      // no search starts any more
    TQ_QUERY_RECORD condition{};
    RecordQueryCallback callback = nullptr;
    void* context = nullptr;
    int counter = 0;
    std::uint64_t serial = 0; // counts the searches started
    ORBEL_HANDLE parser = nullptr;
};

RecordQueries::RecordQueries()
    : m_pictures(std::make_unique<PictureSearch>())
{
    for (auto& thread : m_ring)
        thread = std::make_unique<CMyThread>();
}

RecordQueries::~RecordQueries()
{
    waitForRing();
    ORBEL_Destroy(m_pictures->parser);
}

void RecordQueries::waitForRing()
{
    for (auto& thread : m_ring)
        thread->wait();
    stopWatch();
}

void RecordQueries::stopWatch()
{
    PictureSearch& search = *m_pictures;
    {
        std::lock_guard lock(search.mutex);
        search.stopping = true;
    }
    search.changed.notify_all();
    // Only a search started before the stop starts the thread, under the
    // lock taken above.
    if (m_watch.joinable())
        m_watch.join();
    // A search still running ends too: its caller frees what it keeps for it.
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(search.mutex);
        if (!search.active)
            return;
        serial = search.serial;
    }
    endPictures(serial);
}

void RecordQueries::watchPictures()
{
    PictureSearch& search = *m_pictures;
    std::unique_lock lock(search.mutex);
    while (!search.stopping) {
        if (!search.active || search.ending) {
            search.changed.wait(lock);
            continue;
        }
        // The library's clock, not the condition's: a test that moves it on
        // passes the silence without waiting for it.
        if (GetTickCount() - search.heardAtMs < kPictureSilenceMs) {
            search.changed.wait_for(lock, kPictureWatchEvery);
            continue;
        }
        const std::uint64_t serial = search.serial;
        lock.unlock();
        qCDebug(lcDevice) << "picture search" << serial << "heard nothing for" << kPictureSilenceMs
                          << "ms: it ends";
        endPictures(serial);
        lock.lock();
    }
}

void RecordQueries::linkLost(std::int64_t login)
{
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(m_pictures->mutex);
        if (!m_pictures->active || m_pictures->condition.lLoginID != login)
            return;
        serial = m_pictures->serial;
    }
    endPictures(serial);
}

void RecordQueries::endPictures(std::uint64_t serial)
{
    PictureSearch& search = *m_pictures;
    TQ_QUERY_RECORD condition{};
    RecordQueryCallback callback = nullptr;
    void* context = nullptr;
    {
        std::lock_guard lock(search.mutex);
        if (!search.active || search.ending || search.serial != serial)
            return;
        search.ending = true;
        condition = search.condition;
        callback = search.callback;
        context = search.context;
    }
    // The SDK's receiver is closed before the next search may start or the
    // host hears the end: a search started meanwhile sets its own receiver,
    // which a later close would drop. The close waits for a picture callback
    // that runs, so no lock is held across it.
    KOSTRA_CloseHandle(condition.lLoginID);
    {
        std::lock_guard lock(search.mutex);
        search.active = false;
        search.ending = false;
    }
    report(callback, condition, RecordQueryFailed, context);
}

void RecordQueries::setCallback(RecordQueryCallback callback)
{
    std::lock_guard lock(m_mutex);
    m_callback = callback;
}

int RecordQueries::queryOnRing(const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context)
{
    CMyThread* thread = nullptr;
    {
        std::lock_guard lock(m_mutex);
        thread = m_ring[m_ringIndex].get();
        m_ringIndex = (m_ringIndex + 1) % kRingSize;
    }
    if (callback == nullptr)
        return 0;
    // A busy thread would not run the search: its caller hears the end at once.
    if (thread->isRunning()) {
        report(callback, condition, RecordQueryFailed, context);
        return 0;
    }
    thread->SetThreadProcess(&RecordQueries::ringEntry, new RingJob{this, condition, callback, context});
    thread->start(QThread::InheritPriority);
    return 0;
}

unsigned long RecordQueries::ringEntry(void* argument)
{
    const std::unique_ptr<RingJob> job(static_cast<RingJob*>(argument));
    job->owner->run(job->condition, job->callback, job->context, true);
    return 0;
}

int RecordQueries::queryHere(const TQ_QUERY_RECORD& condition, void* context)
{
    RecordQueryCallback callback = nullptr;
    {
        std::lock_guard lock(m_mutex);
        callback = m_callback;
    }
    if (callback)
        run(condition, callback, context, false);
    return 0;
}

void RecordQueries::run(
    const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context, bool onRing)
{
    if (condition.nRecordType == kPictureRecordType)
        return searchPictures(condition, callback, context);
    if (condition.nStreamType == kSubStream && refusesSubStream(condition.lLoginID))
        return report(callback, condition, RecordQueryStreamRefused, context);
    searchFiles(condition, callback, context, onRing);
}

void RecordQueries::searchFiles(
    const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context, bool onRing)
{
    KOSTRA_FINDINFO find = findCondition(condition);
    qCDebug(lcDevice) << (onRing ? "QueryRecordFileThread" : "QueryRecordFile")
                      << (onRing ? "(pInfo->nRecordType" : "(pInfo.nRecordType") << condition.nRecordType
                      << "searchInfo.nFileType" << find.nFileType;
    const int room = std::max(condition.nMaxResults, kFilesPerDevicePage);
    std::vector<KOSTRA_FILE_DATA> page(static_cast<std::size_t>(room));
    bool delivered = false;
    for (;;) {
        std::fill(page.begin(), page.end(), KOSTRA_FILE_DATA{});
        int count = 0;
        if (KOSTRA_FindFile(condition.lLoginID, &find, page.data(),
                room * static_cast<int>(sizeof(KOSTRA_FILE_DATA)), &count, kFindWaitMs)
            < 1) {
            const int error = KOSTRA_GetLastError();
            if (!onRing)
                qCDebug(lcDevice).noquote()
                    << QStringLiteral("OPFileQuery ret <= 0----------->Channel: %1 lError=%2")
                           .arg(condition.nChannel)
                           .arg(error);
            return report(callback, condition,
                error == KOSTRA_ERR_CONNECT ? RecordQueryUnreachable : RecordQueryFailed, context);
        }
        if (!onRing)
            qCDebug(lcDevice).noquote()
                << QStringLiteral("OPFileQuery ret > 0----------->Channel: %1").arg(condition.nChannel);
        count = std::clamp(count, 0, room);
        if (count == 0 && !delivered)
            return report(callback, condition, RecordQueryNothingFound, context);
        // An empty page after full ones only says that the last page was full.
        if (count > 0) {
            std::vector<TQ_DEVICE_RECORD_INFO> records;
            records.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                records.push_back(convert(page[static_cast<std::size_t>(i)], condition));
            callback(static_cast<long>(condition.lDeviceID), records.data(), count, context);
            delivered = true;
        }
        if (count != kFilesPerDevicePage)
            break;
        // The next page starts where the last file ends; a start that does
        // not advance would give the same page for ever.
        const SDK_SYSTEM_TIME& end = page[static_cast<std::size_t>(count - 1)].stEndTime;
        const KOSTRA_TIME next{end.year, end.month, end.day, end.hour, end.minute, end.second};
        if (secondsOf(next) <= secondsOf(find.startTime))
            break;
        find.startTime = next;
    }
    report(callback, condition, RecordQueryEnd, context);
}

void RecordQueries::searchPictures(
    const TQ_QUERY_RECORD& condition, RecordQueryCallback callback, void* context)
{
    PictureSearch& search = *m_pictures;
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(search.mutex);
        if (search.active || search.stopping)
            return report(callback, condition, RecordQueryFailed, context);
        search.active = true;
        search.condition = condition;
        search.callback = callback;
        search.context = context;
        search.counter = 0;
        search.heardAtMs = GetTickCount();
        serial = ++search.serial;
        if (!search.parser)
            search.parser = ORBEL_Create(0);
        if (!m_watch.joinable())
            m_watch = std::thread([this] { watchPictures(); });
    }
    search.changed.notify_all();
    KOSTRA_PIC_CONDITION picture{};
    picture.nChannel = condition.nChannel;
    picture.nKind = KOSTRA_PICTURES_STORED;
    picture.nSelect = KOSTRA_PICTURES_ANY;
    picture.start = pictureTime(static_cast<long>(condition.lStartTime));
    picture.end = pictureTime(static_cast<long>(condition.lEndTime));
    const KOSTRA_PIC_TIME& from = picture.start;
    const KOSTRA_PIC_TIME& to = picture.end;
    qCDebug(lcDevice) << "KOSTRA_GetNetPicV2 startTime " << from.year << from.month << from.day << from.hour
                      << from.minute << from.second;
    qCDebug(lcDevice) << "KOSTRA_GetNetPicV2 endtime" << to.year << to.month << to.day << to.hour << to.minute
                      << to.second;
    if (KOSTRA_GetNetPicV2(condition.lLoginID, &picture, &RecordQueries::pictureTrampoline, this) > 0)
        return;
    // A link lost meanwhile, or the watch, may have ended the search already.
    {
        std::lock_guard lock(search.mutex);
        if (!search.active || search.ending || search.serial != serial)
            return;
        search.active = false;
    }
    report(callback, condition, RecordQueryEnd, context);
}

void RecordQueries::pictureTrampoline(unsigned char* data, unsigned long length, int total, void* user)
{
    if (user)
        static_cast<RecordQueries*>(user)->onPicture(data, length, total);
}

void RecordQueries::onPicture(unsigned char* data, unsigned long length, int total)
{
    PictureSearch& search = *m_pictures;
    std::unique_lock lock(search.mutex);
    if (!search.active || search.ending)
        return;
    search.heardAtMs = GetTickCount();
    TQ_DEVICE_RECORD_INFO record = emptyRecord(search.condition.nChannel);
    ORBEL_InputData(search.parser, data, length);
    if (const H264_FRAME_INFO* frame = ORBEL_GetNextFrame(search.parser)) {
        const QString folder = applicationDir() + QStringLiteral("/FacePath");
        QDir().mkpath(folder);
        const QString path
            = QStringLiteral("%1/%2_%3.jpg")
                  .arg(folder, tarn::record::recordNow().toString(QStringLiteral("yyyyMMddhhmmss")))
                  .arg(search.counter);
        qCDebug(lcDevice) << "AllPicNum " << total << " CurrentIndx " << search.counter << "  Name " << path;
        // Only a picture that is whole on the disk is named to the host, by
        // the name it took: a search of the same second moves it on.
        const QByteArray name = QByteArray::fromStdString(tarn::wholefile::writeNewFile(
            path.toLocal8Bit().toStdString(),
            {reinterpret_cast<const char*>(frame->pContent), static_cast<std::size_t>(frame->nFrameLength)}));
        if (!name.isEmpty()) {
            // A path that does not fit the record would name another file.
            if (search.counter < total && static_cast<std::size_t>(name.size()) < sizeof record.szFileName) {
                std::memcpy(record.szFileName, name.constData(), static_cast<std::size_t>(name.size()));
                const QDateTime shot = QDateTime::fromSecsSinceEpoch(frame->nTimeStamp);
                record.stBeginTime = {shot.date().year(), shot.date().month(), shot.date().day(), 0,
                    shot.time().hour(), shot.time().minute(), shot.time().second(), 0};
            }
        }
    }
    ++search.counter;
    const TQ_QUERY_RECORD condition = search.condition;
    const RecordQueryCallback callback = search.callback;
    void* context = search.context;
    const bool last = search.counter >= total;
    const std::uint64_t serial = search.serial;
    lock.unlock();
    callback(static_cast<long>(condition.lDeviceID), &record, 1, context);
    if (last)
        endPictures(serial);
}

} // namespace tarn::connection
