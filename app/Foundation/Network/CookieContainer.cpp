/*
 * Wraps the cookie operations of Qt's jar in one lock, so clients on different threads can share a
 * jar. The lock has to be recursive: the base setCookiesFromUrl calls the virtual insertCookie,
 * which lands back here on the thread that already holds it.
 */
#include "Foundation/Network/CookieContainer.h"

QList<QNetworkCookie> CookieContainer::cookiesForUrl(const QUrl& url) const {
  const std::lock_guard guard(lock_);
  return QNetworkCookieJar::cookiesForUrl(url);
}

bool CookieContainer::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) {
  const std::lock_guard guard(lock_);
  return QNetworkCookieJar::setCookiesFromUrl(cookies, url);
}

bool CookieContainer::insertCookie(const QNetworkCookie& cookie) {
  const std::lock_guard guard(lock_);
  return QNetworkCookieJar::insertCookie(cookie);
}

bool CookieContainer::updateCookie(const QNetworkCookie& cookie) {
  const std::lock_guard guard(lock_);
  return QNetworkCookieJar::updateCookie(cookie);
}

bool CookieContainer::deleteCookie(const QNetworkCookie& cookie) {
  const std::lock_guard guard(lock_);
  return QNetworkCookieJar::deleteCookie(cookie);
}

// The list is a copy, so the caller can walk it without the lock.
QList<QNetworkCookie> CookieContainer::Cookies() const {
  const std::lock_guard guard(lock_);
  return allCookies();
}
