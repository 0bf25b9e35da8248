// The token requests and the caller's AES text of the cloud client.
#include "cloud/CryptoLock.h"
#include "cloud/HttpConnect.h"

#include <mutex>

QString CHttpConnect::GetTokenByPost(QString host, QString, int timeoutMs)
{
    const Tarn_UserInfo user = m_loggedInUser();
    const auto field = [](const char(&text)[sizeof Tarn_UserInfo::Name]) {
        return QByteArray(text, static_cast<int>(qstrnlen(text, sizeof text)));
    };
    return request(RequestForm::TokenByPost,
        {.target = host,
            .account = field(user.Name),
            .password = field(user.Password),
            .timeoutMs = timeoutMs});
}

QString CHttpConnect::GetTokenByUserInfo(QString account, QString password, int timeoutMs)
{
    return request(RequestForm::TokenByUserInfo,
        {.account = local8Bit(account), .password = local8Bit(password), .timeoutMs = timeoutMs});
}

QString CHttpConnect::GetAesEncCode(QString text, QString key)
{
    std::lock_guard lock(cloudCryptoMutex());
    return QString::fromStdString(
        m_encrypt.aesEncryptBase64(local8Bit(text).toStdString(), key.toUtf8().toStdString()));
}
