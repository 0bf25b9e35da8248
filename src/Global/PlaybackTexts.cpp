/*
 * Maps a message id and result to a fixed text key: ConvertMsgResult picks the converter by id,
 * and the reasons for a failed start come from a small table.
 */
#include "Global/PlaybackTexts.h"

#include "Global/InnerMsg.h"

#include <array>

namespace {

struct AckText {
    int result;
    const char* text;
};

// A result without a row here, 0 and 1 included, ends in kUnknownError, so a new failure code
// needs its own row.
constexpr std::array kStartFailures{
    AckText{2, "Tip.The channel is opened!"},
    AckText{3, "Tip.Open file failed!"},
    AckText{4, "Tip.No power!"},
    AckText{5, "Tip.The device is removed!"},
};

constexpr char kPlaybackError[] = "Tip.Playback or download error!";
constexpr char kUnknownError[] = "Tip.Unknown error!";

} // namespace

QString ConvertMsgResult(unsigned int msgId, int result)
{
    if (msgId == msgIdValue(LogicMsgId::PlaybackStatus))
        return ConvertPlaybackNotify();
    if (msgId == msgIdValue(LogicMsgId::StartPlayback))
        return ConvertPlaybackAck(msgId, result);
    // A null string, so isEmpty() tells the caller that the id has no text.
    return {};
}

QString ConvertPlaybackAck(unsigned int msgId, int result)
{
    if (msgId == msgIdValue(LogicMsgId::StartPlayback)) {
        for (const AckText& row : kStartFailures) {
            if (row.result == result)
                return QString::fromLatin1(row.text);
        }
    }
    return QString::fromLatin1(kUnknownError);
}

QString ConvertPlaybackNotify() { return QString::fromLatin1(kPlaybackError); }
