#include "cloud/HttpConnect.h"

#include "Global/AppConfig.h"
#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "cloud/CryptoLock.h"
#include "cloud/HttpExchange.h"
#include "cloud/UrlPolicy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <mutex>
#include <utility>

CHttpConnect* CHttpConnect::s_this = nullptr;

namespace {

constexpr auto kDefaultStallLimit = std::chrono::seconds(30);

const QString kHttpsScheme = QStringLiteral("https://");
const QString kLoginPath = QStringLiteral("/login/va1");
const QString kSignedSuffix = QStringLiteral(".rs");
const QString kCapsSuffix = QStringLiteral(".caps");

// Joined piece by piece: a chained QString::arg would read a "%2" inside the
// host text (such as an escaped "/", "%2F") as its own next placeholder.
QString signedUrl(
    const QString& base, const QString& timeText, const QString& signature, const QString& suffix)
{
    return base + QLatin1Char('/') + timeText + QLatin1Char('/') + signature + suffix;
}

struct SignedParts {
    QString timeText;
    QString signature;
    std::string requestKey;
};

QString requestUrl(UrlForm form, const QString& target, const SignedParts& parts)
{
    switch (form) {
    case UrlForm::Signed:
        return signedUrl(kHttpsScheme + target, parts.timeText, parts.signature, kSignedSuffix);
    case UrlForm::SignedCaps:
        return signedUrl(kHttpsScheme + target, parts.timeText, parts.signature, kCapsSuffix);
    case UrlForm::AsGiven:
        return target;
    case UrlForm::SchemeAdded:
        return kHttpsScheme + target;
    case UrlForm::LoginServer: {
        const QString server = tarn::appSetting(tarn::AppSetting::CloudLoginServer);
        if (server.isEmpty())
            return QString();
        return signedUrl(kHttpsScheme + server + kLoginPath, parts.timeText, parts.signature, kSignedSuffix);
    }
    }
    return QString();
}

} // namespace

// What a request needs once signing and encryption are done.
struct CHttpConnect::Prepared {
    QUrl url;
    QByteArray body;
};

CHttpConnect::CHttpConnect(CloudIdentity identity, PELL_QUENDO::MonotonicMillis clock)
    : m_encrypt(std::move(clock))
    , m_identity(std::move(identity))
    , m_loggedInUser([] { return Tarn_UserInfo{}; })
{
    m_encrypt.setParmeValue(m_identity.appId.c_str(), m_identity.appKey.c_str(), m_identity.appSecret.c_str(),
        m_identity.scrambleModulus);
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(std::chrono::milliseconds(kDefaultStallLimit));
    connect(&m_stallTimer, &QTimer::timeout, this, &CHttpConnect::onDownloadStalled);
    connect(this, &CHttpConnect::sigRedirectUrl, this, &CHttpConnect::onRedirectUrl);
}

CHttpConnect::~CHttpConnect()
{
    for (QNetworkReply* reply : {m_reply.data(), m_redirectReply.data()}) {
        if (reply != nullptr) {
            reply->disconnect(this);
            reply->abort();
            delete reply;
        }
    }
    m_sink.discard();
}

CHttpConnect* CHttpConnect::Instance()
{
    if (s_this == nullptr) {
        AccountVipInfo identity{};
        CDataCenter::Instance()->GetAccountVipInfo(reinterpret_cast<char*>(&identity));
        s_this = new CHttpConnect(cloudIdentityOf(identity));
        s_this->setLoggedInUserSource([] { return CDataCenter::Instance()->currentUser(); });
    }
    return s_this;
}

void CHttpConnect::UnInstance()
{
    delete s_this;
    s_this = nullptr;
}

void CHttpConnect::setLoggedInUserSource(LoggedInUserSource source) { m_loggedInUser = std::move(source); }

void CHttpConnect::setDownloadStallLimit(std::chrono::milliseconds limit) { m_stallTimer.setInterval(limit); }

QString CHttpConnect::GetByHttp(QString host, QString token, int timeoutMs)
{
    return request(RequestForm::GetByHttp, {.target = host, .callerHeader = token, .timeoutMs = timeoutMs});
}

QString CHttpConnect::GetByHttpV2(QString url, QString, int timeoutMs)
{
    return request(RequestForm::GetByHttpV2, {.target = url, .timeoutMs = timeoutMs});
}

