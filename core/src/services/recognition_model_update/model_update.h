#pragma once

#include <optional>
#include <string>

namespace pelko::recognition_model_update {

// The stored record of the user's answers to one offered revision.
struct ModelUpdateRecord {
  std::string revision;
  unsigned declines = 0;  // 0 to 2
  double last_declined_at = 0;
  bool accepted = false;
};

struct Decision {
  bool use_offered = false;
  bool ask = false;
  bool update_available = false;
};

enum class Answer { update, later };

// A week: a second "later" is asked only this long after the first.
inline constexpr double ask_again_after_seconds = 604800;

Decision decide(const std::string& installed_revision, const std::string& offered_revision,
                const std::optional<ModelUpdateRecord>& record, double now);
ModelUpdateRecord answer(const std::string& offered_revision, Answer given,
                         const std::optional<ModelUpdateRecord>& record, double now);

}  // namespace pelko::recognition_model_update
