#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

#include "Foundation/CoreBridge/BugHunt.h"

// The last bug-hunt figures for the tray menu between runs, in "hunt-state.json". A damaged or
// unreadable file counts as none, and a failed write keeps only the figures in memory. UI thread.
class HuntStateStore {
 public:
  struct Saved {
    QString Promo = QStringLiteral("unknown");
    std::int64_t Points = 0;
    std::int64_t Threshold = 100;
    std::int64_t Unread = 0;
    std::optional<std::int64_t> FetchedAtSeconds;
    bool operator==(const Saved&) const = default;
  };

  HuntStateStore();
  explicit HuntStateStore(QString path);

  // Keeps a fresh profile's figures, fetched at `nowSeconds` (none when negative).
  void Remember(const CoreBridge::HuntMe& me, std::int64_t nowSeconds);
  std::optional<std::int64_t> LastFetchSeconds();
  // Forgets the points, the unread count and the fetch time; writes only when that changes anything.
  void ClearPersonal();
  // The campaign and its goal always; points and unread only for a signed-in user who allowed reports.
  std::optional<CoreBridge::HuntMenuState> MenuState(bool signedIn, bool reportConsent);

 private:
  const std::optional<Saved>& Current();
  void Write(const Saved& saved);

  QString path_;
  bool written_ = false;
  std::optional<Saved> current_;
};
