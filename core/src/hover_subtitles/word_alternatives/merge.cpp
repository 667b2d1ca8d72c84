/*
 * Turns the candidate translations of a word into a short ranked list of rows. Candidates are
 * filtered and those with equal comparison forms merged, then the entries are sorted and
 * near-duplicates folded into the best of their group, and the result is sorted again and cut.
 * Both sorts use ranks_before, and both merging steps pool sources and keep the higher score.
 */
#include "hover_subtitles/word_alternatives/merge.h"

#include <algorithm>
#include <optional>

#include "hover_subtitles/word_alternatives/forms.h"
#include "json/keys.h"
#include "text/code_points.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::word_alternatives {
namespace {

// A candidate more than this far below the best engine score is too weak to show.
constexpr double score_gap = 2.3;
constexpr std::size_t maximum_rows = 8;

// One translation on its way to a row. `text` is the spelling met first and the one shown, `key`
// is its comparison form, and `order` is its place of arrival, with 0 for the request's own first
// translation.
struct Merged {
  std::string text;
  std::string key;
  bool marian = false;
  bool apple = false;
  std::optional<double> score;
  bool is_copy;
  bool is_first;
  std::size_t order;

  std::size_t source_count() const { return (marian ? 1 : 0) + (apple ? 1 : 0); }
  void add_source(CandidateSource source) { (source == CandidateSource::marian ? marian : apple) = true; }
  // The higher score wins, and an empty one does not clear a score already held.
  void take_score(std::optional<double> other) {
    if (other && (!score || *other > *score)) score = other;
  }
};

// Copies go last and the request's first translation leads; then more sources, having a score, and
// a higher score decide. `order` differs between entries, so no tie is left and std::sort gives
// the same result for the same input.
bool ranks_before(const Merged& a, const Merged& b) {
  if (a.is_copy != b.is_copy) return !a.is_copy;
  if (a.is_first != b.is_first) return a.is_first;
  if (a.source_count() != b.source_count()) return a.source_count() > b.source_count();
  if (a.score.has_value() != b.score.has_value()) return a.score.has_value();
  if (a.score && *a.score != *b.score) return *a.score > *b.score;
  return a.order < b.order;
}

// Letters of the neighbouring Cyrillic language that a Russian or Ukrainian word never holds.
bool holds_foreign_letters(std::string_view text, std::string_view to) {
  const std::u32string_view foreign = to == "ru" ? U"іїєґў" : to == "uk" ? U"ыэъё" : U"";
  if (foreign.empty()) return false;
  // Composing joins "і" and a separate diaeresis into "ї", and lowering finds capitals, so the
  // short lists above are enough.
  const std::u32string lowered = text::to_code_points(text::lower_case(composed(text)));
  return lowered.find_first_of(foreign) != lowered.npos;
}

bool near_duplicates(const std::string& a, const std::string& b) {
  if (!is_plain_alphabetic_word(a) || !is_plain_alphabetic_word(b)) return false;
  const std::u32string x = text::to_code_points(a);
  const std::u32string y = text::to_code_points(b);
  std::size_t prefix = 0;
  while (prefix < x.size() && prefix < y.size() && x[prefix] == y[prefix]) ++prefix;
  // "running" and "runner" share "runn" and have 3 and 2 letters left, so they count as
  // near-duplicates.
  if (prefix >= 4 && x.size() - prefix <= 3 && y.size() - prefix <= 3) return true;
  const std::string skeleton = strip_vowels(a);
  // "woman" and "women" share just three letters at the start but both reduce to "wmn". "grey" and
  // "gray" reduce to "gr", which is too short to tell.
  return text::to_code_points(skeleton).size() >= 3 && skeleton == strip_vowels(b);
}

}  // namespace

MergeRequest read_merge_request(const json::Value& value) {
  const RecordFields fields(value, {"word", "from", "to", "first", "candidates"});
  MergeRequest request;
  request.word = text_field(fields.required(0));
  request.from = text_field(fields.required(1));
  request.to = text_field(fields.required(2));
  request.first = text_field(fields.required(3));
  const json::Value& candidates = fields.required(4);
  if (!candidates.is_array()) throw json::Refused{};
  for (const auto& candidate : candidates) request.candidates.push_back(read_candidate(candidate));
  return request;
}

