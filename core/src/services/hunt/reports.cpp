/*
 * Turns the service's report JSON into the rows and detail objects of the hunt section, putting
 * label keys beside the raw values. hunt_report_row is the shared base: hunt_reports drops the
 * elements it gives no row for, while hunt_report refuses such a report and otherwise adds the
 * detail parts to the row. hunt_similar builds a smaller row of its own. Status, kind and category
 * texts are judged by the helpers of status.h, and nothing is kept between calls.
 */
#include "services/hunt/reports.h"

#include <array>
#include <string>

#include "json/optional.h"
#include "services/hunt/fields.h"
#include "services/hunt/status.h"

namespace pelko::hunt {
namespace {

using json::Keys;
using json::Value;

// The order here is the order of the items in the answer. report_fields uses the list twice, to
// emit these names first and to leave them out of the second pass, so a name added here moves from
// the "hunt.field.other" label to one of its own.
constexpr std::array<std::string_view, 7> known_fields = {
    "context", "problemDescription", "expected", "recognized", "recognizedExpected", "translated", "translatedExpected",
};

Value field_item(std::string key, std::string_view name, const std::string& text) {
  return {{"key", std::move(key)}, {"name", name}, {"text", text}};
}

// The known fields in their fixed order, then the others in byte order of their names.
Value report_fields(const Value* fields) {
  Value items = Value::array();
  if (fields == nullptr || !fields->is_object()) return items;
  // A known name that is absent or not a text is skipped without a placeholder, so an item's
  // position does not tell which field it is. With texts under "zeta", "expected" and "alpha", the
  // items come out as expected, alpha, zeta.
  for (const std::string_view name : known_fields) {
    const auto found = fields->find(std::string(name));
    if (found != fields->end() && found->is_string()) items.push_back(field_item("hunt.field." + std::string(name), name, *found));
  }
  // The object's keys are already in byte order.
  for (const auto& [name, value] : fields->items()) {
    // The search in known_fields keeps a field of the first pass from being listed a second time.
    if (value.is_string() && std::find(known_fields.begin(), known_fields.end(), name) == known_fields.end()) {
      items.push_back(field_item("hunt.field.other", name, value));
    }
  }
  return items;
}

// Elements without a text "url" are dropped, so the result can be shorter than the input and its
// indexes need not match. A missing or non-array value gives an empty array.
Value screenshot_addresses(const Value* screenshots) {
  Value addresses = Value::array();
  if (screenshots == nullptr || !screenshots->is_array()) return addresses;
  for (const Value& element : *screenshots) {
    if (!element.is_object()) continue;
    const auto url = element.find("url");
    if (url != element.end() && url->is_string()) addresses.push_back(*url);
  }
  return addresses;
}

// The note has all three of its keys from the start, so each early return below still gives a
// complete object, with the points label left null.
Value system_note(const std::string& system_key, const Value* system_args) {
  // Must be settled before the substr below, which throws on a text shorter than five characters.
  // The known keys all start with "hunt.", so "hunt.status.shipped" becomes
  // "hunt.system.status.shipped".
  const bool known = std::find(system_keys.begin(), system_keys.end(), system_key) != system_keys.end();
  Value note = {{"pointsArgs", nullptr},
                {"pointsKey", nullptr},
                {"textKey", known ? "hunt.system." + system_key.substr(5) : std::string("hunt.system.updated")}};
  if (system_args == nullptr || !system_args->is_object()) return note;
  const Keys args(*system_args);
  const auto points = field<json::Signed>(args, "points");
  // A change of 0 is treated like a missing one: the note keeps its text but shows no points.
  if (!points || *points == 0) return note;
  // std::to_string writes the minus sign itself, so only a gain needs a sign added: 5 gives "+5"
  // and -3 gives "-3".
  const std::string points_text = (*points > 0 ? "+" : "") + std::to_string(*points);
  // This tests whether a total is present, not its value, so a total of 0 still takes the label
  // with a total.
  if (const auto total = field<json::Signed>(args, "total")) {
    note["pointsKey"] = "hunt.system.points";
    note["pointsArgs"] = {{"points", points_text}, {"total", *total}};
  } else {
    note["pointsKey"] = "hunt.system.pointsOnly";
    note["pointsArgs"] = {{"points", points_text}};
  }
  return note;
}

// "system" is filled only when the author is "system" and a "systemKey" was read; with either one
// lacking it is null and the body stands alone.
Value message_item(const Value& message) {
  const Keys keys(message);
  const std::string author = field<json::Text>(keys, "author").value_or("");
  const auto system_key = field<json::Text>(keys, "systemKey");
  return {{"author", author},
          {"body", field<json::Text>(keys, "body").value_or("")},
          {"createdAt", json::or_null(field<json::Text>(keys, "createdAt"))},
          {"id", json::or_null(field<json::Text>(keys, "id"))},
          {"screenshots", screenshot_addresses(keys.find("screenshots"))},
          {"system", author == "system" && system_key ? system_note(*system_key, keys.find("systemArgs")) : Value(nullptr)}};
}

}  // namespace

// Only "number" is required; the other values fall back to "", 0, false or null. A report with
// nothing but a number has status "", which gives "hunt.status.unknown", closed false, reply mode
// "field" and no me-too.
std::optional<Value> hunt_report_row(const Value& report) {
  if (!report.is_object()) return std::nullopt;
  const Keys keys(report);
  const auto number = field<json::Unsigned>(keys, "number");
  if (!number) return std::nullopt;
  // Kept optional, unlike kind and status, so that a missing category gives null for both
  // "category" and "categoryKey" instead of an "unknown" label.
  const auto category = field<json::Text>(keys, "category");
  const std::string kind = field<json::Text>(keys, "kind").value_or("");
  const std::string status = field<json::Text>(keys, "status").value_or("");
  return Value{{"category", json::or_null(category)},
               {"categoryKey", json::or_null(hunt_category_key(category))},
               {"closed", status_closed(status)},
               {"kind", kind},
               {"kindKey", hunt_kind_key(kind)},
               {"meTooAllowed", hunt_me_too_allowed(kind, status)},
               {"number", *number},
               {"points", field<json::Signed>(keys, "points").value_or(0)},
               {"replyMode", reply_mode(status)},
               {"status", status},
               {"statusKey", hunt_status_key(status)},
               {"title", field<json::Text>(keys, "title").value_or("")},
               {"unread", field<json::Truth>(keys, "unread").value_or(false)},
               {"updatedAt", json::or_null(field<json::Text>(keys, "updatedAt"))}};
}

Value hunt_reports(const Keys& answer) {
  Value rows = Value::array();
  const Value* reports = answer.find("reports");
  // An answer without a usable list reads as an empty list, not as a refusal.
  if (reports == nullptr || !reports->is_array()) return {{"reports", std::move(rows)}};
  for (const Value& report : *reports) {
    if (auto row = hunt_report_row(report)) rows.push_back(std::move(*row));
  }
  return {{"reports", std::move(rows)}};
}

Value hunt_report(const Value& report) {
  auto row = hunt_report_row(report);
  // A single report has no neighbours to fall back on, so what hunt_reports would skip refuses the
  // whole request here.
  if (!row) throw json::Refused{};
  const Keys keys(report);
  Value messages = Value::array();
  const Value* listed = keys.find("messages");
  if (listed != nullptr && listed->is_array()) {
    for (const Value& message : *listed) {
      if (message.is_object()) messages.push_back(message_item(message));
    }
  }
  (*row)["createdAt"] = json::or_null(field<json::Text>(keys, "createdAt"));
  (*row)["fields"] = report_fields(keys.find("fields"));
  (*row)["screenshots"] = screenshot_addresses(keys.find("screenshots"));
  (*row)["messages"] = std::move(messages);
  // The row sits inside the optional, so without the move this return would copy the whole object,
  // messages included.
  return std::move(*row);
}

// The kind is that of the report being written, so a listed report's own "kind" is not read and
// has no effect on "meTooAllowed".
Value hunt_similar(std::string_view kind, const Value* reports) {
  Value rows = Value::array();
  if (reports == nullptr || !reports->is_array()) return {{"reports", std::move(rows)}};
  for (const Value& report : *reports) {
    // The limit counts rows kept, not elements read, so a skipped element takes no place: of seven
    // reports whose first two lack a number, the other five are all returned.
    if (rows.size() == similar_max_results) break;
    if (!report.is_object()) continue;
    const Keys keys(report);
    const auto number = field<json::Unsigned>(keys, "number");
    if (!number) continue;
    const std::string status = field<json::Text>(keys, "status").value_or("");
    rows.push_back({{"meTooAllowed", hunt_me_too_allowed(kind, status)},
                    {"meTooCount", field<json::Unsigned>(keys, "meTooCount").value_or(0)},
                    {"number", *number},
                    {"status", status},
                    {"statusKey", hunt_status_key(status)},
                    {"title", field<json::Text>(keys, "title").value_or("")}});
  }
  return {{"reports", std::move(rows)}};
}

}  // namespace pelko::hunt
