#include "storage/StoreErrors.h"

#include "Global/Log.h"

#include <memory>
#include <mutex>

namespace tarn::storage {
namespace {

// Each hook is swapped whole under its mutex and called from a copy, so a
// store never calls out while holding the lock.
template <typename Function> class Hook {
public:
    void set(Function function)
    {
        auto next = function ? std::make_shared<const Function>(std::move(function)) : nullptr;
        std::lock_guard lock(m_mutex);
        m_function = std::move(next);
    }
    std::shared_ptr<const Function> get() const
    {
        std::lock_guard lock(m_mutex);
        return m_function;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Function> m_function;
};

Hook<StoreErrorReporter>& errorHook()
{
    static Hook<StoreErrorReporter> hook;
    return hook;
}

Hook<StoreLogWriter>& logHook()
{
    static Hook<StoreLogWriter> hook;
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
