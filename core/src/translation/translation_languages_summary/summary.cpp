/*
 * Builds the summary of the chosen languages from the direction entries that the program supplies.
 * languages_summary lists the pairs to cover, matches each with its given entry, normalises it,
 * and then calls summarize_directions on different selections of the same entries: one per
 * language and one for the chosen set as a whole. These selections hold pointers into one vector,
 * so it must be complete before the first pointer is taken and stay unchanged afterwards. The
 * overall state comes from readiness_of_directions.
 */
#include "translation/translation_languages_summary/summary.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "json/keys.h"
#include "translation/languages/language_codes.h"
#include "translation/translation_language_readiness/readiness.h"

namespace pelko::translation_languages_summary {
namespace {

using json::Keys;
using json::Value;
using translation_language_readiness::unsupported_reason;
using translation_language_readiness::system_unavailable_reason;

bool contains(const std::vector<std::string>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// A missing key or a value that is not a string reads as empty text. The view borrows from the
// object, so it must not outlive it.
std::string_view text_at(const Value& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>()) : "";
}

Value value_at(const Value& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? Value() : *found;
}

bool is_true_at(const Value& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

Value direction_of(const Value& entry) { return {{"from", value_at(entry, "from")}, {"to", value_at(entry, "to")}}; }

bool holds_system_model(const Value& entry) {
  const auto models = entry.find("models");
  return models != entry.end() && models->is_array() &&
         std::any_of(models->begin(), models->end(), [](const Value& model) { return model.is_object() && is_true_at(model, "system"); });
}

// The program's entry for a pair, its diagnostic of the system engine read into its kind.
Value normalised_entry(const Value* given, const std::string& from, const std::string& to, const SummaryFacts& facts) {
  // A pair without a given entry is treated as unknown rather than left out.
  Value entry = given ? *given : Value{{"from", from}, {"to", to}, {"kind", "unknown"}};
  // This is a copy of the kind as given, since entry["kind"] may be rewritten below while the last
  // check still needs the original.
  const std::string kind(text_at(entry, "kind"));
  const bool unsettled = is_one_of(kind, {"unknown", "notChecked", "unavailable"});
  // On a settled entry without a system model the diagnostic has no bearing, and clearing it keeps
  // summarize_directions from counting the direction as system dependent.
  if (!holds_system_model(entry) && !unsettled) entry["diagnostic"] = nullptr;
  if (unsettled) {
    const std::string_view diagnostic = text_at(entry, "diagnostic");
    if (diagnostic == "unsupported") {
      entry["kind"] = "unavailable";
      entry["reason"] = unsupported_reason;
    } else if (diagnostic == "cancelled" || diagnostic == "temporaryFailure") {
      entry["kind"] = "unavailable";
      entry["reason"] = system_unavailable_reason;
    } else if (diagnostic == "missingManaged") {
      const auto models = entry.find("models");
      // A list of models already in the entry wins; preparationModels fills in only when that list
      // is absent, empty or not an array.
      if (models == entry.end() || !models->is_array() || models->empty()) entry["models"] = value_at(entry, "preparationModels");
      entry["kind"] = "needs";
    } else if (diagnostic == "missingUnmanaged") {
      entry["kind"] = "unknown";
    }
  }
  // Without a complete catalogue, "unsupported" only means that nothing was found.
  if (!facts.apple_only && (!facts.catalog_is_complete || kind == "unknown") && text_at(entry, "kind") == "unavailable" &&
      text_at(entry, "reason") == unsupported_reason) {
    // For example, a given "unknown" with the diagnostic "unsupported" was made "unavailable"
    // above and returns to "unknown" here. A given "notChecked" stays "unavailable" if the
    // catalogue is complete.
    entry["kind"] = "unknown";
  }
  return entry;
}

}  // namespace

std::vector<std::string> selection_of(const Value* languages) {
  std::vector<std::string> chosen;
  // Unlike normalize_translation_languages, this may return an empty list; there is no fallback to
  // "en".
  if (languages == nullptr || !languages->is_array()) return chosen;
  for (const std::string_view code : languages::canonical_order) {
    if (std::any_of(languages->begin(), languages->end(), [&](const Value& v) { return v.is_string() && v.get_ref<const std::string&>() == code; })) {
      chosen.emplace_back(code);
    }
  }
  return chosen;
}

Value direction_pairs(const std::vector<std::string>& chosen) {
  Value pairs = Value::array();
  for (const std::string_view to : languages::canonical_order) {
    for (const std::string_view from : languages::canonical_order) {
      // With 5 canonical codes and 2 chosen, 20 ordered pairs exist, 6 lie between the 3 unchosen
      // codes, and 14 are kept. No chosen codes give no pairs.
      if (from != to && (contains(chosen, from) || contains(chosen, to))) pairs.push_back({{"from", from}, {"to", to}});
    }
  }
  return pairs;
}

bool direction_within_languages(const Value& direction, const std::vector<std::string>& codes) {
  if (!direction.is_object()) return false;
  const std::string_view from = text_at(direction, "from"), to = text_at(direction, "to");
  return contains(codes, from) && contains(codes, to);
}

Value summarize_directions(std::span<const Value* const> entries) {
  Value supported = Value::array(), ready = Value::array(), unsupported = Value::array(), unchecked = Value::array();
  Value system_directions = Value::array(), unchecked_directions = Value::array();
  Value::array_t facts;
  // Models are gathered by id across the entries, so one that serves several directions is listed
  // and counted once; the last record given for an id wins.
  std::map<std::string, Value> models;
  for (const Value* entry : entries) {
    const Value direction = direction_of(*entry);
    const auto kind = Keys(*entry).required<json::Text>("kind");
    if (kind == "unavailable" && text_at(*entry, "reason") == unsupported_reason) {
      unsupported.push_back(direction);
      // Unsupported directions never reach the readiness. If all are unsupported, facts stays
      // empty and the readiness is "ready", so hasNoSupportedDirections is what tells this case
      // apart.
      continue;
    }
    const bool ready_kind = is_one_of(kind, {"direct", "pivot", "system"});
    if (ready_kind || is_one_of(kind, {"needs", "downloading", "failed"})) supported.push_back(direction);
    else unchecked.push_back(direction);
    if (ready_kind) ready.push_back(direction);
    bool system_dependent = !ready_kind && is_one_of(text_at(*entry, "diagnostic"), {"missingUnmanaged", "missingManaged"});
    if (const auto list = entry->find("models"); list != entry->end() && list->is_array()) {
      for (const Value& model : *list) {
        const Keys record(model);
        const auto id = record.required<json::Text>("id");
        // Refusing negative sizes means that the sum below can only grow, and that one model
        // cannot hide the size of another.
        if (record.required<json::Signed>("bytes") < 0) throw json::Refused{};
        system_dependent = system_dependent || is_true_at(model, "system");
        models[id] = model;
      }
    }
    Value fact = *entry;
    if (system_dependent) {
      system_directions.push_back(direction);
      // The changed kind makes readiness_of_directions answer a download of unknown size instead
      // of adding up this entry's models. Failed and downloading entries keep their kind, because
      // those states rank above it.
      if (kind != "failed" && kind != "downloading") fact["kind"] = "systemMissing";
    }
    if (kind == "notChecked") unchecked_directions.push_back(direction);
    facts.push_back(std::move(fact));
  }
  std::int64_t local_bytes = 0;
  Value listed = Value::array();
  for (auto& [id, model] : models) {
    // System models are listed but not counted: a local model of 100 bytes and a system model of
    // 50 give localBytes 100. The size must be read before the record is moved into the list.
    if (!is_true_at(model, "system") && __builtin_add_overflow(local_bytes, model["bytes"].get<std::int64_t>(), &local_bytes)) {
      throw json::Refused{};
    }
    listed.push_back(std::move(model));
  }
  // Ready directions are left out of the sum because they are already among the supported ones.
  // With 2 ready of 3 in total, isPartiallyReady is true; with 3 of 3 it is false.
  const std::size_t total = supported.size() + unsupported.size() + unchecked.size();
  Value availability = {{"supported", supported},
                        {"ready", ready},
                        {"unavailable", unsupported},
                        {"unchecked", unchecked},
                        {"hasLimitations", !unsupported.empty()},
                        {"isPartiallyReady", !ready.empty() && ready.size() < total},
                        {"hasNoSupportedDirections", total > 0 && unsupported.size() == total}};
  return {{"availability", std::move(availability)},
          {"localBytes", local_bytes},
          {"models", std::move(listed)},
          {"readiness", translation_language_readiness::readiness_of_directions(facts)},
          {"systemDirections", std::move(system_directions)},
          {"uncheckedDirections", std::move(unchecked_directions)},
          {"unsupportedDirections", std::move(unsupported)}};
}

Value languages_summary(const std::vector<std::string>& chosen, const SummaryFacts& facts) {
  // The first entry the program gave for each direction.
  std::map<std::pair<std::string, std::string>, const Value*> given;
  for (const Value& entry : facts.directions) {
    if (!entry.is_object()) continue;
    const auto from = entry.find("from"), to = entry.find("to");
    if (from == entry.end() || to == entry.end() || !from->is_string() || !to->is_string()) continue;
    // try_emplace leaves an existing pair alone, which is what makes the first entry win. The
    // stored pointers refer to the caller's array.
    given.try_emplace({from->get<std::string>(), to->get<std::string>()}, &entry);
  }
  Value::array_t entries;
  for (const Value& pair : direction_pairs(chosen)) {
    const auto from = pair["from"].get<std::string>(), to = pair["to"].get<std::string>();
    const auto found = given.find({from, to});
    entries.push_back(normalised_entry(found == given.end() ? nullptr : found->second, from, to, facts));
  }

  Value rows = Value::object(), candidates = Value::object();
  for (const std::string_view code : languages::canonical_order) {
    std::vector<const Value*> between;
    for (const Value& entry : entries) {
      // A row or candidate covers the directions between its language and the chosen ones, both
      // ways. With 2 languages chosen, a candidate gets 4 directions and a chosen language gets 2,
      // as no pair joins a language with itself.
      if ((text_at(entry, "from") == code && contains(chosen, text_at(entry, "to"))) ||
          (text_at(entry, "to") == code && contains(chosen, text_at(entry, "from")))) {
        between.push_back(&entry);
      }
    }
    (contains(chosen, code) ? rows : candidates)[std::string(code)] = summarize_directions(between);
  }

  std::vector<const Value*> within;
  Value model_users = Value::object();
  for (const Value& entry : entries) {
    if (!direction_within_languages(entry, chosen)) continue;
    within.push_back(&entry);
    const auto ids = entry.find("routeModelIDs");
    if (ids == entry.end() || !ids->is_array()) continue;
    for (const Value& id : *ids) {
      if (!id.is_string()) throw json::Refused{};
      // The first push_back turns the new null member into an array, so a model appears here only
      // when some direction within the chosen set names it.
      model_users[id.get<std::string>()].push_back(direction_of(entry));
    }
  }
  // The entries are copied, not moved, because "within" still points into them when the summary is
  // built later in this same list.
  return {{"candidates", std::move(candidates)}, {"directions", Value(entries)}, {"languages", chosen},
          {"modelUsers", std::move(model_users)},  {"rows", std::move(rows)},     {"summary", summarize_directions(within)}};
}

}  // namespace pelko::translation_languages_summary
