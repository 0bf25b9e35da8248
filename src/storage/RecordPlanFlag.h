#pragma once

#include <QString>

namespace tarn::storage {

// The change flag RecordPlan/RecordPlanType in a config.ini file that two
// processes share. Every read and write opens the file anew.

// The flag's value, 0 when the file or the key is missing or not a number.
int readRecordPlanFlag(const QString& configPath);
// Writes the flag, leaving the file's other keys as they are.
void writeRecordPlanFlag(const QString& configPath, int value);

} // namespace tarn::storage
