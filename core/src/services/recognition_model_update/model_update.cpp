/*
 * Decides what to do with an offered model revision and updates the record of the user's replies.
 * A record counts only while its revision equals the offered one, so a new offer starts with no
 * declines and no acceptance.
 */
#include "services/recognition_model_update/model_update.h"

#include <algorithm>

namespace pelko::recognition_model_update {
namespace {

bool matches(const std::optional<ModelUpdateRecord>& record, const std::string& offered) {
  return record && record->revision == offered;
}

bool ask_after_declines(const ModelUpdateRecord& record, double now) {
  switch (record.declines) {
    case 0: return true;
    // A decline dated after now, as when the clock was set back, asks at once instead of waiting
    // for the clock to catch up. Otherwise a decline at 1000 asks again from 605800.
    case 1: return record.last_declined_at > now || now - record.last_declined_at >= ask_again_after_seconds;
    default: return false;
  }
}

}  // namespace

Decision decide(const std::string& installed_revision, const std::string& offered_revision,
                const std::optional<ModelUpdateRecord>& record, double now) {
  // With nothing installed there is nothing to replace, so the offer is used without asking.
  if (installed_revision.empty() || installed_revision == offered_revision) return {true, false, false};
  if (!matches(record, offered_revision)) return {false, true, true};
  if (record->accepted) return {true, false, true};
  return {false, ask_after_declines(*record, now), true};
}

ModelUpdateRecord answer(const std::string& offered_revision, Answer given,
                         const std::optional<ModelUpdateRecord>& record, double now) {
  ModelUpdateRecord next = matches(record, offered_revision) ? *record : ModelUpdateRecord{offered_revision};
  if (given == Answer::update) {
    next.accepted = true;
  } else {
    next.declines = std::min(next.declines + 1, 2u);
    // A negative time is stored as 0, since read_record would ignore it.
    next.last_declined_at = std::max(now, 0.0);
    next.accepted = false;
  }
  return next;
}

}  // namespace pelko::recognition_model_update
