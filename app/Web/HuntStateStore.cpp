/*
 * Holds the last known hunt figures in memory and mirrors them to a JSON file. Remember and
 * ClearPersonal change them through Write; MenuState and LastFetchSeconds read them through
 * Current. Until the first Write, each read goes back to the file; after it, memory is the only
 * source.
 */
#include "Web/HuntStateStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

using nlohmann::json;

std::optional<HuntStateStore::Saved> Read(const QString& path) {
  try {
    if (!StoreFile::Exists(path)) return std::nullopt;
    const json stored = StoreFile::ReadObject(path);
    HuntStateStore::Saved saved;
    // Each field is read on its own, so one unusable value falls back to its default without
    // losing the others.
    saved.Promo = StoreFile::ReadTolerantly<QString>(stored, "promo").value_or(QStringLiteral("unknown"));
    saved.Points = StoreFile::ReadTolerantly<std::int64_t>(stored, "points").value_or(0);
    const std::int64_t threshold = StoreFile::ReadTolerantly<std::int64_t>(stored, "threshold").value_or(0);
    // The goal must be positive: a stored 0 or -5 becomes 100, while 250 stays.
    saved.Threshold = threshold > 0 ? threshold : 100;
    saved.Unread = std::max<std::int64_t>(0, StoreFile::ReadTolerantly<std::int64_t>(stored, "unread").value_or(0));
    const std::optional<std::int64_t> fetched = StoreFile::ReadTolerantly<std::int64_t>(stored, "fetchedAtSeconds");
    // A negative time is dropped, matching Remember, which stores none for a negative clock.
    if (fetched && *fetched >= 0) saved.FetchedAtSeconds = fetched;
    return saved;
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

}  // namespace

HuntStateStore::HuntStateStore() : HuntStateStore(AppFolders::InRoot(QStringLiteral("hunt-state.json"))) {}

HuntStateStore::HuntStateStore(QString path) : path_(std::move(path)) {}

const std::optional<HuntStateStore::Saved>& HuntStateStore::Current() {
  // Until the store has written in this run the file is the truth: another run may change it.
  if (!written_) current_ = Read(path_);
  return current_;
}

void HuntStateStore::Write(const Saved& saved) {
  // Memory is updated before the file is tried, so a failed write still leaves the new figures in
  // use.
  current_ = saved;
  written_ = true;
  nlohmann::ordered_json stored;
  stored["promo"] = saved.Promo.toStdString();
  stored["points"] = saved.Points;
  stored["threshold"] = saved.Threshold;
  stored["unread"] = saved.Unread;
  stored["fetchedAtSeconds"] = saved.FetchedAtSeconds ? json(*saved.FetchedAtSeconds) : json(nullptr);
  try {
    StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"), QString::fromStdString(stored.dump()));
  } catch (const StoreException&) {
    // The figures stay in memory; the menu is only without them after a restart.
  }
}

void HuntStateStore::Remember(const CoreBridge::HuntMe& me, std::int64_t nowSeconds) {
  Write({me.Promo, me.Points, me.Threshold, me.Unread,
         nowSeconds >= 0 ? std::optional<std::int64_t>(nowSeconds) : std::nullopt});
}

std::optional<std::int64_t> HuntStateStore::LastFetchSeconds() {
  const std::optional<Saved>& saved = Current();
  return saved ? saved->FetchedAtSeconds : std::nullopt;
}

void HuntStateStore::ClearPersonal() {
  const std::optional<Saved>& saved = Current();
  if (!saved) return;
  // A separate copy, because `saved` refers to current_, which Write overwrites. The campaign and
  // the goal are kept.
  const Saved cleared{saved->Promo, 0, saved->Threshold, 0, std::nullopt};
  // Skipping an unchanged write also leaves written_ as it was, so a store that has not written
  // yet keeps following the file.
  if (cleared != *saved) Write(cleared);
}

std::optional<CoreBridge::HuntMenuState> HuntStateStore::MenuState(bool signedIn, bool reportConsent) {
  const std::optional<Saved>& saved = Current();
  if (!saved) return std::nullopt;
  // Both conditions are needed: 40 points of 100 show as 0 of 100 after signing out.
  const bool personal = signedIn && reportConsent;
  return CoreBridge::HuntMenuState{personal ? saved->Points : 0, saved->Threshold, personal ? saved->Unread : 0,
                                   personal, saved->Promo};
}
