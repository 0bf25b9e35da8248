#pragma once

#include <QString>

namespace tarn::storage {

// The change flag RecordPlan/RecordPlanType in a config.ini file that two
// processes share. Every read and write opens the file anew.

// The flag's value, 0 when the file or the key is missing or not a number.
int readRecordPlanFlag(const QString& configPath);
// Writes the flag, leaving the file's other keys as they are; false, with the
// old file kept, when it could not be written.
bool writeRecordPlanFlag(const QString& configPath, int value);
// Writes `desired` only when the flag still holds `expected`, and returns
// whether it did (false also when the file could not be written). Every exchange takes the same lock file
// beside the config file, so a read and the write after it are one step for the other process too. Both
// clients turn 4 into 0: without this, the later of two such writes could undo a change raised between them,
// and the recording client would never take that change over.
bool exchangeRecordPlanFlag(const QString& configPath, int expected, int desired);

} // namespace tarn::storage
