#include "cloud/UrlPolicy.h"

namespace {
const QString kHttp = QStringLiteral("http");
const QString kHttps = QStringLiteral("https");
} // namespace

bool isFetchableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == kHttp || scheme == kHttps);
}

RedirectVerdict judgeRedirect(const QUrl& first, const QUrl& resolvedTarget)
{
    if (!isFetchableUrl(resolvedTarget))
        return RedirectVerdict::NotFetchable;
    if (first.scheme().toLower() == kHttps && resolvedTarget.scheme().toLower() != kHttps)
        return RedirectVerdict::Insecure;
    return RedirectVerdict::Follow;
}
