#pragma once

#include <QString>

// Texts of playback answers that the host translates (keys of its
// translation table). They read a message's id and result only.

// Id 7: "Tip.Playback or download error!"; id 403: ConvertPlaybackAck;
// any other id: empty.
QString ConvertMsgResult(unsigned int msgId, int result);

// Id 403 with result 2 to 5: the reason a playback start failed; every other
// case "Tip.Unknown error!".
QString ConvertPlaybackAck(unsigned int msgId, int result);

// "Tip.Playback or download error!".
QString ConvertPlaybackNotify();
