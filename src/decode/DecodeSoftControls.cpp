// The playback controls, sound, colour and picture operations of the soft
// channel: each passes the player's result on for the vendors it serves.
#include "decode/DecodeSoftChannel.h"

#include "Global/Log.h"

#include "Talvo.h"

#include <cstdint>
#include <cstring>
#include <ctime>

using tarn::decode::VendorSet;

namespace {

constexpr unsigned long kResetQueuedFrames = 3;
constexpr unsigned long kResetPictures = 1;
constexpr int kPlayTimeQuery = 1;
constexpr unsigned long kVolumeMask = 0xFFFF;
constexpr int kOriginalBitRate = 0;
constexpr int kFirstYear = 1900;

// The play-time record of QueryPlayInfo.
struct PlayTimeRecord {
    std::int32_t year;
    std::int32_t month; // 1 to 12
    std::int32_t day;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
};
static_assert(sizeof(PlayTimeRecord) == 24);

} // namespace

bool CDecodeSoftChannel::PlaySound(int) { return inSet(VendorSet::Player) && TALVO_PlaySoundShare(port()); }

bool CDecodeSoftChannel::StopSound(int) { return inSet(VendorSet::Player) && TALVO_StopSoundShare(port()); }

bool CDecodeSoftChannel::CapturePicture(int, const char* path)
{
    return inSet(VendorSet::Open) && path && TALVO_CatchPic(port(), path, 0);
}

bool CDecodeSoftChannel::SetColor(long, long brightness, long contrast, long saturation, long hue)
{
    return inSet(VendorSet::Player)
        && TALVO_SetColor(port(), 0, static_cast<int>(brightness), static_cast<int>(contrast),
            static_cast<int>(saturation), static_cast<int>(hue));
}

bool CDecodeSoftChannel::GetColor(long, long& brightness, long& contrast, long& saturation, long& hue)
{
    int b = 0, c = 0, s = 0, h = 0;
    if (!inSet(VendorSet::Player) || !TALVO_GetColor(port(), 0, &b, &c, &s, &h))
        return false;
    brightness = b;
    contrast = c;
    saturation = s;
    hue = h;
    return true;
}

bool CDecodeSoftChannel::Fast(int) { return inSet(VendorSet::Player) && TALVO_Fast(port()); }

bool CDecodeSoftChannel::Slow(int) { return inSet(VendorSet::Player) && TALVO_Slow(port()); }

bool CDecodeSoftChannel::Pause(int, bool pause)
{
    if (!inSet(VendorSet::Player))
        return false;
    const bool result = TALVO_Pause(port(), pause ? 1 : 0) != 0;
    if (!pause)
        TALVO_Play(port(), nullptr);
    return result;
}

bool CDecodeSoftChannel::SetPlayPos(int, float fraction)
{
    if (!inSet(VendorSet::Player))
        return false;
    qCDebug(lcMedia) << "TALVO_SetPlayPos " << fraction;
    return TALVO_SetPlayPos(port(), fraction);
}

float CDecodeSoftChannel::GetPlayPos(int)
{
    return inSet(VendorSet::Player) ? TALVO_GetPlayPos(port()) : 0.0F;
}

unsigned long CDecodeSoftChannel::GetCurStamp(int)
{
    return inSet(VendorSet::Player) ? TALVO_GetCurTimeStamp(port()) : 0;
}

bool CDecodeSoftChannel::PlayOneByOne(int) { return inSet(VendorSet::Player) && TALVO_NextFrame(port()); }

bool CDecodeSoftChannel::PlayOneByOneBack(int) { return inSet(VendorSet::Player) && TALVO_PrevFrame(port()); }

long CDecodeSoftChannel::GetBufferValue(int, int type)
{
    return inSet(VendorSet::Player) ? static_cast<long>(TALVO_GetBufferValue(port(), type)) : 0;
}

long CDecodeSoftChannel::GetSourceBufferRemain(int)
{
    return inSet(VendorSet::Player) ? static_cast<long>(TALVO_GetSourceBufferRemain(port())) : 0;
}

bool CDecodeSoftChannel::ResetSourceBuffer(int)
{
    return inSet(VendorSet::Player) && TALVO_ResetSourceBuffer(port());
}

bool CDecodeSoftChannel::ResetBuffer(int)
{
    return inSet(VendorSet::Player) && TALVO_ResetBuffer(port(), kResetQueuedFrames)
        && TALVO_ResetBuffer(port(), kResetPictures);
}

bool CDecodeSoftChannel::RefreshPlay(int) { return inSet(VendorSet::Player) && TALVO_RefreshPlay(port()); }

bool CDecodeSoftChannel::QueryPlayInfo(int, int type, char* buffer, int size, int* length)
{
    if (!inSet(VendorSet::Player) || type != kPlayTimeQuery || !length)
        return false;
    *length = sizeof(PlayTimeRecord);
    if (!buffer || size < static_cast<int>(sizeof(PlayTimeRecord)))
        return false;
    const auto stamp = static_cast<std::time_t>(TALVO_GetCurTimeStamp(port()));
    std::tm local{};
    if (!localtime_r(&stamp, &local))
        return false;
    const PlayTimeRecord record{local.tm_year + kFirstYear, local.tm_mon + 1, local.tm_mday, local.tm_hour,
        local.tm_min, local.tm_sec};
    std::memcpy(buffer, &record, sizeof record);
    return true;
}

bool CDecodeSoftChannel::SetAudioVolumn(int, unsigned long volume)
{
    return inSet(VendorSet::Player)
        && TALVO_SetVolume(port(), static_cast<unsigned short>(volume & kVolumeMask));
}

long CDecodeSoftChannel::GetAudioVolume(int)
{
    return inSet(VendorSet::Player) ? TALVO_GetVolume(port()) : 0;
}

bool CDecodeSoftChannel::GetVideoSize(int, int* width, int* height)
{
    if (!width || !height || !inSet(VendorSet::PictureSize))
        return false;
    return TALVO_GetPictureSize(port(), width, height);
}

bool CDecodeSoftChannel::SetPlayTime(int, unsigned long time) { return TALVO_SetPlayedTimeEx(port(), time); }

bool CDecodeSoftChannel::SetOrgRate(int rate)
{
    if (!inSet(VendorSet::Player))
        return true;
    return TALVO_SetParam(port(), kOriginalBitRate, &rate);
}

bool CDecodeSoftChannel::SetAdjustFluency(int, int level)
{
    return inSet(VendorSet::Player) && TALVO_AdjustFluency(port(), level);
}

bool CDecodeSoftChannel::SetFileEndCallBack(int, DecodePortCallback function, void* user)
{
    return inSet(VendorSet::Player) && TALVO_SetFileEndCallBack(port(), function, user);
}

bool CDecodeSoftChannel::SetPlayEndCallBack(int, DecodePortCallback function, void* user)
{
    return inSet(VendorSet::Player) && TALVO_PlayEndCallBack(port(), function, user);
}
