#pragma once

// Fields of Inner_Msg that carry what their names do not say, one reader and
// one writer per message kind, so that the sender and the handler of a
// message cannot come to disagree about where a value travels.

#include "Global/InnerMsg.h"

#include <QPoint>

#include <cstring>
#include <string_view>
#include <utility>

namespace tarn::msg {

// szData as two text items, the second at byte kSecondItemOffset; each item
// is NUL-terminated within its own bounds.
constexpr size_t kTextItemSize = kSecondItemOffset;
static_assert(sizeof(Inner_Msg::szData) == 2 * kTextItemSize);

inline char* firstItem(Inner_Msg& msg) { return msg.szData; }
inline char* secondItem(Inner_Msg& msg) { return msg.szData + kSecondItemOffset; }

inline std::string_view firstItemText(const Inner_Msg& msg)
{
    return {msg.szData, strnlen(msg.szData, kTextItemSize)};
}

inline std::string_view secondItemText(const Inner_Msg& msg)
{
    const char* item = msg.szData + kSecondItemOffset;
    return {item, strnlen(item, kTextItemSize)};
}

// A text goes whole into a text item, or not at all (a cut path names
// another file); null counts as empty. False when it does not fit.
inline bool putItemText(char* item, const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length >= kTextItemSize)
        return false;
    if (text != nullptr)
        std::memcpy(item, text, length + 1);
    return true;
}

// The picture colour of SetColour (173). A notification is never matched by
// its sequence number, so saturation travels in nExtra and hue in nSeq.
struct PictureColour {
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    int hue = 0;
};

inline void putColour(Inner_Msg& msg, const PictureColour& colour)
{
    msg.nParam2 = colour.brightness;
    msg.nParam3 = colour.contrast;
    msg.nExtra = colour.saturation;
    msg.nSeq = static_cast<uint32_t>(colour.hue);
}

inline PictureColour colourOf(const Inner_Msg& msg)
{
    return {msg.nParam2, msg.nParam3, msg.nExtra, static_cast<int>(msg.nSeq)};
}

// The two corners of a region (DrawRectangle 176, RegionEnlarge 177,
// PlaybackZoom 412): x and y as 32-bit integers, the first corner at the
// start of szData and the second at kSecondItemOffset.
inline void putCorners(Inner_Msg& msg, QPoint from, QPoint to)
{
    const int32_t first[2] = {from.x(), from.y()};
    const int32_t second[2] = {to.x(), to.y()};
    std::memcpy(firstItem(msg), first, sizeof first);
    std::memcpy(secondItem(msg), second, sizeof second);
}

inline std::pair<QPoint, QPoint> cornersOf(const Inner_Msg& msg)
{
    int32_t first[2] = {};
    int32_t second[2] = {};
    std::memcpy(first, msg.szData, sizeof first);
    std::memcpy(second, msg.szData + kSecondItemOffset, sizeof second);
    return {QPoint(first[0], first[1]), QPoint(second[0], second[1])};
}

// Texts that do not fit their item are refused (a writer that returns
// false has left the item empty); readers give the text up to its NUL.

// StartPlayback (403) of a download: the folder or path in the first item,
// the file name of a download by time in the second.
inline bool putDownloadTarget(Inner_Msg& msg, const char* path, const char* name)
{
    return putItemText(firstItem(msg), path) && putItemText(secondItem(msg), name);
}
inline char* downloadPathOf(Inner_Msg& msg) { return firstItem(msg); }
inline std::string_view downloadNameOf(const Inner_Msg& msg) { return secondItemText(msg); }

// PlaybackStatus (7) of a download's progress: the file being written in the
// first item, the download's path in the second.
inline void putDownloadFiles(Inner_Msg& msg, const char* file, const char* path)
{
    putItemText(firstItem(msg), file);
    putItemText(secondItem(msg), path);
}
inline std::string_view downloadFileOf(const Inner_Msg& msg) { return firstItemText(msg); }
inline std::string_view downloadFolderOf(const Inner_Msg& msg) { return secondItemText(msg); }

// RecordFinished (10): the file's name in the first item, its folder in the
// second.
inline void putRecordFiles(Inner_Msg& msg, const char* file, const char* folder)
{
    putItemText(firstItem(msg), file);
    putItemText(secondItem(msg), folder);
}
inline std::string_view recordFileOf(const Inner_Msg& msg) { return firstItemText(msg); }
inline std::string_view recordFolderOf(const Inner_Msg& msg) { return secondItemText(msg); }

// StartClip (417): the folder of the clip in the first item.
inline bool putClipFolder(Inner_Msg& msg, const char* folder) { return putItemText(firstItem(msg), folder); }
inline std::string_view clipFolderOf(const Inner_Msg& msg) { return firstItemText(msg); }

// The play id of the playback steps (408 to 411), the clip requests (417,
// 418) and PlaybackStatus (7) travels in lDeviceID.
inline void putPlayId(Inner_Msg& msg, unsigned playId) { msg.lDeviceID = static_cast<int64_t>(playId); }
inline unsigned playIdOf(const Inner_Msg& msg) { return static_cast<uint32_t>(msg.lDeviceID); }

// SeekPlayback (407): whether the playback starts anew at the place travels
// in lDeviceID.
inline void putSeekRestarts(Inner_Msg& msg, bool restart) { msg.lDeviceID = restart ? 1 : 0; }
inline bool seekRestarts(const Inner_Msg& msg) { return msg.lDeviceID != 0; }

// QueryRecord (402) as a notification to the application: the channel of
// the found file or of the ended query travels in lParam1.
inline void putQueryChannel(Inner_Msg& msg, int channel) { msg.lParam1 = channel; }
inline int queryChannelOf(const Inner_Msg& msg)
{
    return static_cast<int>(static_cast<uint32_t>(msg.lParam1));
}

// LoginDevice (202), and an EncodeCheck (286) whose answer reopens a kept
// open: the key under which the sender keeps the request that waits
// travels in nExtra.
inline void putStashKey(Inner_Msg& msg, uint32_t key) { msg.nExtra = static_cast<int32_t>(key); }
inline uint32_t stashKeyOf(const Inner_Msg& msg) { return static_cast<uint32_t>(msg.nExtra); }

// StartManualRecord and StopManualRecord (157, 158): the window whose
// recording it is travels in nExtra.
inline void putRecordWindow(Inner_Msg& msg, int window) { msg.nExtra = window; }
inline int recordWindowOf(const Inner_Msg& msg) { return msg.nExtra; }

} // namespace tarn::msg
