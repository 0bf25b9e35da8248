#include "Global/Log.h"

#include <QDateTime>

Q_LOGGING_CATEGORY(lcCore, "tarn.core", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "tarn.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "tarn.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDevice, "tarn.device", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLogic, "tarn.logic", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMedia, "tarn.media", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApi, "tarn.api", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNet, "tarn.net", QtWarningMsg)

namespace tarn {

QString stampedPhrase(const char* phrase)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "))
        + QLatin1String(phrase);
}

} // namespace tarn
