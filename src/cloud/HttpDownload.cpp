// The cloud client's file download: one at a time, streamed to a file that
// replaces the save path only when complete, following one redirect.
#include "Global/Log.h"
#include "cloud/HttpConnect.h"
#include "cloud/TlsRequest.h"
#include "cloud/UrlPolicy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

enum DownloadCode : int {
    kRedirectWithoutTarget = 0,
    kRedirectNotSaved = -1,
    kNameMismatch = -3,
    kStalled = -4,
    kBusy = -5,
};

constexpr int kHttpFound = 302;
// Bounds what the network layer holds for us when the disk is slower than the
// network: the transfer is throttled instead of piling up in memory.
constexpr qint64 kReadBufferBytes = 1024 * 1024;
constexpr int kPercent = 100;

// The network errors the host knows by codes of their own.
int networkErrorCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ContentAccessDenied:
        return -5;
    case QNetworkReply::ContentOperationNotPermittedError:
        return -6;
    case QNetworkReply::ContentNotFoundError:
        return -4;
    default:
        return -static_cast<int>(error);
    }
}

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

} // namespace

QString CHttpConnect::GetCloudFileByUrl(QString savePath, QString url, DownloadCallback callback, void* user)
{
    if (m_reply != nullptr || m_redirectReply != nullptr) {
        postFinalCode(callback, user, kBusy);
        return QString();
    }
    m_callback = callback;
    m_user = user;
    m_savePath = savePath;
    m_firstUrl = QUrl(url);
    if (!isFetchableUrl(m_firstUrl)) {
        postFinalCode(callback, user, networkErrorCode(QNetworkReply::ProtocolUnknownError));
        return QString();
    }
    if (m_downloadManager == nullptr)
        m_downloadManager = std::make_unique<QNetworkAccessManager>();
    m_reply = startDownloadRequest(m_firstUrl);
    connect(m_reply, &QNetworkReply::finished, this, &CHttpConnect::onReqFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { onDownloadData(m_reply, false); });
    return QString();
}

QNetworkReply* CHttpConnect::startDownloadRequest(const QUrl& url)
{
    m_stalled = false;
    m_sink.discard();
    QNetworkReply* reply = m_downloadManager->get(verifiedRequest(url));
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::downloadProgress, this, &CHttpConnect::onDownProgress);
    m_stallTimer.start();
    return reply;
}

// Decides with the first bytes whether this reply's body is the file; every
// later chunk goes straight to the sink, so a large file is never held whole.
void CHttpConnect::onDownloadData(QNetworkReply* reply, bool redirected)
{
    m_stallTimer.start();
    if (reply == nullptr || reply->error() != QNetworkReply::NoError)
        return;
    if (!m_sink.active()) {
        const int status = httpStatus(reply);
        QByteArray disposition = reply->rawHeader("Content-disposition");
        const bool accepted = redirected
            ? isSuccessStatus(status)
            : status != kHttpFound && getHttpReqFileName(disposition) == fileNameOf(m_savePath);
        if (!accepted) {
            reply->readAll();
            return;
        }
        m_sink.begin(m_savePath);
    }
    m_sink.append(reply->readAll());
}

void CHttpConnect::onDownProgress(qlonglong bytesRead, qlonglong totalBytes)
{
    m_stallTimer.start();
    if (m_callback == nullptr || bytesRead < 0 || totalBytes <= 0 || bytesRead > totalBytes)
        return;
    m_callback(static_cast<int>(static_cast<double>(bytesRead) / static_cast<double>(totalBytes) * kPercent),
        m_user);
}

void CHttpConnect::onReqFinished()
{
    QNetworkReply* reply = m_reply;
    if (reply == nullptr)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    onDownloadData(reply, false);

    int code = 0;
    QUrl target;
    if (m_stalled) {
        code = kStalled;
    } else if (reply->error() != QNetworkReply::NoError) {
        code = networkErrorCode(reply->error());
    } else if (httpStatus(reply) == kHttpFound) {
        target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        qCDebug(lcNet).nospace() << "onReqFinished url " << target.host();
        code = kRedirectWithoutTarget;
    } else {
        code = m_sink.active() ? m_sink.commit() : kNameMismatch;
    }
    m_sink.discard();

    if (target.isEmpty())
        finishDownload(code);
    else
        followRedirect(target);
}

void CHttpConnect::followRedirect(const QUrl& target)
{
    const QUrl resolved = m_firstUrl.resolved(target);
    switch (judgeRedirect(m_firstUrl, resolved)) {
    case RedirectVerdict::Follow:
        Q_EMIT sigRedirectUrl(resolved.toString());
        break;
    case RedirectVerdict::NotFetchable:
        finishDownload(networkErrorCode(QNetworkReply::ProtocolUnknownError));
        break;
    case RedirectVerdict::Insecure:
        finishDownload(networkErrorCode(QNetworkReply::InsecureRedirectError));
        break;
    }
}

void CHttpConnect::onRedirectUrl(QString strUrl)
{
    m_redirectReply = startDownloadRequest(QUrl(strUrl));
    connect(m_redirectReply, &QNetworkReply::finished, this, &CHttpConnect::onRedirectReqFinished);
    connect(
        m_redirectReply, &QNetworkReply::readyRead, this, [this] { onDownloadData(m_redirectReply, true); });
}

void CHttpConnect::onRedirectReqFinished()
{
    QNetworkReply* reply = m_redirectReply;
    if (reply == nullptr)
        return;
    m_redirectReply = nullptr;
    reply->deleteLater();
    onDownloadData(reply, true);

    int code = 0;
    if (m_stalled) {
        code = kStalled;
    } else if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcNet).nospace() << "onRedirectReqFinished nRet " << reply->error() << "  Code status "
                                 << httpStatus(reply);
        code = networkErrorCode(reply->error());
    } else {
        // Only a success page is the file: a second redirect, or any other
        // status, would otherwise replace it with an error page.
        code = m_sink.active() ? m_sink.commit() : kRedirectNotSaved;
    }
    m_sink.discard();
    finishDownload(code);
}

void CHttpConnect::onDownloadStalled()
{
    QNetworkReply* reply = m_redirectReply != nullptr ? m_redirectReply.data() : m_reply.data();
    if (reply == nullptr)
        return;
    m_stalled = true;
    reply->abort();
}

void CHttpConnect::finishDownload(int code)
{
    m_stallTimer.stop();
    if (m_callback != nullptr)
        m_callback(code, m_user);
}

void CHttpConnect::postFinalCode(DownloadCallback callback, void* user, int code)
{
    if (callback == nullptr)
        return;
    QMetaObject::invokeMethod(
        this, [callback, user, code] { callback(code, user); }, Qt::QueuedConnection);
}

QString CHttpConnect::getHttpReqFileName(QByteArray& header)
{
    const QString value = QString::fromLatin1(untilNul(header));
    const int first = value.indexOf(QLatin1Char('"'));
    const int last = value.lastIndexOf(QLatin1Char('"'));
    if (first > 0 && first < last)
        return value.mid(first + 1, last - first - 1);
    return QString();
}

int CHttpConnect::saveDownFileFile(QString& path, const char* data, int length)
{
    if (length < 1 || data == nullptr)
        return DownloadSink::kEmpty;
    DownloadSink sink;
    sink.begin(path);
    sink.append(QByteArray(data, length));
    const int result = sink.commit();
    return result == DownloadSink::kWritten ? 1 : result;
}
