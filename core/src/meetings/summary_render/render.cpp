/*
 * Renders a meeting's facts, or text composed from them, into a Markdown and a plain version plus
 * the ids of the facts used. For bullet presets, facts are filtered and ordered by earliest
 * evidence, then two Writers run over the same list, one with citations and id collection, one
 * without. Prose presets take their text from the request's composed units, unless the fallback
 * flag asks for the standard bullet list under a notice. Labels follow the request's language.
 */
#include "meetings/summary_render/render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

#include "meetings/summary_render/speaker_names.h"
#include "number/saturate.h"
#include "summary/languages/languages.h"
#include "summary/presets/presets.h"
#include "summary/records/records.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::meetings {
namespace {

using json::Value;

struct Labels {
  std::string_view owner;
  std::string_view deadline;
  std::string_view user;
  std::string_view no_facts;
  std::string_view decided;
  std::string_view prose_fallback;
  std::string_view speaker;
};

// The labels are filled by position, so each language's list must keep the order of the fields in
// Labels.
constexpr Labels english_labels = {
    "Owner", "Deadline", "You", "No validated facts for this preset.", "Decided",
    "Couldn't compose the text for this preset \u2014 here are the meeting's facts.", "Speaker"};
constexpr Labels ukrainian_labels = {
    "Відповідальний", "Термін", "Ви", "Для цього пресету немає підтверджених фактів.", "Вирішили",
    "Не вдалося скласти зв'язний текст для цього пресету \u2014 нижче факти зустрічі.", "Співрозмовник"};
constexpr Labels russian_labels = {
    "Ответственный", "Срок", "Вы", "Для этого пресета нет подтверждённых фактов.", "Решили",
    "Не удалось собрать связный текст для этого пресета \u2014 ниже факты встречи.", "Собеседник"};

const Labels& labels_for(std::string_view language) {
  if (language == "uk") return ukrainian_labels;
  if (language == "ru") return russian_labels;
  return english_labels;
}

// Doubles as unsigned keys in IEEE total order (-0.0 before 0.0).
std::uint64_t total_order_key(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  // Negative values get all bits flipped, so a larger magnitude sorts lower; the others get the
  // top bit set, which puts them above every negative one. So -1.0 sorts before -0.0, and -0.0
  // before 0.0.
  return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

const std::string& text_of(const Value& fact, std::string_view key) {
  // The key must be present and hold a string, because the result of `find` is dereferenced
  // without a test.
  return fact.find(key)->get_ref<const std::string&>();
}

std::uint64_t earliest_evidence_key(const Value& fact) {
  const auto& evidence = fact["evidence"];
  // A fact without evidence sorts as if it began at second 0, so it lands near the top.
  if (evidence.empty()) return total_order_key(0.0);
  std::uint64_t earliest = UINT64_MAX;
  for (const auto& e : evidence) earliest = std::min(earliest, total_order_key(e["startOffset"].get<double>()));
  return earliest;
}

// Builds one version of the bullet summary in `out`. It holds references to the request and the
// labels, which must outlive it.
struct Writer {
  const RenderRequest& request;
  const Labels& labels;
  bool markdown;
  std::vector<std::string>* used;  // collected by the Markdown pass only
  std::string out;

  std::string owner_text(const Value& owner) const {
    if (!owner.is_string()) return "";
    const auto& text = owner.get_ref<const std::string&>();
    if (text == summary::me_owner) {
      // The user is looked up as speaker number "0"; the language's word for "You" serves when no
      // name is found.
      return speaker_name_for_number("0", request.speaker_names).value_or(std::string(labels.user));
    }
    if (text.starts_with(summary::speaker_owner_prefix)) {
      std::string_view digits = std::string_view(text).substr(summary::speaker_owner_prefix.size());
      // std::from_chars does not accept a plus sign, so it is removed by hand. An owner with a
      // minus sign is returned as it stands.
      if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        if (digits.front() == '-') return text;
        digits.remove_prefix(1);
      }
      const bool all_digits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
      });
      std::uint64_t number = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // After the prefix, "+3" and "003" both become number 3, and the lookup uses the plain
      // decimal "3". Zero, other characters or a number too large for 64 bits fall through to the
      // raw owner text.
      if (all_digits && error == std::errc() && end == digits.data() + digits.size() && number >= 1) {
        const std::string decimal = std::to_string(number);
        return speaker_name_for_number(decimal, request.speaker_names)
            .value_or(std::string(labels.speaker) + " " + decimal);
      }
    }
    return text;
  }

  std::string evidence_link(const Value& evidence) const {
    const double start = evidence["startOffset"].get<double>();
    return "[" + clock_label(start) + "](pelkovox-meeting://" + request.meeting_id + "/line/" +
           text_of(evidence, "lineID") + "?t=" + seconds_text(start) + ")";
  }

  void citation(const Value& fact) {
    const auto& evidence = fact["evidence"];
    if (evidence.empty()) return;
    std::vector<const Value*> ordered;
    for (const auto& e : evidence) ordered.push_back(&e);
    // Evidence may come in any order. Offsets 75, 10 and 40 yield a range from 00:10 to 01:15;
    // when all offsets are equal, the first link stands alone.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Value* a, const Value* b) {
      return (*a)["startOffset"].get<double>() < (*b)["startOffset"].get<double>();
    });
    out += " (" + evidence_link(*ordered.front());
    if (ordered.size() >= 2 &&
        (*ordered.back())["startOffset"].get<double>() > (*ordered.front())["startOffset"].get<double>()) {
      out += "\u2013" + evidence_link(*ordered.back());
    }
    out += ")";
  }

  void fact_line(const Value& fact) {
    out += "- " + replace_speaker_placeholders(text_of(fact, "text"), request.speaker_names);
    // The owner is written for actions only, while a deadline is written for a fact of any kind.
    if (text_of(fact, "kind") == "action") {
      const std::string owner = owner_text(fact["owner"]);
      if (!owner.empty()) {
        out += " \u2014 ";
        out.append(labels.owner);
        out += ": " + owner;
      }
    }
    if (const auto& deadline = fact["deadline"]; deadline.is_string() && !deadline.get_ref<const std::string&>().empty()) {
      out += " \u2014 ";
      out.append(labels.deadline);
      out += ": " + deadline.get<std::string>();
    }
    if (markdown) citation(fact);
    out += '\n';
    // Recorded as the line is written, so the ids follow the order of the output and leave out
    // facts that the preset skips.
    if (used != nullptr) used->push_back(text_of(fact, "id"));
  }

  void heading(std::string_view kind) {
    out += "## ";
    out.append(summary::section_title_for_kind(request.language, kind));
    out += "\n\n";
  }

  // The sections of a bullet preset; the no-facts line when none is written.
  void sections(std::string_view preset, const std::vector<const Value*>& shown) {
    // `out` may already hold the fallback notice, so whether a section was written is judged by
    // growth from here, not by emptiness.
    const std::size_t start = out.size();
    if (preset == "lecture") {
      if (!shown.empty()) {
        heading("topic");
        for (const auto* fact : shown) fact_line(*fact);
        out += '\n';
      }
    } else if (preset == "brief") {
      bool opened = false;
      for (const auto* fact : shown) {
        const auto& kind = text_of(*fact, "kind");
        // The brief preset puts decisions and actions under one shared heading, opened at the
        // first match so that no empty section appears.
        if (kind != "decision" && kind != "action") continue;
        if (!opened) heading("combined");
        opened = true;
        fact_line(*fact);
      }
    } else {
      // Sections follow the order of fact_kinds, and facts keep their time order within each. A
      // fact whose kind is not in that list gets no line.
      for (const auto kind : summary::fact_kinds) {
        bool opened = false;
        for (const auto* fact : shown) {
          if (text_of(*fact, "kind") != kind) continue;
          if (!opened) heading(kind);
          opened = true;
          fact_line(*fact);
        }
        if (opened) out += '\n';
      }
    }
    if (out.size() == start) {
      out.append(labels.no_facts);
      out += '\n';
    }
  }
};

