#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// A meeting record's file text held as the text before its lines, each line's text and the text
// after them, so that a new line is put in place without reading, decoding or normalising the whole
// record again. The text is exactly what the core's normalisation writes for the record: the lines
// in their timeline order, each in its normalised form.
class MeetingLinesText {
 public:
  // The record's text split around its lines; none when the normalised text cannot be split with
  // certainty, and the record is then written whole as before.
  static std::optional<MeetingLinesText> Of(const nlohmann::json& record);

  // Puts a new line where the timeline order puts it and answers that place; none when its
  // normalised form could not be told apart, and nothing changed.
  std::optional<std::size_t> Insert(const nlohmann::json& line);
  // The line at `at` as the core decodes it.
  nlohmann::json LineAt(std::size_t at) const;
  // The largest end among the channel's lines; 0 when it has none.
  double PreviousEnd(const std::string& channel) const;
  std::string Text() const;

 private:
  struct Line {
    double Start = 0;
    double End = 0;
    std::string Channel;
    std::string Id;
    std::string Text;
  };
  // The decoded line's place keys and its text; none when the text is no line object.
  static std::optional<Line> Parsed(std::string text);

  std::string head_;
  std::string tail_;
  std::vector<Line> lines_;
};
