/*
 * Judges the translations of a word by their back-translations and decides whether the word itself
 * deserves a warning. The request is read first; then the word, its headword and the
 * back-translations are brought into comparison form, so that differences in case or a leading
 * article do not count. The loop over the rows gives each a state and also gathers the two facts,
 * how many were checked and whether one confirms the word, that the warning needs afterwards.
 */
#include "hover_subtitles/word_alternatives/check.h"

#include <algorithm>

#include "hover_subtitles/word_alternatives/forms.h"
#include "json/keys.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::word_alternatives {
namespace {

enum class RowState { matched, diverged, unchecked, copy };
// The names stand in the order of the enumerators and must be kept so.
constexpr std::string_view state_names[] = {"matched", "diverged", "unchecked", "copy"};

bool has_both_sources(const Row& row) {
  const auto has = [&row](CandidateSource source) {
    return std::find(row.sources.begin(), row.sources.end(), source) != row.sources.end();
  };
  return has(CandidateSource::marian) && has(CandidateSource::apple);
}

}  // namespace

CheckRequest read_check_request(const json::Value& value) {
  // The numbers passed to required and optional below are positions in this list.
  const RecordFields fields(value, {"word", "headword", "from", "to", "spelling", "rows"});
  CheckRequest request;
  request.word = text_field(fields.required(0));
  if (const json::Value* headword = fields.optional(1)) request.headword = text_field(*headword);
  request.from = text_field(fields.required(2));
  request.to = text_field(fields.required(3));
  request.spelling = read_spelling(fields.required(4));
  const json::Value& rows = fields.required(5);
  if (!rows.is_array()) throw json::Refused{};
  for (const auto& row : rows) request.rows.push_back(read_check_row(row));
  return request;
}

json::Value check_word_alternatives(const CheckRequest& request) {
  // Empty text has no letters to judge, so this tests the language codes alone. The `!` asks
  // whether there is an answer, not whether that answer is true.
  if (!text_fits_language("", request.from) || !text_fits_language("", request.to)) throw json::Refused{};
  const std::string word = comparison_form(request.word, request.from);
  std::optional<std::string> headword;
  if (request.headword) headword = comparison_form(*request.headword, request.from);

  json::Value rows = json::Value::array();
  std::size_t checked = 0;
  bool confirmed = false;
  for (const auto& [row, reverse] : request.rows) {
    RowState state = RowState::unchecked;
    if (row.is_copy) {
      state = RowState::copy;
    } else if (request.from != "ja") {
      std::vector<std::string> forms;
      for (const auto& text : reverse) {
        if (std::string form = comparison_form(text, request.from); !form.empty()) forms.push_back(std::move(form));
      }
      // Without a usable back-translation the row stays unchecked and does not count as diverged.
      if (!forms.empty()) {
        const bool matched = std::any_of(forms.begin(), forms.end(), [&](const std::string& form) {
          return contains_whole_word(form, word) || (headword && contains_whole_word(form, *headword));
        });
        state = matched ? RowState::matched : RowState::diverged;
      }
    }
    if (state == RowState::matched || state == RowState::diverged) ++checked;
    // Agreement of both sources confirms the word even if the row diverged or was not checked; a
    // copy confirms nothing.
    if (state != RowState::copy && (state == RowState::matched || has_both_sources(row))) confirmed = true;
    rows.push_back({{"reverse", reverse}, {"row", write_row(row)}, {"state", json::name_of(state_names, state)}});
  }

  json::Value warning = nullptr;
  json::Value guesses = json::Value::array();
  // `known` has three cases: false gives the typo warning, empty leads to the test below, and true
  // gives no warning.
  if (request.spelling.known == false) {
    warning = "typo";
    const auto& given = request.spelling.guesses;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, given.size()); ++i) guesses.push_back(given[i]);
  } else if (!request.spelling.known) {
    const std::string_view trimmed = text::trim(request.word, text::is_white_space);
    const bool capitalised = !trimmed.empty() && is_upper_case_letter(text::first_code_point(trimmed));
    // A capital may mark a name, so it silences the warning, except in German, where ordinary
    // nouns have one too.
    if (checked >= 2 && !confirmed && !looks_like_name_or_number(trimmed) && (!capitalised || request.from == "de")) {
      warning = "unconfirmed";
    }
  }
  return {{"guesses", std::move(guesses)}, {"rows", std::move(rows)}, {"warning", std::move(warning)}};
}

}  // namespace pelko::word_alternatives
