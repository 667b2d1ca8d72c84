// The label in front of a meeting line, with and without the speaker display.
#include <gtest/gtest.h>

#include "MeetingWindows/MeetingSpeakerLabel.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// One row of the table: the arguments for the label and the text it must give. A missing
// showSpeakers and a false one both mean that the display is off, and then the channel alone
// decides the label.
struct LabelCase {
  const char* what;
  json line;
  bool anyLabelled;
  // Used as it stands when it is not empty, so " Ira " keeps its spaces.
  QString owner;
  std::optional<bool> showSpeakers;
  // The expected text: a key of the table, formatted with `number` when it is above 0, or itself.
  QString expected;
  int number = 0;
};

TEST(MeetingSpeakerLabel, LabelsEachKindOfLine) {
  const Strings strings = Strings::For(u"en"_s);
  // The keys are the speaker numbers as text. Speaker 3 has a blank name and speaker 4 a number
  // instead of a text; both fall back to the numbered label.
  const json names = {{"2", "Olena"}, {"3", "   "}, {"4", 7}};
  const LabelCase cases[] = {
      {"own line, display off", {{"channel", "me"}}, true, u"Ira"_s, std::nullopt, u"overlay.meeting.me"_s},
      {"numbered, display off", {{"channel", "participants"}, {"speaker", 2}}, true, {}, false,
       u"overlay.meeting.participants"_s},
      {"own line, no owner", {{"channel", "me"}}, true, {}, true, u"meeting.speakers.owner.label"_s},
      {"own line, owner", {{"channel", "me"}}, true, u" Ira "_s, true, u" Ira "_s},
      {"named speaker", {{"channel", "participants"}, {"speaker", 2}}, true, {}, true, u"Olena"_s},
      {"blank name", {{"channel", "participants"}, {"speaker", 3}}, true, {}, true, u"overlay.meeting.speaker"_s, 3},
      {"name not a text", {{"channel", "participants"}, {"speaker", 4}}, true, {}, true, u"overlay.meeting.speaker"_s, 4},
      {"no speaker, others labelled", {{"channel", "participants"}}, true, {}, true, u"overlay.meeting.unknownSpeaker"_s},
      {"no speaker, none labelled", {{"channel", "participants"}, {"speaker", 0}}, false, {}, true,
       u"overlay.meeting.participants"_s},
      {"speaker not a number", {{"channel", "participants"}, {"speaker", "2"}}, true, {}, true,
       u"overlay.meeting.unknownSpeaker"_s},
      {"no channel", json::object(), false, {}, true, u"overlay.meeting.participants"_s},
  };
  for (const LabelCase& c : cases) {
    // A text that is no key of the table, such as "Olena", comes back unchanged, so names and keys
    // share one column.
    const QString text = strings.get_Item(c.expected);
    const QString expected = c.number > 0 ? text.arg(c.number) : text;
    EXPECT_EQ(MeetingSpeakerLabel::For(c.line, &names, c.anyLabelled, c.owner, strings, c.showSpeakers), expected)
        << c.what;
  }
  // With no names at all, speaker 2 gets the numbered label instead of the "Olena" of the table
  // above.
  EXPECT_EQ(MeetingSpeakerLabel::For({{"channel", "participants"}, {"speaker", 2}}, nullptr, true, {}, strings, true),
            strings.get_Item(u"overlay.meeting.speaker"_s).arg(2))
      << "a record without names";
}

}  // namespace
