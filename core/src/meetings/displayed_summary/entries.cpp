#include <optional>
#include <string>

#include "json/entry.h"
#include "pelko_core.h"
#include "text/pieces.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

// Line breaks as "\n" whatever the editor wrote, so that an unchanged edit compares equal.
std::string with_line_feeds(std::string_view text) {
  std::string normalized;
  normalized.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\r') {
      normalized += text[k];
    } else {
      normalized += '\n';
      if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
    }
  }
  return normalized;
}

// The user's edit worth keeping: none when it is blank or says what the rendered summary says.
std::optional<std::string> normalized_edit(const std::optional<std::string>& edited,
                                           const std::optional<std::string>& rendered_markdown) {
  if (!edited || text::white_space_words(*edited).empty()) return std::nullopt;
  std::string normalized = with_line_feeds(*edited);
  if (rendered_markdown && normalized == with_line_feeds(*rendered_markdown)) return std::nullopt;
  return normalized;
}

// Absent fields stay out of the answer.
void put(Value& answer, const char* key, const std::optional<std::string>& text) {
  if (text) answer[key] = *text;
}

Value displayed_answer(const Keys& keys) {
  const auto edited = keys.optional<json::Text>("edited");
  const auto rendered_markdown = keys.optional<json::Text>("renderedMarkdown");
  const auto rendered_plain_text = keys.optional<json::Text>("renderedPlainText");
  const auto edit = normalized_edit(edited, rendered_markdown);
  Value answer = Value::object();
  put(answer, "markdown", edit ? edit : rendered_markdown);
  // An edit has no separate plain form: the edited text is what the user reads and copies.
  put(answer, "plainText", edit ? edit : rendered_plain_text);
  put(answer, "normalizedEdited", edit);
  return answer;
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_displayed_summary(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::displayed_answer);
}

}
