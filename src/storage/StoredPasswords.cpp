#include "storage/StoredPasswords.h"

#include <cstring>

namespace tarn::storage {

QString storedDevicePassword(const char (&)[64]) { return QString(); }

void readDevicePassword(const QString&, char (&clear)[64]) { std::memset(clear, 0, sizeof clear); }

} // namespace tarn::storage
