// The exported functions: each finds its port, makes its call and records
// the error of a failure.
#include "Converter.h"
#include "FileCodec.h"
#include "FileSource.h"
#include "PortTable.h"
#include "Talvo.h"

#include <string>

using talvo::ColourValues;
using talvo::Port;
using talvo::PortTable;

namespace {

PortTable& table() { return PortTable::instance(); }

// Returns 0 so that a caller can report and leave in one statement. `number` need not be a valid
// port: the range checks pass bad numbers here, and the table takes the error for them too.
int failWith(long number, int error)
{
    table().setLastError(number, error);
    return 0;
}

int succeed(long number)
{
    table().setLastError(number, TALVO_OK);
    return 1;
}

// Runs `call` on an open port; a closed or unknown port fails harmlessly.
template <class Call> int onPort(long number, Call&& call)
{
    const auto port = table().find(number);
    if (!port)
        return failWith(number, TALVO_ERR_PORT);
    // The port's own error wins; a call that returns false while the port's error is TALVO_OK is
    // reported as TALVO_ERR_ORDER, so that the failure does not read back as success.
    if (!call(*port))
        return failWith(number, port->lastError() != TALVO_OK ? port->lastError() : TALVO_ERR_ORDER);
    return succeed(number);
}

// Serves both closes; `file` says which kind the caller expects. Closing a file port through
// TALVO_CloseStream gives TALVO_ERR_ORDER and leaves the port as it was.
int closePort(long number, bool file)
{
    const auto port = table().find(number);
    if (!port)
        return failWith(number, TALVO_ERR_PORT);
    if (port->isFile() != file)
        return failWith(number, TALVO_ERR_ORDER);
    // Out of the table first, so that a call looking the port up while shutdown() still waits does
    // not reach a port half closed. The local `port` keeps the object usable for shutdown().
    table().remove(number);
    port->shutdown();
    return succeed(number);
}

} // namespace

// These definitions get their C linkage from the declarations in Talvo.h. Change a parameter type
// here alone and the function becomes a C++ overload, leaving the declared C symbol undefined.
int TALVO_OpenStream(long port, const unsigned char*, unsigned long, unsigned long bufferBytes)
{
    if (!PortTable::inRange(port))
        return failWith(port, TALVO_ERR_PORT);
    // No find() beforehand: insert() refuses a number that is already open, and the refusal
    // becomes TALVO_ERR_ORDER. settings(port) hands over what the calls allowed before the open
    // have stored.
    if (!table().insert(port, Port::openStream(port, bufferBytes, table().settings(port))))
        return failWith(port, TALVO_ERR_ORDER);
    return succeed(port);
}

int TALVO_CloseStream(long port) { return closePort(port, false); }

int TALVO_SetStreamOpenMode(long port, unsigned long mode)
{
    if (!PortTable::inRange(port))
        return failWith(port, TALVO_ERR_PORT);
    if (mode != TALVO_STREAM_LIVE && mode != TALVO_STREAM_PLAYBACK)
        return failWith(port, TALVO_ERR_PARAM);
    // Stored in the table for a port opened later, then passed on if one is open now. onPort()
    // does not fit here, as it would fail on a closed port.
    table().setLive(port, mode == TALVO_STREAM_LIVE);
    if (const auto open = table().find(port))
        open->setLive(mode == TALVO_STREAM_LIVE);
    return succeed(port);
}

int TALVO_InputData(long port, const unsigned char* data, unsigned long length)
{
    // Null `data` goes through unchecked because it marks the end of the stream.
    return onPort(port, [&](Port& p) { return p.input(data, length); });
}

int TALVO_Play(long port, void*)
{
    return onPort(port, [](Port& p) { return p.play(); });
}

int TALVO_Stop(long port)
{
    return onPort(port, [](Port& p) { return p.stop(); });
}

int TALVO_Pause(long port, unsigned long pause)
{
    return onPort(port, [&](Port& p) { return p.pause(pause != 0); });
}

int TALVO_SetDisplayCallBack(long port, TALVO_DisplayCallback callback, void* user)
{
    if (!PortTable::inRange(port))
        return failWith(port, TALVO_ERR_PORT);
    // As with the stream mode, kept for the next open and given to a port already open.
    table().setDisplay(port, {callback, user});
    if (const auto open = table().find(port))
        open->setDisplayCallback({callback, user});
    return succeed(port);
}

int TALVO_SetDisplayBuf(long port, unsigned long)
{
    // The count is ignored, yet the call still goes through onPort(), so that a closed port fails
    // with TALVO_ERR_PORT.
    return onPort(port, [](Port&) { return true; });
}

int TALVO_RigisterDrawFun(long port, TALVO_DrawCallback callback, void* user)
{
    return onPort(port, [&](Port& p) {
        p.setDrawCallback({callback, user});
        return true;
    });
}

