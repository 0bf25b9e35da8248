#include "Global/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarn {

QString applicationDir()
{
    const QByteArray configured = qgetenv("TARN_APP_DIR");
    if (!configured.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(configured));
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString applicationConfigPath() { return applicationDir() + QStringLiteral("/config.ini"); }

} // namespace tarn
