// Looking a recording's whole path up in the index.

#include "storage/RecordIndex.h"

#include <QSqlQuery>

using namespace tarn::storage;

QString CStorageManager::FullPathOf(long deviceId, int channel, long start)
{
    SqlSession db = session();
    QSqlQuery row
        = db.exec(QStringLiteral("SELECT FilePath FROM ManualRecord WHERE DevID=? AND Channel=? AND "
                                 "StartTime=? ORDER BY ID DESC LIMIT 1"),
            {QVariant::fromValue<qlonglong>(deviceId), channel, QVariant::fromValue<qlonglong>(start)});
    return row.next() ? row.value(0).toString() : QString();
}
