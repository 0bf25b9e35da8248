#pragma once

#include <QString>

namespace tarn {

// Queues one line for the error log, preceded by the local time as
// "yyyy-MM-dd hh:mm:ss.zzz ". Returns at once.
void addErrorLogLine(const QString& text);

} // namespace tarn