std::string unit_text(const Value& unit, std::string_view key) {
  if (!unit.is_object()) return "";
  const auto found = unit.find(key);
  return found != unit.end() && found->is_string() ? found->get<std::string>() : "";
}

struct Prose {
  std::string text;
  std::vector<std::string> used;
};

Prose composed_prose(const RenderRequest& request, const Labels& labels) {
  // The answer for each case without usable text: the no-facts line and no used ids.
  Prose prose{std::string(labels.no_facts) + "\n", {}};
  if (request.composed == nullptr || !request.composed->is_object()) return prose;
  const auto units = request.composed->find("units");
  if (units == request.composed->end() || !units->is_array() || units->empty()) return prose;
  const std::string shape = unit_text(*request.composed, "shape");

  std::vector<std::string> used;
  std::string text;
  const auto replaced = [&](const Value& unit, std::string_view key) {
    return replace_speaker_placeholders(unit_text(unit, key), request.speaker_names);
  };
  for (std::size_t i = 0; i < units->size(); ++i) {
    const Value& unit = (*units)[i];
    if (unit.is_object()) {
      if (const auto ids = unit.find("factIDs"); ids != unit.end() && ids->is_array()) {
        for (const auto& id : *ids) {
          if (id.is_string()) used.push_back(id.get<std::string>());
        }
      }
    }
    // Paragraphs are joined by blank lines and carry no titles. Any other shape, a missing one
    // included, gets a heading per unit, and "chapters" adds the decision line when it is not
    // empty.
    if (shape == "paragraphs") {
      if (i > 0) text += "\n\n";
      text += replaced(unit, "text");
      continue;
    }
    text += "## " + replaced(unit, "title") + "\n\n" + replaced(unit, "text") + "\n\n";
    if (shape == "chapters") {
      const std::string decided = replaced(unit, "decided");
      if (!decided.empty()) {
        text += "**";
        text.append(labels.decided);
        text += ":** " + decided + "\n\n";
      }
    }
  }
  if (shape == "paragraphs") text += '\n';
  // Only paragraphs can be blank here, since a heading always leaves "##" in the text. The ids
  // collected so far are then dropped together with the text.
  if (text::trim(text, text::is_white_space).empty()) return prose;
  return {std::move(text), std::move(used)};
}

}  // namespace

