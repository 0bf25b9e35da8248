// Talk audio on the player and the audio-capture pair of the decode manager.
#include "decode/DecodeManager.h"

#include "Global/Log.h"
#include "decode/AudioCollection.h"

#include "Talvo.h"

using tarn::decode::inVendorSet;
using tarn::decode::VendorSet;

namespace {

constexpr unsigned long kTalkSourceBytes = 1024000;

bool startTalkPlay(long port)
{
    if (!TALVO_SetStreamOpenMode(port, TALVO_STREAM_LIVE) || !TALVO_Play(port, nullptr))
        return false;
    if (TALVO_PlaySoundShare(port))
        return true;
    TALVO_Stop(port);
    return false;
}

} // namespace

bool CDecodeManager::OpenTalkPort(int port, int vendor)
{
    if (!inVendorSet(VendorSet::Player, vendor) || !TALVO_OpenStream(port, nullptr, 0, kTalkSourceBytes))
        return false;
    if (startTalkPlay(port))
        return true;
    TALVO_CloseStream(port);
    return false;
}

bool CDecodeManager::CloseTalkPort(int port, int vendor)
{
    if (!inVendorSet(VendorSet::Player, vendor))
        return false;
    const bool silenced = TALVO_StopSound() != 0;
    const bool stopped = TALVO_Stop(port) != 0;
    const bool closed = TALVO_CloseStream(port) != 0;
    return silenced && stopped && closed;
}

bool CDecodeManager::InputTalkData(int port, int vendor, unsigned char* data, unsigned long length)
{
    return inVendorSet(VendorSet::TalkInput, vendor) && TALVO_InputData(port, data, length);
}

bool CDecodeManager::InputAudioData(int port, unsigned char* data, unsigned long length)
{
    return TALVO_InputData(port, data, length) != 0;
}

int CDecodeManager::OpenAudioRecord(void (*callback)(unsigned char*, unsigned long, void*),
    long bitsPerSample, long samplesPerSecond, long length, long reserved, void* user, tagTarn_DeviceVendor)
{
    if (!CAudioCollection::Instance()->OpenAudioRecord(
            callback, bitsPerSample, samplesPerSecond, length, reserved, user))
        return 0;
    m_capturing = true;
    return 1;
}

bool CDecodeManager::CloseAudioRecord(tagTarn_DeviceVendor vendor)
{
    const bool serves = vendor == Tarn_Vendor_Own || vendor == Tarn_Vendor_Own8 || vendor == Tarn_Vendor_Own9
        || vendor == Tarn_Vendor_Own10;
    if (!serves || !TALVO_StopAudioCapture())
        return false;
    // Only a capture started here: a talk's capture is its session's.
    if (m_capturing.exchange(false))
        CAudioCollection::Instance()->CloseAudioRecord();
    return true;
}

bool CDecodeManager::ChangedRecordFormatFromH264ToAVI(
    char* source, char* target, int, void (*progress)(unsigned long, unsigned long, void*), void* user)
{
    return source && target && TALVO_ConvertFile(source, target, TALVO_CONVERT_AVI, progress, user);
}
