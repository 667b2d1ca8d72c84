/*
 * Holds four key combinations in one JSON object and works out which of them apply. Reads go
 * through Stored, which sets a damaged file aside and, with no file, answers what an earlier write
 * could not save. Changes go through Write, which edits the whole object and writes it back.
 * Settle turns sharing that was only implied into stored combinations, so it runs before a change
 * and after the seeding. Const methods still change state here: the set-aside note and the unsaved
 * object are mutable.
 */
#include "Foundation/Stores/PressActionComboStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

// Each secretary mode and the push-to-talk combination it shares by default.
constexpr struct {
  const char* target;
  const char* source;
} sharing[] = {{"secretary", "pushToTalk"}, {"secretaryTranslated", "pushToTalkTranslated"}};

// Whether a stored object holds any mode's combination; the program never writes one without.
bool HoldsACombination(const PressActionComboStore::Object& stored) {
  for (const char* member : {"pushToTalk", "pushToTalkTranslated", "secretary", "secretaryTranslated"}) {
    const auto found = stored.find(member);
    if (found != stored.end() && found->is_object()) return true;
  }
  return false;
}

PressActionComboStore::Combination Held(const std::optional<PressActionComboStore::Object>& combination) {
  return combination ? std::make_shared<const PressActionComboStore::Object>(*combination) : nullptr;
}

}  // namespace

PressActionComboStore::PressActionComboStore()
    : PressActionComboStore(AppFolders::InRoot(QStringLiteral("press-actions.json"))) {}

PressActionComboStore::PressActionComboStore(QString path) : path_(std::move(path)) {}

PressActionComboStore::Combos PressActionComboStore::Load() const {
  const Object stored = Read().value_or(Object::object());
  const auto secretary = [&stored](const char* target, const std::optional<Object>& pushToTalk) {
    const auto found = stored.find(target);
    // A stored object wins even when it is the empty one: One then gives none, so a removed
    // secretary combination is not replaced by the shared one. Only a missing or non-object member
    // falls back to push-to-talk.
    return found != stored.end() && found->is_object() ? One(stored, target) : SharedWith(pushToTalk);
  };
  const auto pushToTalk = One(stored, "pushToTalk");
  const auto pushToTalkTranslated = One(stored, "pushToTalkTranslated");
  return Combos{Held(pushToTalk), Held(pushToTalkTranslated), Held(secretary("secretary", pushToTalk)),
                Held(secretary("secretaryTranslated", pushToTalkTranslated))};
}

void PressActionComboStore::Save(const QString& member, const std::optional<Object>& combination) const {
  Write([&](Object& stored) {
    // With push-to-talk {"keyCode": 70, "modifiers": 2} and no secretary member, this first stores
    // the same pair as secretary; the new push-to-talk set below then leaves secretary alone.
    Settle(stored);
    stored[member.toStdString()] = combination.value_or(Empty());
  });
}

// An object kept from a failed write also stops the seeding, since Read answers it when there is
// no file.
void PressActionComboStore::MigrateFrom(const std::optional<Object>& plain, const std::optional<Object>& translated) const {
  // A damaged file is set aside by the read, so that the seeding replaces it.
  if (Read() || StoreFile::Exists(path_) || (!plain && !translated)) return;
  Write([&](Object& stored) {
    if (plain) stored["pushToTalk"] = *plain;
    if (translated) stored["pushToTalkTranslated"] = *translated;
    // Settling last lets the secretary modes take up the combinations just seeded.
    Settle(stored);
  });
}

bool PressActionComboStore::MayShare(const Object* combination) {
  return Number(combination, "keyCode") != 0 && Number(combination, "modifiers") != 0;
}

std::int32_t PressActionComboStore::Number(const Object* combination, const char* member) {
  return combination == nullptr ? 0 : StoreFile::ReadTolerantly<std::int32_t>(*combination, member).value_or(0);
}

std::optional<PressActionComboStore::Object> PressActionComboStore::One(const Object& stored, const char* member) {
  const auto found = stored.find(member);
  if (found == stored.end() || !found->is_object()) return std::nullopt;
  // Only two zeros mean "removed": {"keyCode": 70, "modifiers": 0} is still returned, although
  // MayShare refuses it.
  if (Number(&*found, "keyCode") == 0 && Number(&*found, "modifiers") == 0) return std::nullopt;
  return *found;
}

std::optional<PressActionComboStore::Object> PressActionComboStore::SharedWith(const std::optional<Object>& combination) {
  return combination && MayShare(&*combination) ? combination : std::nullopt;
}

void PressActionComboStore::Settle(Object& stored) {
  for (const auto& pair : sharing) {
    const auto target = stored.find(pair.target);
    if (target != stored.end() && target->is_object()) continue;
    const auto source = One(stored, pair.source);
    // The target stays absent here, so a push-to-talk combination set later can still be shared.
    if (!source) continue;
    // A source that may not be shared, such as {"keyCode": 70, "modifiers": 0}, stores the empty
    // combination. Otherwise a later push-to-talk with a modifier would give the secretary mode a
    // key it did not have before.
    stored[pair.target] = SharedWith(source).value_or(Empty());
  }
}

PressActionComboStore::Object PressActionComboStore::Empty() { return Object{{"keyCode", 0}, {"modifiers", 0}}; }

// Turns "cannot be read" into none, which suits Load; Write calls Stored directly because it must
// tell the two apart.
std::optional<PressActionComboStore::Object> PressActionComboStore::Read() const {
  try {
    return Stored();
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

bool PressActionComboStore::Unreadable() const {
  try {
    Stored();
    return false;
  } catch (const StoreException&) {
    return true;
  }
}

std::optional<PressActionComboStore::Object> PressActionComboStore::Stored() const {
  try {
    if (!StoreFile::Exists(path_)) return unsaved_;
    Object stored = StoreFile::ReadJson(path_);
    if (stored.is_object() && HoldsACombination(stored)) return stored;
    // Another kind of root, or an object without one mode's combination, holds no key at all:
    // damaged like a file that does not parse, so the dictation keys are seeded again.
    setAside_ = StoreFile::SetAsideBroken(
        path_, stored.is_object() ? QStringLiteral("ни одного сочетания клавиш") : QStringLiteral("не объект JSON"));
  } catch (const StoreException& failure) {
    // Damage counts as nothing stored; other failures go on to the caller, so that Write can stop
    // before it replaces the file.
    if (failure.Kind() != StoreFailure::Damaged) throw;
    setAside_ = failure.SetAsideAs();
  }
  return std::nullopt;
}

void PressActionComboStore::Write(const std::function<void(Object&)>& change) const {
  Object stored;
  try {
    // A file that is there but cannot be read stays as it is: written over, it would lose the
    // other modes' combinations.
    stored = Stored().value_or(Object::object());
  } catch (const StoreException&) {
    return;
  }
  change(stored);
  try {
    StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"), QString::fromStdString(stored.dump()));
    // The disk now holds everything; a leftover object would bring old combinations back if the
    // file were deleted later.
    unsaved_.reset();
  } catch (const StoreException&) {
    // Kept whole, so that the next change, if there is still no file, builds on it and not on an
    // empty object.
    unsaved_ = std::move(stored);
  }
}
