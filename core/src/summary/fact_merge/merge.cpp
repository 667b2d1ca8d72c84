/*
 * Turns JSON fact lists into MergeFact values, merges two such lists and writes the result back as
 * JSON. The merge wraps each fact in a Placed entry that caches what comparisons need, then takes
 * the new facts in order of creation. A fact that is_repeat finds already present hands its
 * evidence to the earlier one through absorb; any other is appended, and a new decision may first
 * be linked to the older one it replaces. Existing facts are never reordered or removed, so the
 * result is the existing list followed by the new facts that were not repeats.
 */
#include "summary/fact_merge/merge.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "json/keys.h"
#include "summary/records/records.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

std::optional<std::string> optional_text(const Keys& keys, std::string_view key) {
  return keys.optional<json::Text>(key);
}

MergeEvidence read_merge_evidence(const Value& evidence) {
  const Keys keys(evidence);
  return {keys.required<json::Text>("lineID"), keys.required<json::Number>("startOffset"),
          keys.required<json::Number>("endOffset"), keys.required<json::Text>("excerpt")};
}

MergeFact read_fact(const Value& fact) {
  const Keys keys(fact);
  MergeFact read{keys.required<json::Text>("id"),
                 keys.required<json::Text>("kind"),
                 keys.required<json::Text>("subjectKey"),
                 keys.required<json::Text>("text"),
                 optional_text(keys, "owner"),
                 optional_text(keys, "deadline"),
                 {},
                 keys.required<json::Number>("createdAt"),
                 optional_text(keys, "supersedes"),
                 optional_text(keys, "supersededByID"),
                 std::nullopt};
  const auto* evidence = keys.find("evidence");
  if (evidence == nullptr || !evidence->is_array()) throw json::Refused{};
  for (const auto& element : *evidence) read.evidence.push_back(read_merge_evidence(element));
  if (const auto* importance = keys.find("importance")) read.importance = whole_number(*importance);
  return read;
}

// An absent value is written as an explicit null, so each written fact carries the same set of
// keys.
Value or_null(const std::optional<std::string>& text) { return text ? Value(*text) : Value(nullptr); }

// The text as compared for a repeat: trimmed and lower-cased.
std::string comparable_text(const std::string& text) {
  return text::lower_case(text::trim(text, text::is_white_space));
}

// A fact with the two values derived from it for repeat checks. line_ids must match the line ids
// in fact.evidence, so whatever replaces the evidence has to replace line_ids too, as absorb does.
struct Placed {
  MergeFact fact;
  std::unordered_set<std::string> line_ids;
  std::string comparable;
};

// A repeat needs the same kind, the same non-empty subject or the same comparable text, and at
// least one shared evidence line. A fact without evidence on either side is therefore never a
// repeat, even when the texts are equal.
bool is_repeat(const Placed& earlier, const MergeFact& fact, const std::string& comparable) {
  if (earlier.fact.kind != fact.kind || earlier.line_ids.empty()) return false;
  const bool same_subject = !earlier.fact.subject_key.empty() && earlier.fact.subject_key == fact.subject_key;
  if (!same_subject && earlier.comparable != comparable) return false;
  return std::any_of(fact.evidence.begin(), fact.evidence.end(),
                     [&](const MergeEvidence& e) { return earlier.line_ids.contains(e.line_id); });
}

Placed placed(MergeFact fact) {
  // The fact is moved into the entry first, so the steps below must read entry.fact; the parameter
  // is left in a moved-from state.
  Placed entry{std::move(fact), {}, {}};
  for (const auto& e : entry.fact.evidence) entry.line_ids.insert(e.line_id);
  entry.comparable = comparable_text(entry.fact.text);
  return entry;
}

