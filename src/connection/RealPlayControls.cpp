// The window commands of a live-view session: snapshot, colour, sound,
// volume and fluency, each passed to the window's decode channel.

#include "Global/InnerMsg.h"
#include "Global/Log.h"
#include "Global/RecordFolders.h"
#include "connection/RealPlaySession.h"
#include "decode/DecodeChannel.h"

#include <QDir>
#include <QString>

#include <algorithm>

namespace {

// A snapshot's path travels back to the host in a message's text field.
constexpr std::size_t kSnapshotPathBytes = sizeof(Inner_Msg::szData);
// Both volume directions scale with this pair, so SetVoice and GetVoice stay in step only while
// they share it.
constexpr unsigned long kFullVolume = 65535;
constexpr int kVoiceSteps = 10;

// The folder part of a path, before its last "/" or "\"; empty when it has none.
QString folderOf(const QString& path)
{
    // lastIndexOf gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind, or -1 when there is none. For "a\b/c.bmp" the indexes are 3 and 1,
    // and the folder is "a\b".
    const auto cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut);
}

} // namespace

// Commands that need a running picture ask here; sound, volume, fluency and snapshot ask
// decodeChannel() and so reach the channel without a stream too.
CDecodeChannel* CRealPlaySession::openChannel() const
{
    // The channel is open exactly while this session streams into it.
    return m_streamHandle != 0 ? decodeChannel() : nullptr;
}

bool CRealPlaySession::CapturePicture(const char* path, QByteArray* used)
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr || path == nullptr)
        return false;
    const QString file = QString::fromLocal8Bit(path);
    // A bare file name, or one directly under "/", gives an empty folder, and there is nothing to
    // create.
    if (const QString folder = folderOf(file); !folder.isEmpty())
        QDir().mkpath(folder);
    // The name is claimed before the picture is written, and the channel must write to the claimed
    // name, which can differ from the one asked for. An empty result means no name was had, and
    // the capture is skipped.
    const QByteArray claimed = tarn::record::claimFreePath(QByteArray(path), kSnapshotPathBytes);
    const bool taken = !claimed.isEmpty()
        && channel->CapturePicture(static_cast<int>(m_streamHandle), claimed.constData());
    // A claim without a picture is given back; `used` is written only on success, so the caller's
    // value survives a failure.
    if (!taken)
        tarn::record::dropFreePath(claimed);
    else if (used)
        *used = claimed;
    qCDebug(lcDevice) << "pChannel->CapturePicture fileName" << claimed << " Result" << taken;
    return taken;
}

bool CRealPlaySession::AdjustColor(int brightness, int contrast, int saturation, int hue)
{
    CDecodeChannel* channel = openChannel();
    return channel != nullptr && channel->SetColor(0, brightness, contrast, saturation, hue);
}

void CRealPlaySession::DrawRectangle(void* hwnd, QPoint from, QPoint to)
{
    if (CDecodeChannel* channel = openChannel())
        channel->DrawRectangle(hwnd, from, to);
}

void CRealPlaySession::RegionEnlarge(void* hwnd, QPoint from, QPoint to, int width, int height, bool on)
{
    if (CDecodeChannel* channel = openChannel())
        channel->RegionEnlarge(hwnd, from, to, width, height, on, m_streamHandle);
}

bool CRealPlaySession::OpenSound()
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    // The flag takes the channel's answer, so a failed start also clears it.
    m_soundOn = channel->PlaySound(static_cast<int>(m_streamHandle));
    return m_soundOn;
}

bool CRealPlaySession::CloseSound()
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    const bool stopped = channel->StopSound(static_cast<int>(m_streamHandle));
    // A refused stop leaves the sound marked as on.
    m_soundOn = !stopped;
    return stopped;
}

bool CRealPlaySession::SetVoice(int level)
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    // Multiplying before dividing keeps the precision: level 5 gives 327675 / 10 = 32767, where
    // dividing first would give 5 * 6553 = 32765.
    const long scaled = static_cast<long>(level) * static_cast<long>(kFullVolume) / kVoiceSteps;
    return channel->SetAudioVolumn(0, static_cast<unsigned long>(scaled));
}

bool CRealPlaySession::GetVoice(int& level)
{
    CDecodeChannel* channel = decodeChannel();
    if (channel == nullptr)
        return false;
    // Both scalings truncate, so a level set by SetVoice comes back one too low: level 5 is stored
    // as 32767, and 327670 / 65535 gives 4. The increment below restores 5. Full volume divides
    // exactly to 10 and must not be raised.
    level = static_cast<int>(channel->GetAudioVolume(0) * kVoiceSteps / static_cast<long>(kFullVolume));
    if (level < kVoiceSteps)
        ++level;
    return true;
}

bool CRealPlaySession::SetRenderStatus(bool on)
{
    CDecodeChannel* channel = decodeChannel();
    return channel != nullptr && channel->SetRenderStatus(on);
}

bool CRealPlaySession::SetFluencyLevel(int level)
{
    CDecodeChannel* channel = decodeChannel();
    return channel != nullptr && channel->SetAdjustFluency(0, level);
}

int CRealPlaySession::ChangeShowType(int, char*, void*, void*) { return 0; }
