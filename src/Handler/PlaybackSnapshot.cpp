// Snapshots of playback windows: the picture the window's decode channel
// shows, whether it plays a device recording or local files.

#include "Handler/PlaybackHandle.h"

#include "Global/GlobalAppData.h"
#include "Global/RecordFolders.h"
#include "Handler/SnapshotPath.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The longest path the system opens: a playback window's snapshot has no field of its own.
constexpr std::size_t kPathBytes = 4096;

} // namespace

bool CPlaybackHandle::CapturePicture(int number, const char* path)
{
    const CPlayWndInfo* record = window(number);
    CDecodeChannel* channel = record ? CDecodeManager::Instance()->GetDecodeChannel(number) : nullptr;
    if (channel == nullptr)
        return false;
    const QByteArray asked
        = path != nullptr && *path != '\0' ? QByteArray(path) : tarn::snapshot::timedSnapshotPath();
    QDir().mkpath(QFileInfo(QString::fromLocal8Bit(asked)).path());
    // Never over another file: a taken name moves on, and the message names the one written.
    const QByteArray file = tarn::record::claimFreePath(asked, kPathBytes);
    const bool taken = !file.isEmpty()
        && channel->CapturePicture(static_cast<int>(record->GetPlayHandle()), file.constData());
    if (!taken)
        tarn::record::dropFreePath(file);
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT,
        static_cast<long>(record->GetDeviceID()), record->GetChannel(), number,
        taken ? file.constData() : nullptr, nullptr, 0);
    return taken;
}
