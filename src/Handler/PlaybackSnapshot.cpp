// Snapshots of playback windows: the picture the window's decode channel
// shows, whether it plays a device recording or local files.

#include "Handler/PlaybackHandle.h"

#include "Global/GlobalAppData.h"
#include "Handler/SnapshotPath.h"
#include "decode/DecodeChannel.h"
#include "decode/DecodeManager.h"

#include <QDir>
#include <QFileInfo>

bool CPlaybackHandle::CapturePicture(int number, const char* path)
{
    const CPlayWndInfo* record = window(number);
    CDecodeChannel* channel = record ? CDecodeManager::Instance()->GetDecodeChannel(number) : nullptr;
    if (channel == nullptr)
        return false;
    const QByteArray file
        = path != nullptr && *path != '\0' ? QByteArray(path) : tarn::snapshot::timedSnapshotPath();
    QDir().mkpath(QFileInfo(QString::fromLocal8Bit(file)).path());
    const bool taken = channel->CapturePicture(static_cast<int>(record->GetPlayHandle()), file.constData());
    CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT,
        static_cast<long>(record->GetDeviceID()), record->GetChannel(), number,
        taken ? file.constData() : nullptr, nullptr, 0);
    return taken;
}
