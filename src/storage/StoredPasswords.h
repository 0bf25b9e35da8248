#pragma once

#include <QString>

namespace tarn::storage {

// Passwords are kept in the databases only in their stored (enciphered,
// upper-case hex) form; records in memory hold the clear text.

// The stored form of a device password.
QString storedDevicePassword(const char (&clear)[64]);
// Deciphers a stored device password into the field. A text that does not
// decipher, or whose clear text does not fit the field, leaves it empty.
void readDevicePassword(const QString& stored, char (&clear)[64]);

// The stored form of a local user's password; empty when it cannot be made.
QString storedUserPassword(const char (&clear)[64]);
// Deciphers a stored user password into the field; false, with the field
// empty, when it does not decipher or does not fit.
bool readUserPassword(const QString& stored, char (&clear)[64]);

} // namespace tarn::storage
