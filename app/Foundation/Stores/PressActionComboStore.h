#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

// The key combinations of the two extra press modes of plain and translated dictation
// (push-to-talk and secretary), in "press-actions.json". A combination is {"keyCode", "modifiers"};
// a stored empty one ({"keyCode": 0, "modifiers": 0}) means the user removed it. A secretary mode
// shares the push-to-talk combination of its dictation until it is set itself.
class PressActionComboStore {
 public:
  using Object = nlohmann::json;
  using Combination = std::shared_ptr<const Object>;

  // Each member a combination object or none. Two records are equal when each member is the same
  // object: a record read again is a new one.
  struct Combos {
    Combination PushToTalk;
    Combination PushToTalkTranslated;
    Combination Secretary;
    Combination SecretaryTranslated;
    bool operator==(const Combos&) const = default;
  };

  PressActionComboStore();
  explicit PressActionComboStore(QString path);

  // The four combinations; none where nothing usable is stored. Never fails for file reasons.
  Combos Load() const;
  // Sets one press mode ("pushToTalk", "pushToTalkTranslated", "secretary", "secretaryTranslated");
  // none stores the empty combination. The sharing is settled first, so a secretary mode keeps what
  // it had before a push-to-talk change. File failures are ignored: a file that cannot be read is
  // left as it is, and so is the file when the write fails.
  void Save(const QString& member, const std::optional<Object>& combination) const;
  // Seeds the file once from the dictation settings' combinations; does nothing when the file
  // exists or both are none.
  void MigrateFrom(const std::optional<Object>& plain, const std::optional<Object>& translated) const;

  // Whether the file is there but cannot be read: no combination of it is known.
  bool Unreadable() const;
  // Where this store's reads set a damaged file aside (the new path, or why the move failed);
  // none while they found none.
  const std::optional<QString>& SetAsideBrokenFile() const { return setAside_; }

  // A key with at least one modifier: only such a combination is shared.
  static bool MayShare(const Object* combination);

 private:
  static std::int32_t Number(const Object* combination, const char* member);
  static std::optional<Object> One(const Object& stored, const char* member);
  static std::optional<Object> SharedWith(const std::optional<Object>& combination);
  static void Settle(Object& stored);
  static Object Empty();
  // The stored object: none for no file and for a damaged one, which is set aside; with no file,
  // what this store could not write, if anything.
  std::optional<Object> Read() const;
  // The same, but a file that is there and cannot be read fails with its StoreException.
  std::optional<Object> Stored() const;
  void Write(const std::function<void(Object&)>& change) const;

  QString path_;
  mutable std::optional<QString> setAside_;
  // The combinations of a write that failed: they still hold for this store's reads, or a data
  // folder that takes no file would leave the keys seeded at the start unregistered.
  mutable std::optional<Object> unsaved_;
};
