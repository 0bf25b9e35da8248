#include "storage/RecordPlanFlag.h"

#include "Global/Log.h"

#include <QFile>
#include <QLockFile>
#include <QSettings>

namespace tarn::storage {
namespace {

constexpr const char* kSection = "RecordPlan";
constexpr const char* kName = "RecordPlanType";
// A file saved by an editor may begin with one.
constexpr QChar kByteOrderMark(0xFEFF);
// Held only for one read and one write; a client that waits longer skips
// the exchange, and its next check tries again.
constexpr int kLockWaitMs = 5000;
constexpr const char* kLockSuffix = ".recordplan.lock";

} // namespace

// Read straight from the file rather than through QSettings: QSettings keeps
// a parsed copy per process and takes it as current while the file's size
// and modification time (in milliseconds) are the same, and one-digit values
// written by the other process within a millisecond would go unseen.
int readRecordPlanFlag(const QString& configPath)
{
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QString section = QStringLiteral("[%1]").arg(QLatin1String(kSection));
    bool inSection = false;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(kByteOrderMark))
            line.remove(0, 1);
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == section;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (inSection && equals > 0 && line.left(equals).trimmed() == QLatin1String(kName))
            return line.mid(equals + 1).trimmed().toInt();
    }
    return 0;
}

// QSettings writes the file whole under its lock file and replaces it in one
// rename, so the other process reads either the old or the new file. A write
// it could not make (a full disk) keeps the old file and is no change.
bool writeRecordPlanFlag(const QString& configPath, int value)
{
    QSettings file(configPath, QSettings::IniFormat);
    file.setValue(QStringLiteral("%1/%2").arg(QLatin1String(kSection), QLatin1String(kName)), value);
    file.sync();
    return file.status() == QSettings::NoError;
}

bool exchangeRecordPlanFlag(const QString& configPath, int expected, int desired)
{
    QLockFile lock(configPath + QLatin1String(kLockSuffix));
    if (!lock.tryLock(kLockWaitMs)) {
        qCWarning(lcStore) << "record plan flag is locked; not changed from" << expected;
        return false;
    }
    if (readRecordPlanFlag(configPath) != expected)
        return false;
    return writeRecordPlanFlag(configPath, desired);
}

} // namespace tarn::storage