std::vector<Row> merge_word_alternatives(const MergeRequest& request) {
  if (!text_fits_language("", request.from) || !text_fits_language("", request.to)) throw json::Refused{};
  // The word takes the target language's form because it is compared with translations.
  const std::string word = comparison_form(request.word, request.to);
  const bool special = looks_like_name_or_number(text::trim(request.word, text::is_white_space));
  // Only marian scores set the mark, and the gap test below applies to them alone.
  std::optional<double> best;
  for (const auto& candidate : request.candidates) {
    if (candidate.source == CandidateSource::marian && candidate.score && (!best || *candidate.score > *best)) {
      best = candidate.score;
    }
  }

  std::vector<Merged> entries;
  // Position 0 is the request's first translation, and candidate i comes at i + 1, hence the `<=`.
  // Coming first, it creates its entry and keeps the is_first flag when an equal candidate joins.
  for (std::size_t order = 0; order <= request.candidates.size(); ++order) {
    const Candidate* candidate = order == 0 ? nullptr : &request.candidates[order - 1];
    const std::string& text = candidate ? candidate->text : request.first;
    const bool scored_marian = candidate && candidate->source == CandidateSource::marian && candidate->score;
    // With a best score of -0.5, a candidate at -3.0 lies 2.5 below and is dropped, while one at
    // -2.7 lies 2.2 below and stays.
    if (scored_marian && best && *best - *candidate->score > score_gap) continue;
    std::string key = comparison_form(text, request.to);
    if (key.empty()) continue;
    const bool equal = key == word;
    // A name or number may rightly stay unchanged in another script, as "DNA" does in Russian, so
    // it skips the letter tests and is not marked as a copy either.
    if (!(equal && special)) {
      if (holds_foreign_letters(text, request.to)) continue;
      const auto fits = text_fits_language(text, request.to);
      if (!fits) throw json::Refused{};
      if (!*fits) continue;
    }
    const std::optional<double> score = scored_marian ? candidate->score : std::nullopt;
    auto existing = std::find_if(entries.begin(), entries.end(), [&key](const Merged& m) { return m.key == key; });
    if (existing == entries.end()) {
      entries.push_back({text, std::move(key), false, false, score, equal && !special, candidate == nullptr, order});
      // push_back may have moved the entries, so the iterator is taken anew.
      existing = entries.end() - 1;
    } else {
      existing->take_score(score);
    }
    if (candidate) existing->add_source(candidate->source);
  }
  // Sorting before grouping makes the best-ranked member the one whose text the group shows.
  std::sort(entries.begin(), entries.end(), ranks_before);

  std::vector<Merged> rows;
  for (const auto& entry : entries) {
    const auto group = std::find_if(rows.begin(), rows.end(), [&entry](const Merged& row) {
      // Entries are compared with the group's leading key, not with members already absorbed, and
      // a copy joins copies only.
      return row.is_copy == entry.is_copy && near_duplicates(row.key, entry.key);
    });
    if (group == rows.end()) {
      rows.push_back(entry);
      continue;
    }
    group->marian |= entry.marian;
    group->apple |= entry.apple;
    group->take_score(entry.score);
  }
  // Absorbed sources and scores can raise a row, so the order is settled again before the cut.
  std::sort(rows.begin(), rows.end(), ranks_before);
  if (rows.size() > maximum_rows) rows.resize(maximum_rows);

  std::vector<Row> answer;
  for (const auto& row : rows) {
    Row written{row.text, {}, row.is_copy};
    if (row.marian) written.sources.push_back(CandidateSource::marian);
    if (row.apple) written.sources.push_back(CandidateSource::apple);
    answer.push_back(std::move(written));
  }
  // When nothing survives, the word itself becomes the one row, without sources, and counts as a
  // copy unless it looks like a name or number.
  if (answer.empty()) answer.push_back({request.word, {}, !special});
  return answer;
}

}  // namespace pelko::word_alternatives
