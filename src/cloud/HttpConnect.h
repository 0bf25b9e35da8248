#pragma once

#include "api/TarnUser.h"
#include "cloud/CloudIdentity.h"
#include "cloud/DownloadSink.h"
#include "cloud/RequestForms.h"
#include "cloud/VeskEncryptFun.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The library's HTTPS client for the cloud service.
//
// Blocking requests run on the calling thread: each signs (when its form is
// signed), sends one request with peer verification and waits in a local
// event loop (the thread's other events are delivered, user input is not) for
// the reply or `timeoutMs`. They report no error: the reply body comes back
// whatever its HTTP status, and an empty text when nothing arrived. Signing
// and encryption of concurrent callers are serialised; the waits are not.
//
// One file download runs at a time, asynchronously, on the thread of the
// client's first use (see GetCloudFileByUrl).
class CHttpConnect : public QObject {
    Q_OBJECT
public:
    using DownloadCallback = void (*)(int code, void* user);
    using LoggedInUserSource = std::function<Tarn_UserInfo()>;

    explicit CHttpConnect(
        CloudIdentity identity, PELL_QUENDO::MonotonicMillis clock = PELL_QUENDO::systemMonotonicMillis);
    ~CHttpConnect() override;

    // The process-wide client, created on the first call with the data
    // store's application identity; its token requests are for the data
    // store's logged-in user (not thread-safe: the first call must not race
    // another).
    static CHttpConnect* Instance();
    static void UnInstance();

    // GET https://<host>/<time>/<signature>.rs, form content type, identity
    // headers and "token" when not empty. Reply percent-decoded, UTF-8.
    QString GetByHttp(QString host, QString token, int timeoutMs);
    // GET of the caller's URL (http or https only) as json; reply in the
    // local 8-bit encoding, not percent-decoded. The second text is unused.
    QString GetByHttpV2(QString url, QString ignored, int timeoutMs);
    // POST to the signed URL, json, identity headers.
    QString PostByHttp(QString host, QString body, int timeoutMs);
    // POST to the signed URL, form, identity headers.
    QString PostByHttpV2(QString host, QString body, int timeoutMs);
    // POST to https://<hostAndPath>, json, no identity headers, not signed.
    QString PostByHttpV3(QString hostAndPath, QString body, int timeoutMs);
    // POST to the signed URL, form, identity headers and "Authorization"
    // when not empty.
    QString PostByHttpV4(QString host, QString body, QString authorization, int timeoutMs);
    // POST to https://<host>/<time>/<signature>.caps, json, identity headers.
    QString PostByHttpCaps(QString host, QString body, int timeoutMs);

    // Token request for the logged-in user, posted as a form to the signed URL
    // on `host`: "account=<hex>&pass=<hex>", both AES-128 encrypted under the
    // request's own key. The second text is unused.
    QString GetTokenByPost(QString host, QString ignored, int timeoutMs);
    // The same for the given account and password, posted to the login server
    // of config.ini; an empty setting sends nothing and gives an empty text.
    QString GetTokenByUserInfo(QString account, QString password, int timeoutMs);
    // Base64 of the AES-128 encryption of `text` under `key` (its first 16
    // bytes, zero-filled); sends nothing.
    QString GetAesEncCode(QString text, QString key);

    // Starts downloading `url` (http or https) into `savePath` and returns an
    // empty text at once. `callback` then receives progress 0..100 and exactly
    // one final code (docs/cloud.md): 101 written; 0 a 302 without target;
    // -1 the file could not be written, or a redirected reply that is not 2xx;
    // -2 empty body; -3 the announced file name is not the save path's; -4
    // not found or a transfer silent for the stall limit; -5 a download is
    // already running (the running one goes on); otherwise minus the network
    // error. One 302 is followed, never from https to http. The file is
    // written in place only when complete.
    QString GetCloudFileByUrl(QString savePath, QString url, DownloadCallback callback, void* user);

    static QString decodeURI(QString text);
    QString getHttpReqFileName(QByteArray& header);
    // Writes the bytes to `path` atomically: 1 written, -1 cannot write,
    // -2 nothing to write (no file is created).
    int saveDownFileFile(QString& path, const char* data, int length);

    // Where GetTokenByPost finds the logged-in user (none by default, which
    // encrypts two empty texts).
    void setLoggedInUserSource(LoggedInUserSource source);
    // How long a download may stay silent before it ends with -4.
    void setDownloadStallLimit(std::chrono::milliseconds limit);

Q_SIGNALS:
    void sigRedirectUrl(QString strUrl);

private Q_SLOTS:
    void onReqFinished();
    void onDownProgress(qlonglong bytesRead, qlonglong totalBytes);
    void onRedirectReqFinished();
    void onRedirectUrl(QString strUrl);

private:
    struct RequestArgs {
        QString target; // host, host and path, or URL, as the form takes it
        QString body;
        QString callerHeader;
        QByteArray account; // credentials of the token forms, as encrypted
        QByteArray password;
        int timeoutMs = 0;
    };
    QString request(RequestForm form, const RequestArgs& args);
    struct Prepared;
    Prepared prepare(const RequestFormRow& row, const RequestArgs& args);

    QNetworkReply* startDownloadRequest(const QUrl& url);
    void onDownloadData(QNetworkReply* reply, bool redirected);
    void followRedirect(const QUrl& target);
    void finishDownload(int code);
    void onDownloadStalled();
    void postFinalCode(DownloadCallback callback, void* user, int code);

    PELL_QUENDO::IVeskEncrypt m_encrypt;
    CloudIdentity m_identity;
    LoggedInUserSource m_loggedInUser;

    std::unique_ptr<QNetworkAccessManager> m_downloadManager;
    QPointer<QNetworkReply> m_reply;
    QPointer<QNetworkReply> m_redirectReply;
    QUrl m_firstUrl;
    QString m_savePath;
    DownloadCallback m_callback = nullptr;
    void* m_user = nullptr;
    DownloadSink m_sink;
    QTimer m_stallTimer;
    bool m_stalled = false;

    static CHttpConnect* s_this;
};