std::vector<const Value*> shown_facts_in_order(const Value& facts) {
  struct Keyed {
    std::uint64_t key;
    const Value* fact;
  };
  std::vector<Keyed> shown;
  for (const auto& fact : facts) {
    const auto& importance = fact["importance"];
    if (!fact["supersededByID"].is_null()) continue;
    // Only an integer importance equal to the minor level hides a fact; a missing number or
    // another kind of value leaves it shown.
    if (importance.is_number_integer() && importance.get<std::int64_t>() == summary::minor_importance) continue;
    // The pointers refer to elements of `facts`, which must stay alive and unchanged while the
    // result is in use.
    shown.push_back({earliest_evidence_key(fact), &fact});
  }
  // The stable sort keeps facts with equal keys in their stored order.
  std::stable_sort(shown.begin(), shown.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::vector<const Value*> ordered;
  ordered.reserve(shown.size());
  for (const auto& keyed : shown) ordered.push_back(keyed.fact);
  return ordered;
}

std::string clock_label(double seconds) {
  const std::uint64_t whole = number::saturating_unsigned(seconds);
  const auto two_digits = [](std::uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  // Minutes and seconds below one hour, hours without padding from there on: 75 gives "01:15" and
  // 3725 gives "1:02:05".
  if (whole < 3600) return two_digits(whole / 60) + ":" + two_digits(whole % 60);
  return std::to_string(whole / 3600) + ":" + two_digits(whole / 60 % 60) + ":" + two_digits(whole % 60);
}

std::string seconds_text(double seconds) {
  // Fixed notation writes out every digit, and the largest double has 309 before the point, so the
  // buffer is far larger than usual offsets need.
  std::array<char, 400> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
  std::string text(buffer.data(), result.ptr);
  // Whole numbers come out without a point, so 75 becomes "75.0" and the link's time always reads
  // as a decimal.
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

Value render_summary(const RenderRequest& request) {
  const Labels& labels = labels_for(request.language);
  const auto shown = shown_facts_in_order(request.fact_layer["facts"]);
  std::vector<std::string> used;
  std::string markdown;
  std::string plain;

  if (!summary::is_prose_preset(request.preset) || request.prose_fallback) {
    // A prose preset in fallback uses the sections of "standard", but the answer still reports the
    // preset that was requested.
    const std::string_view preset =
        summary::is_prose_preset(request.preset) ? std::string_view("standard") : std::string_view(request.preset);
    Writer marked{request, labels, true, &used, {}};
    // Gets no `used` list, because a second pass over the same facts would enter each id twice.
    Writer unmarked{request, labels, false, nullptr, {}};
    if (request.prose_fallback && summary::is_prose_preset(request.preset)) {
      for (auto* writer : {&marked, &unmarked}) {
        writer->out.append(labels.prose_fallback);
        writer->out += "\n\n";
      }
    }
    marked.sections(preset, shown);
    unmarked.sections(preset, shown);
    markdown = std::move(marked.out);
    plain = std::move(unmarked.out);
  } else {
    Prose prose = composed_prose(request, labels);
    markdown = std::move(prose.text);
    // Must stay a copy: both versions are moved into the answer separately, and composed prose has
    // no citations to leave out.
    plain = markdown;
    used = std::move(prose.used);
  }
  return {{"markdown", std::move(markdown)},
          {"plainText", std::move(plain)},
          {"preset", request.preset},
          {"language", request.language},
          {"factLayerVersion", request.fact_layer["version"]},
          {"renderedAt", request.rendered_at},
          {"usedFactIDs", std::move(used)}};
}

}  // namespace pelko::meetings
