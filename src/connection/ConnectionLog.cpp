#include "Global/AppPaths.h"
#include "connection/VeskConnect.h"

#include <QFile>

namespace tarn::connection {

namespace {
const QString kConnectionLogName = QStringLiteral("VeskConnectDeviceLog.txt");
}

void write_log(const QString& text)
{
    // Opened and closed around each append: lines of several threads go to
    // the file one whole write at a time, and the file may be moved away
    // while the library runs.
    QFile file(applicationDir() + QLatin1Char('/') + kConnectionLogName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(text.toLocal8Bit());
}

} // namespace tarn::connection
