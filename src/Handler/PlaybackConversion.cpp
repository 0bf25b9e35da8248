// Conversion of recorded stream files to AVI and MP4.

#include "Handler/PlaybackHandle.h"

#include "Global/GlobalAppData.h"
#include "Global/Log.h"
#include "Global/RecordFolders.h"
#include "decode/DecodeManager.h"
#include "decode/RecordConverter.h"

namespace {

constexpr int kPathBytes = 256;
constexpr unsigned kAvi = 0;
constexpr unsigned kMp4 = 1;
constexpr auto kBetweenConversions = std::chrono::milliseconds(2000);

void CoverFileCallBack(unsigned long current, unsigned long total, void* user)
{
    if (user)
        qCDebug(lcMedia) << "CoverFileCallBack Total " << total << " CurPos:" << current;
}

} // namespace

bool CPlaybackHandle::ChangeRecordFormatFromH264ToAVI(const QString& source, const QString& target, int flag)
{
    return queueConversion(source, target, flag, kAvi);
}

bool CPlaybackHandle::ChangeRecordFormatFromH264ToMp4(const QString& source, const QString& target, int flag)
{
    return queueConversion(source, target, flag, kMp4);
}

int CPlaybackHandle::GetRecordFormat(const QString& path)
{
    return CDecodeManager::Instance()->GetRecordFormat(path.toLocal8Bit().constData());
}

bool CPlaybackHandle::queueConversion(const QString& source, const QString& target, int flag, unsigned format)
{
    ConvInfo item{static_cast<unsigned>(flag), format, source.toLocal8Bit(), target.toLocal8Bit()};
    // A cut path would name another file.
    if (item.source.size() >= kPathBytes || item.target.size() >= kPathBytes)
        return false;
    std::thread finished;
    {
        std::lock_guard lock(m_convMutex);
        if (m_convStop)
            return false;
        m_convQueue.push_back(std::move(item));
        if (!m_convIdle)
            return true;
        m_convIdle = false;
        // The thread that found the queue empty has ended or is about to.
        finished.swap(m_convThread);
        m_convThread = std::thread([this] { converRecord(); });
    }
    if (finished.joinable())
        finished.join();
    return true;
}

void CPlaybackHandle::converRecord()
{
    qCDebug(lcMedia) << "Start ConverRecord";
    std::unique_lock lock(m_convMutex);
    while (!m_convStop && !m_convQueue.empty()) {
        const ConvInfo item = std::move(m_convQueue.front());
        m_convQueue.pop_front();
        lock.unlock();
        const QString text = item.flag != 0 ? QString::fromLocal8Bit(item.source) : QString();
        // Never over another file: a taken target moves to the first free name.
        const QByteArray target = tarn::record::claimFreePath(item.target, kPathBytes);
        const bool converted = !target.isEmpty()
            && tarn::decode::convertRecording(item.source.constData(), target.constData(),
                item.targetFormat == kMp4 ? tarn::decode::ConvertFormat::Mp4
                                          : tarn::decode::ConvertFormat::Avi,
                &CoverFileCallBack, this);
        if (!converted)
            tarn::record::dropFreePath(target);
        lock.lock();
        m_convWake.wait_for(lock, kBetweenConversions, [this] { return m_convStop; });
        if (converted && !m_convStop) {
            lock.unlock();
            const QByteArray local = text.toLocal8Bit();
            CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_CONVERSION_DONE, 0, 0, 0,
                local.constData(), target.constData(), 0);
            lock.lock();
        }
    }
    // Found empty, cleared and marked idle under one hold: a request queued
    // after this starts a new thread.
    m_convQueue.clear();
    qCDebug(lcMedia) << "End ConverRecord";
    m_convIdle = true;
}

void CPlaybackHandle::stopConversions()
{
    std::thread running;
    {
        std::lock_guard lock(m_convMutex);
        m_convStop = true;
        running.swap(m_convThread);
    }
    m_convWake.notify_all();
    if (running.joinable())
        running.join();
}
