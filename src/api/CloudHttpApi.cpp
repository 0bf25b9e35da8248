// The cloud HTTP functions: the host's requests, handed to the cloud client
// by mode with the time-out of the exported interface.
#include "TarnCloud.h"
#include "api/CallGate.h"

#include "TarnErrors.h"
#include "cloud/HttpConnect.h"

#include <array>

namespace {

constexpr int kTimeoutMs = kTarnCloudRequestTimeoutMs;

CHttpConnect& client() { return *CHttpConnect::Instance(); }

// One POST mode: the reply from the first two texts (and, for the
// authorised form, the third).
using PostForm = QString (*)(const QString& first, const QString& second, const QString& third);

// By Tarn_HttpPostMode.
constexpr std::array<PostForm, 8> kPostForms = {
    [](const QString& host, const QString& body, const QString&) {
        return client().PostByHttp(host, body, kTimeoutMs);
    },
    [](const QString& host, const QString& body, const QString&) {
        return client().PostByHttpV2(host, body, kTimeoutMs);
    },
    [](const QString& host, const QString& body, const QString& authorization) {
        return client().PostByHttpV4(host, body, authorization, kTimeoutMs);
    },
    [](const QString& hostAndPath, const QString& body, const QString&) {
        return client().PostByHttpV3(hostAndPath, body, kTimeoutMs);
    },
    [](const QString& host, const QString& unused, const QString&) {
        return client().GetTokenByPost(host, unused, kTimeoutMs);
    },
    [](const QString& account, const QString& password, const QString&) {
        return client().GetTokenByUserInfo(account, password, kTimeoutMs);
    },
    [](const QString& text, const QString& key, const QString&) { return client().GetAesEncCode(text, key); },
    [](const QString& host, const QString& body, const QString&) {
        return client().PostByHttpCaps(host, body, kTimeoutMs);
    },
};
static_assert(Tarn_HttpPost_Capabilities + 1 == kPostForms.size());

} // namespace

TARN_API int Tarn_Client_HttpGet(const QString& url, QString& reply, int mode)
{
    if (mode == Tarn_HttpGet_Signed)
        reply = client().GetByHttp(url, QString(), kTimeoutMs);
    else if (mode == Tarn_HttpGet_Plain)
        reply = client().GetByHttpV2(url, QString(), kTimeoutMs);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_HttpGetV2(const QString& url, const QString& savePath, QString& reply, int mode,
    Tarn_DownloadCallback callback, void* user)
{
    if (mode == Tarn_HttpDownload_File)
        reply = client().GetCloudFileByUrl(savePath, url, callback, user);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_HttpPost(const QString& first, const QString& second, QString& third, int mode)
{
    if (mode >= 0 && static_cast<std::size_t>(mode) < kPostForms.size())
        third = kPostForms[static_cast<std::size_t>(mode)](first, second, third);
    return TARN_CLIENT_OK;
}
