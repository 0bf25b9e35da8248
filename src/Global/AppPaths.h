#pragma once

#include <QString>

namespace tarn {

// The application folder: TARN_APP_DIR when it is set, else the folder of
// the running executable. Every path the library builds that is not below a
// user's data folder starts here. Read afresh at each call.
QString applicationDir();

// The application folder's settings file, "<application folder>/config.ini".
QString applicationConfigPath();

} // namespace tarn
