/*
 * Decides which language a phrase is in when several recognition streams, one per language, report
 * on the same speech. Results feed the streaks, the leader and the finals in the caller's state,
 * and the leader's results are passed on as interim decisions meanwhile. Once there are as many
 * finals as streams, or when the caller asks for it, one final wins, the phrase is cleared and the
 * streams without a final become stragglers. The state is changed in place, so the next call has
 * to get the same state.
 */
#include "translation/phrase_language/arbitration.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "json/keys.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "translation/languages/language_codes.h"

namespace pelko::phrase_language {
namespace {

using json::Value;

// Steps through the text by code point, as next_code_point moves the offset on. A text of
// punctuation alone, such as "...", gives false.
bool has_alphanumeric(const std::string& text) {
  for (std::size_t offset = 0; offset < text.size();) {
    if (text::is_alphanumeric(text::next_code_point(text, offset))) return true;
  }
  return false;
}

// The pointer leads into the vector, so it holds only until finals next grows or is cleared.
PhraseFinal* find_final(std::vector<PhraseFinal>& finals, const std::string& language) {
  const auto found = std::find_if(finals.begin(), finals.end(), [&](const PhraseFinal& f) { return f.language == language; });
  return found == finals.end() ? nullptr : &*found;
}

// Clears what belongs to one phrase; the streams, the stragglers and the last decided language
// outlive it.
void reset_phrase(PhraseArbitrationState& state) {
  state.leader.reset();
  state.streaks = Value::object();
  state.finals.clear();
}

// The language's count of results with a letter or digit, grown by this one; a count that is not
// an integer starts again.
std::int64_t grown_streak(PhraseArbitrationState& state, const std::string& language) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  std::int64_t streak = 1;
  if (const auto found = state.streaks.find(language); found != state.streaks.end()) {
    // The count stays at the largest value once there, since adding one more would overflow a
    // signed integer.
    if (const auto previous = json::Signed{}.read(*found)) streak = *previous == largest ? largest : *previous + 1;
  }
  state.streaks[language] = streak;
  return streak;
}

// The first language of the canonical order among the candidates' languages.
const PhraseFinal* first_canonical(const std::vector<const PhraseFinal*>& candidates) {
  // The outer loop runs over the canonical order, so the candidates' own order has no effect. A
  // language missing from that order is not picked, which can leave the result null even with
  // candidates.
  for (const std::string_view code : languages::canonical_order) {
    for (const PhraseFinal* candidate : candidates) {
      if (candidate->language == code) return candidate;
    }
  }
  return nullptr;
}

const PhraseFinal* of_language(const std::vector<const PhraseFinal*>& candidates, const std::optional<std::string>& language) {
  if (!language) return nullptr;
  for (const PhraseFinal* candidate : candidates) {
    if (candidate->language == *language) return candidate;
  }
  return nullptr;
}

// With confidences, the most confident finals compete, and the leader keeps the phrase when it is
// among them or trails them by less than 0.05; without, the leader, then the last decided
// language, then the canonical order decide.
const PhraseFinal* winner_of(const PhraseArbitrationState& state) {
  std::vector<const PhraseFinal*> confident, all;
  for (const PhraseFinal& final : state.finals) {
    all.push_back(&final);
    if (final.confidence) confident.push_back(&final);
  }
  if (!confident.empty()) {
    // Finals without a confidence are out of the contest as soon as one final has it. A leader at
    // 0.87 against a top of 0.90 trails by 0.03 and keeps the phrase; at 0.80 it trails by 0.10
    // and loses it.
    double top = *confident.front()->confidence;
    for (const PhraseFinal* final : confident) top = std::max(top, *final->confidence);
    std::vector<const PhraseFinal*> top_finals;
    for (const PhraseFinal* final : confident) {
      if (*final->confidence == top) top_finals.push_back(final);
    }
    if (const PhraseFinal* leader = of_language(top_finals, state.leader)) return leader;
    if (const PhraseFinal* leader = of_language(confident, state.leader); leader && top - *leader->confidence < 0.05) {
      return leader;
    }
    return first_canonical(top_finals);
  }
  if (const PhraseFinal* leader = of_language(all, state.leader)) return leader;
  if (const PhraseFinal* last = of_language(all, state.last_decided_language)) return last;
  return first_canonical(all);
}

}  // namespace

