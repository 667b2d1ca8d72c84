#include "Foundation/Stores/MeetingLinesText.h"

#include <QtCore/QString>

#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/Stores/MeetingTimeline.h"

namespace {

using Json = nlohmann::json;

constexpr std::string_view RecordLinesKey = "\"lines\":[";

std::string NormalizedRecordText(const Json& record) {
  return CoreBridge::MeetingNormalize(QString::fromStdString(record.dump())).toStdString();
}

// The text before the lines and after them, when the record without lines names its lines once.
std::optional<std::pair<std::string, std::string>> TextAroundLines(Json record) {
  record["lines"] = Json::array();
  const std::string text = NormalizedRecordText(record);
  const std::string empty = std::string(RecordLinesKey) + "]";
  const std::size_t at = text.find(empty);
  if (at == std::string::npos || text.find(empty, at + 1) != std::string::npos) return std::nullopt;
  return std::make_pair(text.substr(0, at + RecordLinesKey.size()), text.substr(at + RecordLinesKey.size()));
}

// The elements of a JSON array's inner text, split at the commas between them.
std::vector<std::string> ArrayElements(std::string_view inner) {
  std::vector<std::string> elements;
  if (inner.empty()) return elements;
  int depth = 0;
  bool quoted = false;
  bool escaped = false;
  std::size_t begin = 0;
  for (std::size_t at = 0; at < inner.size(); ++at) {
    const char c = inner[at];
    if (quoted) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    else if (c == '{' || c == '[') ++depth;
    else if (c == '}' || c == ']') --depth;
    else if (c == ',' && depth == 0) {
      elements.emplace_back(inner.substr(begin, at - begin));
      begin = at + 1;
    }
  }
  elements.emplace_back(inner.substr(begin));
  return elements;
}

// The inner text of the lines array of `text`, when it lies between `head` and `tail`.
std::optional<std::string_view> LinesBetween(std::string_view text, const std::string& head, const std::string& tail) {
  if (text.size() < head.size() + tail.size() || text.substr(0, head.size()) != head ||
      text.substr(text.size() - tail.size()) != tail) {
    return std::nullopt;
  }
  return text.substr(head.size(), text.size() - head.size() - tail.size());
}

}  // namespace

std::optional<MeetingLinesText::Line> MeetingLinesText::Parsed(std::string text) {
  const Json line = Json::parse(text, nullptr, false);
  if (!line.is_object()) return std::nullopt;
  const auto start = line.find("startOffset");
  const auto end = line.find("endOffset");
  const auto channel = line.find("channel");
  const auto id = line.find("id");
  if (start == line.end() || !start->is_number() || end == line.end() || !end->is_number() || channel == line.end() ||
      !channel->is_string() || id == line.end() || !id->is_string()) {
    return std::nullopt;
  }
  return Line{start->get<double>(), end->get<double>(), channel->get<std::string>(), id->get<std::string>(),
              std::move(text)};
}

std::optional<MeetingLinesText> MeetingLinesText::Of(const Json& record) {
  const auto around = TextAroundLines(record);
  if (!around) return std::nullopt;
  const std::string whole = NormalizedRecordText(record);
  const auto inner = LinesBetween(whole, around->first, around->second);
  if (!inner) return std::nullopt;
  MeetingLinesText text;
  text.head_ = around->first;
  text.tail_ = around->second;
  for (std::string& element : ArrayElements(*inner)) {
    std::optional<Line> line = Parsed(std::move(element));
    if (!line) return std::nullopt;
    text.lines_.push_back(std::move(*line));
  }
  const auto lines = record.find("lines");
  if (lines == record.end() || !lines->is_array() || lines->size() != text.lines_.size()) return std::nullopt;
  return text;
}

std::optional<std::size_t> MeetingLinesText::Insert(const Json& line) {
  // The line's normalised form is the one the core gives it in a record of its own.
  static const std::optional<std::pair<std::string, std::string>> alone = TextAroundLines(Json::object());
  if (!alone) return std::nullopt;
  const std::string written = NormalizedRecordText(Json{{"lines", Json::array({line})}});
  const auto inner = LinesBetween(written, alone->first, alone->second);
  if (!inner) return std::nullopt;
  std::optional<Line> parsed = Parsed(std::string(*inner));
  if (!parsed) return std::nullopt;
  // Where a sort that keeps equal lines in order puts a line added last.
  std::size_t at = lines_.size();
  const auto place = [](const Line& line) { return MeetingTimeline::Place{line.Start, line.Channel == "me", line.Id}; };
  while (at > 0 && MeetingTimeline::Before(place(*parsed), place(lines_[at - 1]))) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(*parsed));
  return at;
}

// A normalised line decodes to itself.
Json MeetingLinesText::LineAt(std::size_t at) const { return Json::parse(lines_.at(at).Text); }

double MeetingLinesText::PreviousEnd(const std::string& channel) const {
  double end = 0;
  bool found = false;
  for (const Line& line : lines_) {
    if (line.Channel != channel) continue;
    end = found ? std::max(end, line.End) : line.End;
    found = true;
  }
  return end;
}

std::string MeetingLinesText::Text() const {
  std::size_t size = head_.size() + tail_.size() + lines_.size();
  for (const Line& line : lines_) size += line.Text.size();
  std::string text;
  text.reserve(size);
  text += head_;
  for (std::size_t at = 0; at < lines_.size(); ++at) {
    if (at > 0) text += ',';
    text += lines_[at].Text;
  }
  text += tail_;
  return text;
}
