#pragma once

#include <QLoggingCategory>
#include <QString>

// Debug lines of the library. Each category is quiet below warnings until
// QT_LOGGING_RULES asks for more (for example "tarn.*.debug=true").
// No password, key or token is ever written to any of them.
Q_DECLARE_LOGGING_CATEGORY(lcCore)   // tarn.core: pump, router, modules' framework
Q_DECLARE_LOGGING_CATEGORY(lcData)   // tarn.data: data store and settings
Q_DECLARE_LOGGING_CATEGORY(lcStore)  // tarn.store: SQLite stores and documents
Q_DECLARE_LOGGING_CATEGORY(lcDevice) // tarn.device: connection layer and sessions
Q_DECLARE_LOGGING_CATEGORY(lcLogic)  // tarn.logic: worker modules
Q_DECLARE_LOGGING_CATEGORY(lcMedia)  // tarn.media: decode channels and recording
Q_DECLARE_LOGGING_CATEGORY(lcApi)    // tarn.api: exported functions
Q_DECLARE_LOGGING_CATEGORY(lcNet)    // tarn.net: cloud and LAN services

namespace tarn {

// A debug phrase preceded by the local time as "yyyy-MM-dd hh:mm:ss.zzz ".
QString stampedPhrase(const char* phrase);

} // namespace tarn