QString CHttpConnect::PostByHttp(QString host, QString body, int timeoutMs)
{
    return request(RequestForm::PostByHttp, {.target = host, .body = body, .timeoutMs = timeoutMs});
}

QString CHttpConnect::PostByHttpV2(QString host, QString body, int timeoutMs)
{
    return request(RequestForm::PostByHttpV2, {.target = host, .body = body, .timeoutMs = timeoutMs});
}

QString CHttpConnect::PostByHttpV3(QString hostAndPath, QString body, int timeoutMs)
{
    return request(RequestForm::PostByHttpV3, {.target = hostAndPath, .body = body, .timeoutMs = timeoutMs});
}

QString CHttpConnect::PostByHttpV4(QString host, QString body, QString authorization, int timeoutMs)
{
    return request(RequestForm::PostByHttpV4,
        {.target = host, .body = body, .callerHeader = authorization, .timeoutMs = timeoutMs});
}

QString CHttpConnect::PostByHttpCaps(QString host, QString body, int timeoutMs)
{
    return request(RequestForm::PostByHttpCaps, {.target = host, .body = body, .timeoutMs = timeoutMs});
}

CHttpConnect::Prepared CHttpConnect::prepare(const RequestFormRow& row, const RequestArgs& args)
{
    SignedParts parts;
    if (row.url == UrlForm::Signed || row.url == UrlForm::SignedCaps || row.url == UrlForm::LoginServer) {
        std::string signature;
        char requestKey[PELL_QUENDO::kRequestKeyBufferBytes] = {};
        parts.timeText = QString::fromLatin1(m_encrypt.getEncryptStr(signature, requestKey));
        parts.signature = QString::fromStdString(signature);
        parts.requestKey = requestKey;
    }

    Prepared prepared;
    prepared.url = QUrl(requestUrl(row.url, args.target, parts));
    if (row.body == BodySource::Caller) {
        prepared.body = local8Bit(args.body);
    } else if (row.body == BodySource::Credentials) {
        prepared.body = "account="
            + QByteArray::fromStdString(m_encrypt.aesEncrypt(args.account.toStdString(), parts.requestKey))
            + "&pass="
            + QByteArray::fromStdString(m_encrypt.aesEncrypt(args.password.toStdString(), parts.requestKey));
    }
    return prepared;
}

QString CHttpConnect::request(RequestForm form, const RequestArgs& args)
{
    const RequestFormRow& row = requestFormRow(form);
    Prepared prepared;
    {
        std::lock_guard lock(cloudCryptoMutex());
        prepared = prepare(row, args);
    }
    if (!isFetchableUrl(prepared.url)) {
        qCDebug(lcNet) << row.name << "refused: no http or https URL";
        return QString();
    }

    HttpExchangeRequest outgoing;
    outgoing.url = prepared.url;
    outgoing.post = row.method == HttpMethod::Post;
    outgoing.contentType = row.contentType;
    outgoing.body = prepared.body;
    outgoing.timeout = std::chrono::milliseconds(std::max(0, args.timeoutMs));
    if (row.identityHeaders) {
        outgoing.headers.append({"uuid", QByteArray(m_identity.appId.c_str())});
        outgoing.headers.append({"appKey", QByteArray(m_identity.appKey.c_str())});
    }
    if (row.callerHeader != nullptr && !args.callerHeader.isEmpty())
        outgoing.headers.append({row.callerHeader, local8Bit(args.callerHeader)});

    const HttpExchangeResult reply = exchangeHttp(outgoing);
    QString text = decodeReplyText(reply.body, row.decoding);

    // Host, status and size only: URLs and bodies carry signatures and tokens.
    if (form == RequestForm::PostByHttpCaps && text.isEmpty())
        qCDebug(lcNet).nospace() << "PostByHttpCaps Error " << reply.networkError;
    if (form == RequestForm::GetByHttp || form == RequestForm::GetByHttpV2)
        qCDebug(lcNet).nospace() << "GetByHttp url " << prepared.url.host() << " request status "
                                 << reply.status << ", " << reply.body.size() << " bytes";
    return text;
}

QString CHttpConnect::decodeURI(QString text) { return decodeURIText(text); }
