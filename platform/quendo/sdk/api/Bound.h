#pragma once

// A login looked up for one exported call, together with the SDK it belongs
// to, so that neither is freed while the call runs.

#include "LastError.h"
#include "Sdk.h"
#include "Session.h"

namespace quendo::sdk {

struct BoundSession {
    std::shared_ptr<Sdk> sdk;
    std::shared_ptr<Session> session;
    explicit operator bool() const { return session != nullptr; }
    Session* operator->() const { return session.get(); }
};

// Sets KOSTRA_ERR_NOT_INITIALIZED or KOSTRA_ERR_NOT_LOGGED_IN when there is none.
inline BoundSession bindSession(std::int64_t login)
{
    BoundSession bound{Sdk::current(), nullptr};
    if (!bound.sdk)
        return bound;
    bound.session = bound.sdk->session(login);
    if (!bound.session)
        setLastError(KOSTRA_ERR_NOT_LOGGED_IN);
    return bound;
}

// Results of the configuration calls: 1 or the negative code, never 0.
inline int configResult(int code)
{
    setLastError(code);
    return code == KOSTRA_OK ? 1 : code;
}

// Results of yes/no calls: exactly 1 or 0.
inline KOSTRA_BOOL yesNo(int code)
{
    setLastError(code);
    return code == KOSTRA_OK ? 1 : 0;
}

} // namespace quendo::sdk
