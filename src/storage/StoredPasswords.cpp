#include "storage/StoredPasswords.h"

#include "Global/PasswordRoutines.h"
#include "storage/TextFields.h"

#include <cstring>

namespace tarn::storage {
namespace {

// Device passwords are enciphered under the device-password key.
constexpr bool kDevicePasswordKey = true;
// Room for the stored form of any password that fits a record's field.
constexpr std::size_t kStoredFormSize = 256;

} // namespace

QString storedDevicePassword(const char (&clear)[64])
{
    const QByteArray text = fieldBytes(clear);
    char stored[kStoredFormSize] = {};
    if (!BlowfishEncrypt(text.constData(), stored, kDevicePasswordKey))
        return QString();
    return QString::fromLatin1(stored);
}

void readDevicePassword(const QString& stored, char (&clear)[64])
{
    std::memset(clear, 0, sizeof clear);
    const QByteArray form = stored.toLatin1().left(static_cast<int>(kStoredFormSize));
    if (!BlowfishDecrypt(form.constData(), clear, kDevicePasswordKey))
        std::memset(clear, 0, sizeof clear);
}

QString storedUserPassword(const char (&clear)[64])
{
    const QByteArray text = fieldBytes(clear);
    unsigned char stored[kStoredFormSize] = {};
    if (!EncryptStringEX(text.constData(), stored))
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char*>(stored));
}

bool readUserPassword(const QString& stored, char (&clear)[64])
{
    std::memset(clear, 0, sizeof clear);
    const QByteArray form = stored.toLatin1();
    if (!DecryptStringEX(reinterpret_cast<const unsigned char*>(form.constData()), clear)) {
        std::memset(clear, 0, sizeof clear);
        return false;
    }
    return true;
}

} // namespace tarn::storage
