#pragma once

// The local users of the installation and the login that chooses whose data
// the library works with. A user's name is also the name of that user's data
// folder, so names are refused that cannot name one: empty, ".", "..", names
// with "/" and the user database's own file names. Names and passwords hold
// at most 63 bytes; longer ones are refused.

#include "TarnExport.h"
#include "TarnUser.h"

// How Tarn_Client_UserLogin checks the user.
typedef enum Tarn_LoginType {
    Tarn_Login_Local = 0,
    Tarn_Login_Cloud = 1,       // the cloud service checks the account and lends its devices
    Tarn_Login_Unsupported = 2, // -25
} Tarn_LoginType;

// Logs a user in. For another user than the logged-in one it waits for a
// running load, logs the old user's devices out (blocking up to 5000 ms for
// their answers), opens the new user's stores in the user's data folder
// (created, mode 0700) and starts reading the user's data on the library's
// loader thread; (TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) follows when
// all is read.
//
// Local login (type 0): the logged-in user again returns 1 and changes
// nothing.
//
// Cloud login (type 1): the cloud-device service at `server` (port 15010)
// checks the account and hands over its devices (at most 100). Only then
// does the account become the logged-in user (id 2, type 1, every right; its
// data folder is "data/cloudusers/<name>"), with those devices in the list,
// kept in memory only: cloud serial, name, user and password as the cloud
// has them, login type 2, group 0, marked FromCloudList. A device whose name
// is already in the list is left out. Logging the same account in again
// reads its list afresh. Blocks for two exchanges of up to 5000 ms each, then
// as above. A refusal changes nothing: the previous user stays logged in and
// later cloud calls still go to the server of the last accepted login.
//
// Returns 1; -8 no such user; -7 wrong password; -4 the cloud did not answer
// in time; -5 the cloud could not be reached (or its certificate was not
// accepted); -25 login type 2; 0 another login type; -1 a null text (a null
// server for a cloud login), a refused name, a name or password over 63
// bytes, the library not started, or a change of user (any cloud login)
// asked for inside the message callback, which changes nothing.
TARN_API int Tarn_Client_UserLogin(const char* name, const char* password, int loginType, const char* server);

// Copies the logged-in user (all zero before a login). Returns 1; -1 for a
// null record.
TARN_API int Tarn_Client_GetLoginedUser(Tarn_UserInfo* out);

// The host's walk of the local users in id order, on one shared cursor.
// First starts over. A user's password is handed out only to that user and
// to a logged-in administrator; otherwise the field is empty. Return 1 with
// the user copied; 0 at the end or for a null record.
TARN_API int Tarn_Client_GetFirstUser(Tarn_UserInfo* out);
TARN_API int Tarn_Client_GetNextUser(Tarn_UserInfo* out);

// Adds a local user of type 1 with the right word. Returns 1; -38 the name
// exists; -1 a null text, a refused name or password, or a failed write.
TARN_API int Tarn_Client_AddUser(const char* name, const char* password, int right);

// Removes the local user and its data folder. Returns 1; 0 the write failed;
// -8 no such user; -1 a null name.
TARN_API int Tarn_Client_RemoveUser(const char* name);

// Changes the user `name` to the new name, password and right word (its id
// and type stay). A rename moves the user's data folder with it, paths in its
// config.ini and recording index included, and waits for a running load of
// the user's data. Returns 1; -8 no such user; -38 the new name belongs to
// another user; -1 a null text, a refused name or password, a failed write,
// or a rename asked for inside the message callback.
TARN_API int Tarn_Client_EditUser(const char* name, const char* newName, const char* newPassword, int right);

// 1 when bit (right mod 32) of the logged-in user's right word is set, else 0.
TARN_API int Tarn_Client_GetUserPower(int right);

// 1 when a local user has that name, else 0.
TARN_API int Tarn_Client_CheckUserExist(const char* name);
