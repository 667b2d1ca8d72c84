#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <mutex>

#include "Foundation/Network/CookieContainer.h"
#include "Foundation/SecretStore.h"

// The account's session cookies for the whole process, kept protected for the current user in
// the secret "account-session-cookies". Only cookies of the account service's host are kept.
class SessionCookieStore {
 public:
  static inline const QString SecretKey = QStringLiteral("account-session-cookies");
  static inline const QString SessionCookieName = QStringLiteral("__Ijppko-rwbeyzuv.wxkqrcc_eltqy");

  // `apiBaseAddress` is the service every stored cookie belongs to.
  SessionCookieStore(std::unique_ptr<SecretStore> secrets, QUrl apiBaseAddress);
  SessionCookieStore(const SessionCookieStore&) = delete;
  SessionCookieStore& operator=(const SessionCookieStore&) = delete;

  // Makes the process-wide store over the user's secrets, once, when the process starts (the
  // platform layer keeps the secrets); a second call throws std::logic_error.
  static void MakeShared(std::unique_ptr<SecretStore> secrets);
  // The process-wide store; std::logic_error before `MakeShared`.
  static SessionCookieStore& get_Shared();

  // The store's container, loaded from the secret on first use. A secret that exists but cannot
  // be read fails the call; one that is not a JSON array gives an empty session.
  std::shared_ptr<CookieContainer> get_Cookies();
  // Whether `cookies` is the store's own container and holds an unexpired, non-empty session
  // cookie for `address`.
  bool HasActiveSession(const std::shared_ptr<CookieContainer>& cookies, const QUrl& address);
  // Writes the service host's live cookies of the store's own container into the secret, or
  // removes the secret when none is left. Another container is not saved.
  void Save(const std::shared_ptr<CookieContainer>& cookies);
  // Forgets the session (a new empty container, the secret removed), unless `cookies` is another
  // container than the store's own.
  void Clear(const std::shared_ptr<CookieContainer>& cookies = nullptr);

  // Guards the container and the secret; re-entrant, and taken after the report-consent lock when
  // both are held.
  std::recursive_mutex& Lock() { return lock_; }

 private:
  std::shared_ptr<CookieContainer> Load();

  std::unique_ptr<SecretStore> secrets_;
  QUrl apiBaseAddress_;
  std::recursive_mutex lock_;
  std::shared_ptr<CookieContainer> cookies_;
  bool stored_ = false;
};
