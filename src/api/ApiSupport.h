#pragma once

// Small helpers that the exported functions share.

#include "Global/AppThread.h"
#include "api/CallGate.h"
#include "storage/TextFields.h"

#include "TarnErrors.h"
#include "TarnUser.h"

#include <QByteArray>

#include <cstring>

namespace tarn::api {

// Every exported function that reaches a handler, a logic module, the decode
// channels or the run-time windows enters a Call first and, when it is not
// admitted (the library not started, or stopping), returns kNotStarted (a
// yes/no question returns 0) without touching them: they exist only while the
// pump does, and a call before the start would build half of them or queue
// work that nothing ever takes.
inline constexpr int kNotStarted = TARN_CLIENT_ERROR_PARAM;

// Copies a host text into a fixed field, cut to the field less one byte.
template <std::size_t N> void copyText(char (&field)[N], const char* text)
{
    tarn::storage::setField(field, text ? QByteArray(text) : QByteArray());
}

// Whether a user name or password fits a user record with its terminator; a
// cut one would be another user's.
inline bool fitsUserText(const char* text) { return std::strlen(text) < sizeof(Tarn_UserInfo::Name); }

} // namespace tarn::api
