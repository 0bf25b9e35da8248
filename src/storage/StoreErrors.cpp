#include "storage/StoreErrors.h"

#include "Global/Log.h"
#include "storage/StoreHook.h"

namespace tarn::storage {
namespace {

StoreHook<StoreErrorReporter>& errorHook()
{
    static StoreHook<StoreErrorReporter> hook;
    return hook;
}

StoreHook<StoreLogWriter>& logHook()
{
    static StoreHook<StoreLogWriter> hook;
    return hook;
}

} // namespace

void setStoreErrorReporter(StoreErrorReporter reporter) { errorHook().set(std::move(reporter)); }

void reportStoreError(const QString& errorText)
{
    if (const auto reporter = errorHook().get())
        (*reporter)(errorText);
    else
        qCWarning(lcStore).noquote() << "database cannot be opened:" << errorText;
}

void setStoreLogWriter(StoreLogWriter writer) { logHook().set(std::move(writer)); }

void writeStoreLog(const QString& line)
{
    if (const auto writer = logHook().get())
        (*writer)(line);
    else
        qCInfo(lcStore).noquote() << line;
}

} // namespace tarn::storage
