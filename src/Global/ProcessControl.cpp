/*
 * Translates between command numbers and the text lines of a helper process, with both directions
 * reading the same table so that they cannot drift apart.
 */
#include "Global/ProcessControl.h"

#include <array>

namespace {

struct ControlWord {
    ProcessCommand command;
    const char* text;
};

// The spellings are what the helper process reads; they stay as they are.
constexpr std::array kWords{
    ControlWord{ProcessStart, "qprocess::start\n"},
    ControlWord{ProcessPause, "qprocess::pause\n"},
    ControlWord{ProcessResume, "qprocess::resum\n"},
    ControlWord{ProcessQuit, "qprocess::quite\n"},
    ControlWord{ProcessRestart, "qprocess::restart\n"},
};

constexpr int kUnknownWord = -1;

} // namespace

void PacketSendData(int command, QString& out)
{
    // The rows carry distinct numbers, so running on after a match cannot overwrite it.
    for (const ControlWord& word : kWords) {
        if (word.command == command)
            out = QString::fromLatin1(word.text);
    }
}

int ParaseData(const QString& text, int& command)
{
    for (const ControlWord& word : kWords) {
        // The whole text is compared, so two words joined in one string match no row.
        if (text == QLatin1String(word.text)) {
            command = word.command;
            return 0;
        }
    }
    return kUnknownWord;
}
