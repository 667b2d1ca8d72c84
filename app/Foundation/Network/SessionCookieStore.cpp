/*
 * Holds the account's session cookies in memory and mirrors them into a secret store as a JSON
 * array. The container is loaded at first use, written back by Save and swapped for an empty one
 * by Clear. Identity decides which container counts: Save and HasActiveSession ignore any but the
 * current one, so a request still holding a cleared container cannot restore it. Methods call each
 * other with lock_ held, so it must allow the same thread to take it again.
 */
#include "Foundation/Network/SessionCookieStore.h"

#include <QtCore/QDateTime>
#include <QtNetwork/QNetworkCookie>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "Foundation/Network/NetworkSettings.h"
#include "Foundation/JsonReader.h"

namespace {

// Expiry times are kept as 100-nanosecond ticks since 0001-01-01 00:00 UTC.
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kLastTick = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999

// One second after the Unix epoch gives 621355968000000000 + 1000 * 10000 = 621355968010000000.
std::int64_t TicksOf(const QDateTime& time) {
  return kTicksAtUnixEpoch + time.toUTC().toMSecsSinceEpoch() * kTicksPerMillisecond;
}

// The range check comes first, which also keeps the subtraction from overflowing. Division drops
// what is finer than a millisecond: 15000 ticks past the epoch become 1 ms.
std::optional<QDateTime> TimeOf(std::int64_t ticks) {
  if (ticks < 0 || ticks > kLastTick) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch((ticks - kTicksAtUnixEpoch) / kTicksPerMillisecond, Qt::UTC);
}

// Session cookies carry no date to compare. A date equal to `now` already counts as expired.
bool Expired(const QNetworkCookie& cookie, const QDateTime& now) {
  return !cookie.isSessionCookie() && cookie.expirationDate() <= now;
}

// One stored cookie, or none when the element cannot be read.
std::optional<QNetworkCookie> CookieFrom(const nlohmann::json& element) {
  if (!element.is_object()) return std::nullopt;
  const auto text = [&](const char* key) -> std::optional<QByteArray> {
    const auto found = element.find(key);
    if (found == element.end() || !found->is_string()) return std::nullopt;
    return QByteArray::fromStdString(found->get<std::string>());
  };
  const auto truth = [&](const char* key) -> std::optional<bool> {
    const auto found = element.find(key);
    if (found == element.end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
  };
  const auto name = text("name");
  const auto value = text("value");
  const auto secure = truth("secure");
  const auto httpOnly = truth("httpOnly");
  const auto path = element.find("path");
  const auto expires = element.find("expires");
  if (!name || name->isEmpty() || !value || !secure || !httpOnly) return std::nullopt;
  // The keys "path" and "expires" must be present even when null; an element without them is
  // rejected. A null "expires" leaves a session cookie.
  if (path == element.end() || !(path->is_null() || path->is_string())) return std::nullopt;
  if (expires == element.end() || !(expires->is_null() || expires->is_number_integer())) return std::nullopt;

  QNetworkCookie cookie(*name, *value);
  if (path->is_string()) cookie.setPath(QString::fromStdString(path->get<std::string>()));
  cookie.setSecure(*secure);
  cookie.setHttpOnly(*httpOnly);
  if (!expires->is_null()) {
    // Compared as unsigned first, so the signed read below never gets a number it cannot hold.
    if (expires->is_number_unsigned() && expires->get<std::uint64_t>() > static_cast<std::uint64_t>(kLastTick)) {
      return std::nullopt;
    }
    const auto time = TimeOf(expires->get<std::int64_t>());
    if (!time) return std::nullopt;
    cookie.setExpirationDate(*time);
  }
  return cookie;
}

std::unique_ptr<SessionCookieStore>& SharedCookieStore() {
  static std::unique_ptr<SessionCookieStore> shared;
  return shared;
}

}  // namespace

SessionCookieStore::SessionCookieStore(std::unique_ptr<SecretStore> secrets, QUrl apiBaseAddress)
    : secrets_(std::move(secrets)), apiBaseAddress_(std::move(apiBaseAddress)) {}

// Must run before the first get_Shared, which throws otherwise. Neither takes a lock, so it
// belongs ahead of any thread that uses the store.
void SessionCookieStore::MakeShared(std::unique_ptr<SecretStore> secrets) {
  if (SharedCookieStore()) throw std::logic_error("the shared session cookie store is made once");
  SharedCookieStore() = std::make_unique<SessionCookieStore>(std::move(secrets), QUrl(NetworkSettings::ApiBaseAddress()));
}

SessionCookieStore& SessionCookieStore::get_Shared() {
  if (!SharedCookieStore()) throw std::logic_error("the shared session cookie store is not made yet");
  return *SharedCookieStore();
}

std::shared_ptr<CookieContainer> SessionCookieStore::get_Cookies() {
  const std::lock_guard guard(lock_);
  // If Load throws, cookies_ stays empty and the next call tries again.
  if (!cookies_) cookies_ = Load();
  return cookies_;
}

std::shared_ptr<CookieContainer> SessionCookieStore::Load() {
  auto cookies = std::make_shared<CookieContainer>();
  const auto secret = secrets_->Read(SecretKey);
  // Set even when the content turns out unusable, so that a later Save with nothing to keep still
  // removes the entry.
  stored_ = secret.has_value();
  if (!secret) return cookies;
  const auto document = JsonReader::Parse(secret->toStdString());
  if (!document.is_array()) return cookies;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  for (const auto& element : document) {
    const auto cookie = CookieFrom(element);
    // An unreadable or expired element is skipped alone; the rest still load.
    if (!cookie || Expired(*cookie, now)) continue;
    // The stored form has no domain; setting the cookie from the address makes Qt fill in its
    // host.
    cookies->setCookiesFromUrl({*cookie}, apiBaseAddress_);
  }
  return cookies;
}

bool SessionCookieStore::HasActiveSession(const std::shared_ptr<CookieContainer>& cookies, const QUrl& address) {
  const std::lock_guard guard(lock_);
  if (!cookies || cookies != get_Cookies()) return false;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // The jar applies its domain, path and secure rules here, so a session cookie that would not be
  // sent to `address` does not count.
  for (const QNetworkCookie& cookie : cookies->cookiesForUrl(address)) {
    if (cookie.name() == SessionCookieName.toUtf8() && !cookie.value().isEmpty() && !Expired(cookie, now)) return true;
  }
  return false;
}

void SessionCookieStore::Save(const std::shared_ptr<CookieContainer>& cookies) {
  const std::lock_guard guard(lock_);
  if (!cookies || cookies != get_Cookies()) return;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QString host = apiBaseAddress_.host();
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // Walks the whole jar instead of asking by address, which would miss cookies limited to other
  // paths.
  for (const QNetworkCookie& cookie : cookies->Cookies()) {
    if (Expired(cookie, now)) continue;
    QString domain = cookie.domain();
    while (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
    // Since the domain is not stored and Load gives every cookie the API host, only cookies of
    // exactly that host are kept. Leading dots are ignored; a parent domain does not match.
    if (domain.compare(host, Qt::CaseInsensitive) != 0) continue;
    list.push_back({{"name", cookie.name().toStdString()},
                    {"value", cookie.value().toStdString()},
                    {"path", cookie.path().toStdString()},
                    {"secure", cookie.isSecure()},
                    {"httpOnly", cookie.isHttpOnly()},
                    {"expires", cookie.isSessionCookie() ? nlohmann::ordered_json() : nlohmann::ordered_json(TicksOf(cookie.expirationDate()))}});
  }
  // stored_ changes only after the secret store call returns, and it spares a Remove on each save
  // while there is nothing to delete.
  if (!list.empty()) {
    secrets_->Write(QByteArray::fromStdString(list.dump()), SecretKey);
    stored_ = true;
  } else if (stored_) {
    secrets_->Remove(SecretKey);
    stored_ = false;
  }
}

void SessionCookieStore::Clear(const std::shared_ptr<CookieContainer>& cookies) {
  const std::lock_guard guard(lock_);
  // Null clears whatever is current; a given container clears only if it is the current one. The
  // comparison uses cookies_ directly, so nothing is loaded just to be thrown away.
  if (cookies && cookies != cookies_) return;
  cookies_ = std::make_shared<CookieContainer>();
  // Done whatever stored_ says, because before the first Load it does not yet tell whether a
  // secret exists. Memory is already emptied if this throws.
  secrets_->Remove(SecretKey);
  stored_ = false;
}
