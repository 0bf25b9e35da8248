#pragma once

#include <QUrl>

// Which URLs the cloud client fetches: http and https only, so that no
// "file:" or other scheme reaches the network layer, which would serve it.
bool isFetchableUrl(const QUrl& url);

// Whether a redirect target, already resolved against the URL first
// requested, may be followed: never to another scheme, never from https to http.
enum class RedirectVerdict { Follow, NotFetchable, Insecure };
RedirectVerdict judgeRedirect(const QUrl& first, const QUrl& resolvedTarget);