int TALVO_PlayEndCallBack(long port, TALVO_PortCallback callback, void* user)
{
    return onPort(port, [&](Port& p) {
        p.setPlayEndCallback({callback, user});
        return true;
    });
}

int TALVO_AdjustFluency(long port, int level)
{
    return onPort(port, [&](Port& p) {
        p.setFluency(level);
        return true;
    });
}

int TALVO_SetTimerType(long port, unsigned long type)
{
    if (!PortTable::inRange(port))
        return failWith(port, TALVO_ERR_PORT);
    table().setTimerType(port, type);
    return succeed(port);
}

int TALVO_SetParam(long port, int, void*)
{
    return onPort(port, [](Port&) { return true; });
}

int TALVO_Fast(long port)
{
    return onPort(port, [](Port& p) { return p.fast(); });
}

int TALVO_Slow(long port)
{
    return onPort(port, [](Port& p) { return p.slow(); });
}

int TALVO_NextFrame(long port)
{
    return onPort(port, [](Port& p) { return p.nextFrame(); });
}

int TALVO_PrevFrame(long port)
{
    return onPort(port, [](Port& p) { return p.prevFrame(); });
}

int TALVO_RefreshPlay(long port)
{
    return onPort(port, [](Port& p) { return p.refresh(); });
}

unsigned long TALVO_GetCurTimeStamp(long port)
{
    // The result is the value itself, which leaves no room for an error: a closed port gives 0, as
    // does an open one before its first picture, and the last error stays untouched.
    const auto open = table().find(port);
    return open ? open->currentTimeSec() : 0;
}

int TALVO_GetPictureSize(long port, int* width, int* height)
{
    if (width == nullptr || height == nullptr)
        return failWith(port, TALVO_ERR_PARAM);
    const auto open = table().find(port);
    if (!open)
        return failWith(port, TALVO_ERR_PORT);
    // Success returns without succeed(), so it does not touch the last error; a failure records
    // TALVO_ERR_DECODE, here meaning that no picture has been decoded yet.
    return open->pictureSize(*width, *height) ? 1 : failWith(port, TALVO_ERR_DECODE);
}

int TALVO_ResetBuffer(long port, unsigned long type)
{
    return onPort(port, [&](Port& p) { return p.resetBuffer(type); });
}

int TALVO_ResetSourceBuffer(long port)
{
    return onPort(port, [](Port& p) { return p.resetSource(); });
}

unsigned long TALVO_GetBufferValue(long port, unsigned long type)
{
    const auto open = table().find(port);
    return open ? open->bufferValue(type) : 0;
}

unsigned long TALVO_GetSourceBufferRemain(long port)
{
    const auto open = table().find(port);
    return open ? open->sourceRemain() : 0;
}

int TALVO_OpenFile(long port, const char* path)
{
    if (!PortTable::inRange(port))
        return failWith(port, TALVO_ERR_PORT);
    if (path == nullptr)
        return failWith(port, TALVO_ERR_PARAM);
    // An early look, so that no file is opened for a port that is taken. It reserves nothing:
    // another thread may open the number before insert() below, whose result therefore still
    // counts.
    if (table().find(port))
        return failWith(port, TALVO_ERR_ORDER);
    int error = TALVO_OK;
    auto file = talvo::openFileSource(path, error);
    if (!file)
        return failWith(port, error);
    if (!table().insert(port, Port::openFile(port, std::move(file), table().settings(port))))
        return failWith(port, TALVO_ERR_ORDER);
    return succeed(port);
}

int TALVO_CloseFile(long port) { return closePort(port, true); }

int TALVO_SetFileRefCallBack(long port, TALVO_PortCallback, void*)
{
    return onPort(port, [](Port&) { return true; });
}

int TALVO_SetFileEndCallBack(long port, TALVO_PortCallback callback, void* user)
{
    return onPort(port, [&](Port& p) {
        p.setFileEndCallback({callback, user});
        return true;
    });
}

int TALVO_SetPlayPos(long port, float fraction)
{
    return onPort(port, [&](Port& p) { return p.setPosition(fraction); });
}

float TALVO_GetPlayPos(long port)
{
    const auto open = table().find(port);
    // A closed port gives -1.0 because 0.0 is a valid position, the start of the file.
    return open ? open->position() : -1.0f;
}

int TALVO_SetPlayedTimeEx(long port, unsigned long milliseconds)
{
    return onPort(port, [&](Port& p) { return p.setPositionMs(static_cast<std::int64_t>(milliseconds)); });
}