// The earlier evidence then the new, each line once, as first met.
void absorb(Placed& earlier, const MergeFact& repeat) {
  std::vector<MergeEvidence> merged;
  std::unordered_set<std::string> seen;
  // The earlier list comes first, so when both cite a line the earlier offsets and excerpt are
  // kept. as_const gives both pointers one type, which the braced list needs. Only evidence is
  // taken over: the repeat's own id, text, owner and deadline are dropped.
  for (const std::vector<MergeEvidence>* list : {&std::as_const(earlier.fact.evidence), &repeat.evidence}) {
    for (const auto& e : *list) {
      if (seen.insert(e.line_id).second) merged.push_back(e);
    }
  }
  earlier.fact.evidence = std::move(merged);
  earlier.line_ids = std::move(seen);
}

}  // namespace

std::vector<MergeFact> read_merge_facts(const Value& facts) {
  if (!facts.is_array()) throw json::Refused{};
  std::vector<MergeFact> read;
  read.reserve(facts.size());
  for (const auto& fact : facts) read.push_back(read_fact(fact));
  return read;
}

Value write_merged_facts(const std::vector<MergeFact>& facts) {
  Value written = Value::array();
  for (const auto& fact : facts) {
    Value evidence = Value::array();
    for (const auto& e : fact.evidence) {
      evidence.push_back(
          {{"lineID", e.line_id}, {"startOffset", e.start_offset}, {"endOffset", e.end_offset}, {"excerpt", e.excerpt}});
    }
    written.push_back({{"id", fact.id},
                       {"kind", fact.kind},
                       {"subjectKey", fact.subject_key},
                       {"text", fact.text},
                       {"owner", or_null(fact.owner)},
                       {"deadline", or_null(fact.deadline)},
                       {"evidence", std::move(evidence)},
                       {"createdAt", fact.created_at},
                       {"supersedes", or_null(fact.supersedes)},
                       {"supersededByID", or_null(fact.superseded_by_id)},
                       {"importance", fact.importance ? Value(*fact.importance) : Value(nullptr)}});
  }
  return written;
}

std::vector<MergeFact> merge_facts(std::vector<MergeFact> existing, std::vector<MergeFact> adding) {
  // Creation order lets a chain of decisions link step by step; the stable sort keeps facts with
  // equal times in the order given.
  std::stable_sort(adding.begin(), adding.end(),
                   [](const MergeFact& a, const MergeFact& b) { return a.created_at < b.created_at; });
  std::vector<Placed> result;
  result.reserve(existing.size() + adding.size());
  for (auto& fact : existing) result.push_back(placed(std::move(fact)));

  for (auto& fact : adding) {
    const std::string comparable = comparable_text(fact.text);
    // The search covers existing facts and the new ones already placed, so repeats within the
    // added list also collapse. The first match wins.
    const auto repeat =
        std::find_if(result.begin(), result.end(), [&](const Placed& p) { return is_repeat(p, fact, comparable); });
    if (repeat != result.end()) {
      absorb(*repeat, fact);
      continue;
    }
    // This comes after the repeat check, so a decision that shares a line with an earlier one on
    // its subject is absorbed and replaces nothing. With A made at 10, B at 20 and C at 30 on one
    // subject but separate lines, B supersedes A; C then skips A, which is already superseded, and
    // supersedes B. Equal times link nothing.
    if (fact.kind == "decision" && !fact.subject_key.empty()) {
      const auto replaced = std::find_if(result.begin(), result.end(), [&](const Placed& p) {
        return p.fact.kind == "decision" && p.fact.subject_key == fact.subject_key && !p.fact.superseded_by_id &&
               p.fact.created_at < fact.created_at;
      });
      if (replaced != result.end()) {
        replaced->fact.superseded_by_id = fact.id;
        fact.supersedes = replaced->fact.id;
      }
    }
    result.push_back(placed(std::move(fact)));
  }

  std::vector<MergeFact> merged;
  merged.reserve(result.size());
  for (auto& p : result) merged.push_back(std::move(p.fact));
  return merged;
}

}  // namespace pelko::summary
