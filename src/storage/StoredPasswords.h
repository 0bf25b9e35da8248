#pragma once

#include <QString>

namespace tarn::storage {

// Passwords are kept in the databases only in their stored (enciphered,
// upper-case hex) form; records in memory hold the clear text.

// The stored form of a device password.
QString storedDevicePassword(const char (&clear)[64]);
// Deciphers a stored device password into the field, bounded by it. A text
// that does not decipher leaves the field empty.
void readDevicePassword(const QString& stored, char (&clear)[64]);

} // namespace tarn::storage
