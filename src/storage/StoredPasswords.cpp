#include "storage/StoredPasswords.h"

#include "storage/TextFields.h"

#include <cstring>

namespace tarn::storage {

QString storedDevicePassword(const char (&clear)[64])
{
    return QString::fromLatin1(fieldBytes(clear).toHex().toUpper());
}

void readDevicePassword(const QString& stored, char (&clear)[64])
{
    setField(clear, QByteArray::fromHex(stored.toLatin1()));
}

QString storedUserPassword(const char (&clear)[64])
{
    return QString::fromLatin1(fieldBytes(clear).toHex().toUpper());
}

bool readUserPassword(const QString& stored, char (&clear)[64])
{
    std::memset(clear, 0, sizeof clear);
    if (stored.isEmpty())
        return false;
    return setField(clear, QByteArray::fromHex(stored.toLatin1()));
}

} // namespace tarn::storage
