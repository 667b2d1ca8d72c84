/*
 * Gives the sliding window's operations C entry points that exchange JSON. The confirm and roll
 * answers copy the request keys into a plain struct, call the function of that name and lay out
 * its result under camelCase keys, while the stable-rounds entry reads no request and answers a
 * constant.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/sliding_window/confirm.h"
#include "dictation/sliding_window/roll.h"

namespace pelko::sliding_window {
namespace {

using json::Keys;
using json::Value;

// Reports the same constant that confirm_answer falls back on, so a caller need not keep its own
// copy.
Value stable_rounds_answer() { return {{"stableRounds", default_stable_rounds}}; }

Value confirm_answer(const Keys& keys) {
  ConfirmRequest request;
  request.parses = keys.required<json::TextList>("parses");
  request.confirmed = keys.optional<json::Text>("confirmed", "");
  request.stable_rounds = keys.optional<json::Unsigned>("stableRounds", default_stable_rounds);
  request.align_confirmed_head = keys.optional<json::Truth>("alignConfirmedHead", false);
  request.frozen = keys.optional<json::Text>("frozen", "");

  const Confirmation confirmation = confirm(std::move(request));
  return {
      {"confirmed", confirmation.confirmed},
      {"confirmedWords", confirmation.confirmed_words},
      {"volatile", confirmation.volatile_text},
      {"parses", confirmation.parses},
      {"prependedWords", confirmation.prepended_words},
      {"removedWords", confirmation.removed_words},
  };
}

Value roll_answer(const Keys& keys) {
  RollRequest request;
  request.window_samples = keys.required<json::Unsigned>("windowSamples");
  request.limit_samples = keys.required<json::Unsigned>("limitSamples");
  request.confirmed_words = keys.required<json::Unsigned>("confirmedWords");
  // A missing count is taken as 0, and together with confirmedWords 0 that lets roll cut at a
  // silence without freezing a word.
  request.volatile_words = keys.optional<json::Unsigned>("volatileWords", 0);
  // An absent list becomes empty, which has a meaning in roll once words are confirmed: without
  // word starts the positions are estimated, and without silences the estimate itself is the cut.
  request.silences = keys.optional_null_refused<json::UnsignedList>("silences", {});
  request.word_starts = keys.optional_null_refused<json::UnsignedList>("wordStarts", {});
  request.parses = keys.optional_null_refused<json::TextList>("parses", {});

  const Roll decision = roll(request);
  // The cut and the freeze count are 0 unless the reason is rolls; the parses are filled in either
  // way.
  return {
      {"cutSamples", decision.cut_samples},
      {"freezeWords", decision.freeze_words},
      {"reason", json::name_of(roll_reason_names, decision.reason)},
      {"rolls", decision.reason == RollReason::rolls},
      {"parses", decision.parses},
  };
}

}  // namespace
}  // namespace pelko::sliding_window

extern "C" {

char* pelko_sliding_window_stable_rounds(const char*) {
  return pelko::json::answer_constant(pelko::sliding_window::stable_rounds_answer);
}

char* pelko_sliding_window_confirm(const char* request) {
  return pelko::json::answer_keys(request, pelko::sliding_window::confirm_answer);
}

char* pelko_sliding_window_roll(const char* request) {
  return pelko::json::answer_keys(request, pelko::sliding_window::roll_answer);
}

}
