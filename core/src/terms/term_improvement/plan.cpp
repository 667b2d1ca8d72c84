/*
 * Finds which misheard forms of the given terms occur in a text and sorts them into certain fixes
 * and open questions. read_candidates flattens the terms into fixes and searchable forms,
 * found_forms scans the text once, and plan_term_fixes looks up the fix for each form found.
 */
#include "terms/term_improvement/plan.h"

#include <algorithm>
#include <span>

#include "json/keys.h"
#include "terms/replacements/matching.h"

namespace pelko::term_improvement {
namespace {

struct CandidateFix {
  std::string heard;
  std::string write;
  bool unconditional;
};

struct SearchForm {
  replacements::HeardForm heard;
  std::string listed;
};

struct Candidates {
  std::vector<CandidateFix> fixes;
  std::vector<SearchForm> forms;  // the non-empty heard forms, in the order of the fixes
};

Candidates read_candidates(std::span<const json::Value> terms) {
  Candidates candidates;
  for (const auto& term : terms) {
    const json::Keys keys(term);
    auto write = keys.required<json::Text>("text");
    const auto heard = keys.optional<json::TextList>("heard", {});
    const auto unconditional = keys.optional<json::TextList>("unconditional", {});
    for (const auto& form : heard) {
      // A form listed under "unconditional" but not under "heard" produces no fix.
      const bool certain = std::find(unconditional.begin(), unconditional.end(), form) != unconditional.end();
      candidates.fixes.push_back({form, write, certain});
      if (!form.empty()) candidates.forms.push_back({replacements::heard_form(form), form});
    }
  }
  return candidates;
}

// The listed heard forms that match in the text, once each, in the order of their first match.
std::vector<std::string> found_forms(const std::vector<SearchForm>& forms, std::string_view text) {
  const replacements::Graphemes graphemes(text);
  std::vector<std::string> found;
  for (std::size_t i = 0; i < graphemes.size();) {
    // A match may start at the beginning of the text or after a grapheme that isn't part of a
    // word, so a form isn't found in the middle of a longer word.
    const bool inside_word = i > 0 && replacements::is_word_grapheme(graphemes.at(i - 1));
    const auto best = inside_word ? std::nullopt : replacements::longest_match(graphemes, i, std::span(forms));
    if (!best) {
      ++i;
      continue;
    }
    const SearchForm& form = forms[*best];
    if (std::find(found.begin(), found.end(), form.listed) == found.end()) found.push_back(form.listed);
    // Continues behind the match, so matches never overlap.
    i += form.heard.length;
  }
  return found;
}

}  // namespace

TermFixPlan plan_term_fixes(std::span<const json::Value> terms, std::string_view text) {
  const Candidates candidates = read_candidates(terms);
  TermFixPlan plan;
  for (const auto& heard : found_forms(candidates.forms, text)) {
    // When two terms list the same heard form, the earlier one decides both the text to write and
    // the list it goes to. The search always succeeds, because a form is added to `forms` only
    // together with its fix.
    const auto fix = std::find_if(candidates.fixes.begin(), candidates.fixes.end(),
                                  [&](const CandidateFix& candidate) { return candidate.heard == heard; });
    (fix->unconditional ? plan.certain : plan.questions).push_back({fix->heard, fix->write});
  }
  return plan;
}

}  // namespace pelko::term_improvement
