#pragma once

#include <QString>

#include <functional>

namespace tarn::storage {

// A store whose database cannot be opened tells the host with a message of
// type 7, code 0, carrying the database's error text. The data store installs
// the function that sends it; until then the text goes to the tarn.store log
// category. The reporter is called on the thread that opened the store, with
// no store lock held.
using StoreErrorReporter = std::function<void(const QString& errorText)>;
void setStoreErrorReporter(StoreErrorReporter reporter);
void reportStoreError(const QString& errorText);

// Lines for the error log. The data store installs the writer; until then
// the lines go to the tarn.store log category.
using StoreLogWriter = std::function<void(const QString& line)>;
void setStoreLogWriter(StoreLogWriter writer);
void writeStoreLog(const QString& line);

} // namespace tarn::storage