int TALVO_CatchPic(long port, const char* path, int)
{
    // Checked before the port is looked up, so an empty path on a closed port reports
    // TALVO_ERR_PARAM, not TALVO_ERR_PORT.
    if (path == nullptr || *path == '\0')
        return failWith(port, TALVO_ERR_PARAM);
    return onPort(port, [&](Port& p) { return p.catchPicture(path); });
}

int TALVO_SetColor(long port, unsigned long, int brightness, int contrast, int saturation, int hue)
{
    return onPort(port, [&](Port& p) {
        return p.setColour(ColourValues{brightness, contrast, saturation, hue});
    });
}

int TALVO_GetColor(long port, unsigned long, int* brightness, int* contrast, int* saturation, int* hue)
{
    // All four pointers are required, even from a caller that wants one value.
    if (brightness == nullptr || contrast == nullptr || saturation == nullptr || hue == nullptr)
        return failWith(port, TALVO_ERR_PARAM);
    return onPort(port, [&](Port& p) {
        ColourValues values;
        p.colour(values);
        *brightness = values.brightness;
        *contrast = values.contrast;
        *saturation = values.saturation;
        *hue = values.hue;
        return true;
    });
}

int TALVO_PlaySoundShare(long port)
{
    return onPort(port, [](Port& p) {
        p.setSound(true);
        return true;
    });
}

int TALVO_StopSoundShare(long port)
{
    return onPort(port, [](Port& p) {
        p.setSound(false);
        return true;
    });
}

int TALVO_StopSound(void)
{
    // Runs over the ports open at this moment and skips empty entries. It succeeds even when none
    // is open and records no error, since no single port is meant.
    for (const auto& port : table().openPorts()) {
        if (port)
            port->setSound(false);
    }
    return 1;
}

int TALVO_SetVolume(long port, unsigned short volume)
{
    return onPort(port, [&](Port& p) {
        // No range check is needed: unsigned short spans 0 to 65535, which is exactly up to
        // TALVO_VOLUME_MAX.
        p.setVolume(volume);
        return true;
    });
}

unsigned short TALVO_GetVolume(long port)
{
    const auto open = table().find(port);
    return open ? open->volume() : 0;
}

int TALVO_StopAudioCapture(void) { return 1; }

int TALVO_StartDataRecord(long port, const char* path, int type)
{
    if (path == nullptr || *path == '\0' || type < 0 || type >= TALVO_DATA_RECORDS)
        return failWith(port, TALVO_ERR_PARAM);
    return onPort(port, [&](Port& p) { return p.startRecording(path, type); });
}

int TALVO_StopDataRecord(long port) { return TALVO_StopDataRecordOf(port, 0); }

int TALVO_StopDataRecordOf(long port, int type)
{
    if (type < 0 || type >= TALVO_DATA_RECORDS)
        return failWith(port, TALVO_ERR_PARAM);
    return onPort(port, [&](Port& p) { return p.stopRecording(type); });
}

int TALVO_CutDataRecord(long port, int type)
{
    if (type < 0 || type >= TALVO_DATA_RECORDS)
        return failWith(port, TALVO_ERR_PARAM);
    return onPort(port, [&](Port& p) { return p.cutRecording(type); });
}

int TALVO_ContinueDataRecord(long port, const char* path, int type)
{
    if (path == nullptr || *path == '\0' || type < 0 || type >= TALVO_DATA_RECORDS)
        return failWith(port, TALVO_ERR_PARAM);
    return onPort(port, [&](Port& p) { return p.continueRecording(path, type); });
}

int TALVO_GetDataRecordState(long port, int type)
{
    const auto open = table().find(port);
    // `type` is tested before recordingState() is asked, so a number out of range yields
    // TALVO_RECORD_IDLE, the same answer as for a closed port.
    return open && type >= 0 && type < TALVO_DATA_RECORDS ? open->recordingState(type) : TALVO_RECORD_IDLE;
}

int TALVO_ConvertFile(
    const char* source, const char* target, int type, TALVO_ProgressCallback progress, void* user)
{
    // A conversion has no port, so its error is kept under -1. Out-of-range numbers share that
    // slot: a failed call on port 600 replaces the conversion's error, so read it right after the
    // failure.
    constexpr long kNoPort = -1;
    if (source == nullptr || target == nullptr || (type != TALVO_CONVERT_AVI && type != TALVO_CONVERT_MP4))
        return failWith(kNoPort, TALVO_ERR_PARAM);
    int error = TALVO_OK;
    const auto container = type == TALVO_CONVERT_MP4 ? talvo::Container::Mp4 : talvo::Container::Avi;
    if (!talvo::convertFile(source, target, container, progress, user, error))
        return failWith(kNoPort, error);
    return succeed(kNoPort);
}

int TALVO_GetFileCodec(const char* path) { return path == nullptr ? -1 : talvo::fileCodec(path); }

int TALVO_GetLastError(long port) { return table().lastError(port); }
