#pragma once

// Small helpers that the exported functions share.

#include "Global/AppThread.h"
#include "storage/TextFields.h"

#include "TarnUser.h"

#include <QByteArray>

#include <cstring>

namespace tarn::api {

// Whether the library runs (between Tarn_Client_Init and Tarn_Client_UnInit):
// calls that need its threads give -1 otherwise.
inline bool started() { return g_mainDlg.load() != nullptr; }

// Copies a host text into a fixed field, cut to the field less one byte.
template <std::size_t N> void copyText(char (&field)[N], const char* text)
{
    tarn::storage::setField(field, text ? QByteArray(text) : QByteArray());
}

// Whether a user name or password fits a user record with its terminator; a
// cut one would be another user's.
inline bool fitsUserText(const char* text) { return std::strlen(text) < sizeof(Tarn_UserInfo::Name); }

} // namespace tarn::api
