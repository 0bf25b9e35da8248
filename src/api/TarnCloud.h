#pragma once

// The cloud service: HTTPS requests to it, one file download from it, and
// the check for an application update.
//
// The library reads no reply: the host gets the reply text as it came and
// decides what it means. Every request verifies the server's certificate
// chain and host name under the process's default TLS configuration; a
// server that fails the check gets no request and the reply is empty. Only
// http and https URLs are fetched.
//
// These functions run on the caller's thread and block it (the download
// excepted), so none may be called from inside the message callback. While a
// request waits, the calling thread's own events (timers, queued signals)
// are still delivered, user input is not. They send no host message.

#include "TarnExport.h"

#include <QString>

#include <cstddef>

// Time-out of each request of Tarn_Client_HttpGet and Tarn_Client_HttpPost.
inline constexpr int kTarnCloudRequestTimeoutMs = 5000;

// The request forms of Tarn_Client_HttpGet. "Signed" requests go to
// https://<host>/<time stamp>/<signature>.rs, where `url` is the host (it may
// carry a path), with the application's identity headers.
typedef enum Tarn_HttpGetMode {
    Tarn_HttpGet_Signed = 0, // signed GET, reply percent-decoded (UTF-8)
    Tarn_HttpGet_Plain = 1,  // GET of `url` as given, reply as received (local 8-bit)
} Tarn_HttpGetMode;

// The request forms of Tarn_Client_HttpPost (first text, second text).
typedef enum Tarn_HttpPostMode {
    Tarn_HttpPost_SignedJson = 0,   // host, JSON body: signed POST
    Tarn_HttpPost_SignedForm = 1,   // host, form body: signed POST
    Tarn_HttpPost_Authorised = 2,   // host, form body: signed POST with "Authorization" = the third text
    Tarn_HttpPost_Unsigned = 3,     // host and path, JSON body: POST to https://<host and path>
    Tarn_HttpPost_Token = 4,        // host: token request for the logged-in user
    Tarn_HttpPost_AccountToken = 5, // account, password: token request to the Cloud/LoginServer setting
    Tarn_HttpPost_AesText = 6,      // text, key: Base64 of its AES-128 encryption; no network
    Tarn_HttpPost_Capabilities = 7, // host, JSON body: signed POST to .../<signature>.caps
} Tarn_HttpPostMode;

// The only download form of Tarn_Client_HttpGetV2.
typedef enum Tarn_HttpDownloadMode {
    Tarn_HttpDownload_File = 0,
} Tarn_HttpDownloadMode;

// Receives the progress and the end of a download, on the thread that made
// the library's first cloud request (it needs a running event loop).
typedef void (*Tarn_DownloadCallback)(int code, void* user);

// The caller's buffer of Tarn_Client_CheckAppUpdate, 1184 bytes.
struct Tarn_AppUpdateInfo {
    char Ident[32];    // in: who asks; out: as the update service returned it
    char Version[128]; // out: the version offered
    char Notes[1024];  // out: its description
};
static_assert(sizeof(Tarn_AppUpdateInfo) == 1184);
static_assert(offsetof(Tarn_AppUpdateInfo, Version) == 32);
static_assert(offsetof(Tarn_AppUpdateInfo, Notes) == 160);

// A GET in the form of `mode` (Tarn_HttpGetMode); `reply` becomes the reply
// body, whatever its HTTP status, or an empty text when nothing arrived
// within 5000 ms. No token is sent. Another mode does nothing and leaves
// `reply` as it was. Blocks up to 5000 ms. Returns 1.
TARN_API int Tarn_Client_HttpGet(const QString& url, QString& reply, int mode);

// Mode 0 starts downloading `url` into `savePath` and returns at once with
// `reply` empty; another mode does nothing. `callback` (which may be null)
// then receives progress 0 to 100 while the size is known, and then exactly
// one final code: 101 written; 0 a redirect without target; -1 the file
// could not be written, or a redirected reply that was not a success; -2
// an empty body; -3 the announced file name is not the save path's; -4 not
// found, or silent for 30 s; -5 access denied, or another download still
// runs (that one goes on); -6 not permitted; otherwise minus the network
// error. The file replaces `savePath` only once complete. One redirect is
// followed, never from https to http. Returns 1.
TARN_API int Tarn_Client_HttpGetV2(const QString& url, const QString& savePath, QString& reply, int mode,
    Tarn_DownloadCallback callback, void* user);

// A POST or token request in the form of `mode` (Tarn_HttpPostMode) with
// `first` and `second`; `third` becomes the reply (for mode 2 it is the
// authorisation on the way in). Replies as Tarn_Client_HttpGet. Blocks up to
// 5000 ms (mode 6 not at all). Another mode leaves `third` as it was.
// Returns 1.
TARN_API int Tarn_Client_HttpPost(const QString& first, const QString& second, QString& third, int mode);

// Asks the update service (the Cloud/UpdateServer setting, port 15010)
// whether an update exists. `info` is a Tarn_AppUpdateInfo: its Ident goes
// with the question; Ident, Version and Notes are replaced by the answer.
// The cloud account's server is in use again afterwards. Blocks up to
// 5000 ms for each of the three exchanges with the cloud-device client.
// Returns 1 an update exists, 0 none; -1 a null buffer, an empty setting
// (nothing is asked) or a failed check (the buffer is left as it was).
TARN_API int Tarn_Client_CheckAppUpdate(char* info);
