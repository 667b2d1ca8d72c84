#pragma once

#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>

#include <mutex>

// A cookie jar that several clients on several threads may share: every read and change of its
// cookies holds its lock.
class CookieContainer : public QNetworkCookieJar {
 public:
  QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
  bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;
  bool insertCookie(const QNetworkCookie& cookie) override;
  bool updateCookie(const QNetworkCookie& cookie) override;
  bool deleteCookie(const QNetworkCookie& cookie) override;

  // Every cookie held, expired ones included.
  QList<QNetworkCookie> Cookies() const;

 private:
  mutable std::recursive_mutex lock_;
};