std::optional<PhraseDecision> arbitrate_phrase_language(PhraseArbitrationState& state) {
  if (state.finals.empty()) {
    // Without finals the phrase is dropped and the old stragglers are forgotten too, so their next
    // finals count for the new phrase.
    reset_phrase(state);
    state.stragglers.clear();
    return std::nullopt;
  }
  const PhraseFinal* winner = winner_of(state);
  if (winner == nullptr) {
    reset_phrase(state);
    return std::nullopt;
  }
  // The decision copies the winner's strings, because winner points into the finals that
  // reset_phrase clears. The views in the finished set point there as well, so the stragglers are
  // gathered before the reset.
  PhraseDecision decision{true, winner->language, winner->text};
  std::unordered_set<std::string_view> finished;
  for (const PhraseFinal& final : state.finals) finished.insert(final.language);
  std::vector<std::string> stragglers;
  for (const auto& stream : state.streams) {
    if (!finished.contains(stream)) stragglers.push_back(stream);
  }
  state.last_decided_language = decision.language;
  reset_phrase(state);
  state.stragglers = std::move(stragglers);
  return decision;
}

PhraseResult apply_phrase_result(PhraseArbitrationState& state, const std::string& language, const std::string& given,
                                 bool is_final, std::optional<double> confidence) {
  const std::string text(text::trim(given, text::is_white_space));
  if (text.empty()) return {};
  // A straggler's late final belongs to a phrase already decided.
  if (const auto straggler = std::find(state.stragglers.begin(), state.stragglers.end(), language);
      straggler != state.stragglers.end()) {
    // The mark goes with the stream's first non-empty result: a final is swallowed, while an
    // interim result falls through and counts for the current phrase.
    state.stragglers.erase(straggler);
    if (is_final) return {};
  }
  if (!has_alphanumeric(text)) return {};
  const std::int64_t streak = grown_streak(state, language);
  PhraseResult result;
  if (is_final) {
    if (PhraseFinal* existing = find_final(state.finals, language)) {
      // A second final of a language replaces the first, which keeps finals at one per language.
      // The finalize window is asked for only when the language had no final yet.
      existing->text = text;
      existing->confidence = confidence;
    } else {
      state.finals.push_back({language, text, confidence});
      result.should_start_finalize_window = true;
    }
  }
  if (!state.leader) {
    // One interim result is not enough to lead; a final, or a second result with a letter or
    // digit, is. Returning an empty result loses nothing, as only a final asks for the window.
    if (streak <= 1 && !is_final) return {};
    state.leader = language;
  }
  const bool all_finished = state.finals.size() == state.streams.size();
  if (state.leader == language) {
    // A final from the leader stays an interim decision while other streams are still awaited.
    // When it completes the finals, arbitration decides, and may pick another language than the
    // leader's.
    result.decision = is_final && all_finished ? arbitrate_phrase_language(state)
                                               : std::optional<PhraseDecision>(PhraseDecision{false, language, text});
  } else if (all_finished) {
    // A stream that does not lead brings a decision only when every awaited final is in.
    result.decision = arbitrate_phrase_language(state);
  }
  return result;
}

// When the removed stream led, the streaks go with it, so the next leader needs a final or two
// fresh results. Otherwise only the list of streams changes.
void remove_stream(PhraseArbitrationState& state, const std::string& language) {
  std::erase(state.streams, language);
  if (state.leader == language) {
    state.leader.reset();
    state.streaks = Value::object();
  }
}

}  // namespace pelko::phrase_language
