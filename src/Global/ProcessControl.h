#pragma once

#include <QString>

// The control words sent to a helper process, one line each.
enum ProcessCommand : int {
    ProcessStart = 0,
    ProcessPause = 1,
    ProcessResume = 2,
    ProcessQuit = 3,
    ProcessRestart = 4,
};

// Sets `out` to the word of `command`; leaves it unchanged for another number.
void PacketSendData(int command, QString& out);

// Sets `command` to the number whose word equals `text` exactly (line feed
// included) and returns 0; otherwise leaves it unchanged and returns -1.
int ParaseData(const QString& text, int& command);
