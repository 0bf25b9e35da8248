#include "Global/ErrorLogLine.h"

#include "Global/WriteLogThread.h"

#include <QDateTime>

namespace {
const char* const kLogTimeFormat = "yyyy-MM-dd hh:mm:ss.zzz ";
}

void tarn::addErrorLogLine(const QString& text)
{
    CWriteLogThread::Instance()->AddErrorLog(
        QDateTime::currentDateTime().toString(QLatin1String(kLogTimeFormat)) + text);
}
