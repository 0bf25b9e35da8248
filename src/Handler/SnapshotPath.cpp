#include "Handler/SnapshotPath.h"

#include "Global/DataCenter.h"

#include <QDateTime>

namespace tarn::snapshot {

QByteArray timedSnapshotPath()
{
    const CDataCenter& data = *CDataCenter::Instance();
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    const QString suffix = data.captureType() != 0 ? QStringLiteral("jpg") : QStringLiteral("bmp");
    return QStringLiteral("%1/%2.%3").arg(data.path(DataPath::Capture), name, suffix).toLocal8Bit();
}

} // namespace tarn::snapshot
