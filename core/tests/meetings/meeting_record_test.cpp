/*
 * Checks how stored meetings are read, repaired and shown. Decoding turns loose JSON into a record
 * with every expected key, normalising does the same without a fallback id, and interrupting marks
 * a summary that was still running. The later tests take lines from such records and derive the
 * index entry, the translation language, the pieces shown for a line and the exported transcript.
 * Bad values inside a request mostly fall back to defaults, while a request of the wrong overall
 * shape is refused.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The id a record or index entry gets when it has none and the caller offers no fallback.
constexpr const char* nil_id = "00000000-0000-0000-0000-000000000000";
// The two ids differ in their last digit only. The tests list b before a, so that an answer in
// input order would show up as wrong.
constexpr const char* line_a = "00000000-0000-0000-0000-00000000000a";
constexpr const char* line_b = "00000000-0000-0000-0000-00000000000b";

TEST(MeetingRecord, DecodeFillsEveryKey) {
  // The whole object is compared, so a key that is missing or added fails the test as well as a
  // wrong default. A record that says nothing about its completion reads as interrupted, not as
  // completed.
  const Value decoded = call_json(pelko_meeting_record_decode, {{"raw", Value::object()}, {"fallbackID", "from-file"}});
  EXPECT_EQ(decoded, Value({{"id", "from-file"},
                            {"title", ""},
                            {"startedAt", 0},
                            {"endedAt", nullptr},
                            {"completion", "interrupted"},
                            {"applicationDisplayName", nullptr},
                            {"lines", Value::array()},
                            {"summaryState", "notRequested"},
                            {"speakerNames", Value::object()},
                            {"audio", nullptr},
                            {"factLayer", nullptr},
                            {"summaryJob", nullptr},
                            {"renderedSummary", nullptr},
                            {"summaryPreset", nullptr},
                            {"summaryLanguage", nullptr}}));
  // An empty object is a readable record, but raw itself must be present and be an object; the
  // fallback id alone is not enough.
  EXPECT_FALSE(call(pelko_meeting_record_decode, R"({"raw":[],"fallbackID":"x"})"));
  EXPECT_FALSE(call(pelko_meeting_record_decode, R"({"fallbackID":"x"})"));
}

TEST(MeetingRecord, DecodeKeepsWhatItReads) {
  // The input mixes three kinds of content: values to keep as they are, nested entries to filter,
  // such as the name 7 and the key extra, and the top-level key laterKey, which decoding does not
  // know. The lines are deliberately out of time order.
  const Value raw = {{"id", "m1"},
                     {"title", "Standup"},
                     {"startedAt", 1700000000},
                     {"endedAt", 1700000600},
                     {"completion", "completed"},
                     {"applicationDisplayName", "Zoom"},
                     {"lines", {{{"id", line_b}, {"channel", "participants"}, {"startOffset", 4}, {"speaker", 2}},
                                {{"id", line_a}, {"channel", "me"}, {"startOffset", 1}, {"originalText", "hi"}}}},
                     {"summaryState", "completed"},
                     {"speakerNames", {{"2", "Ann"}, {"3", 7}}},
                     {"audio", {{"ownership", "managed"}, {"fileURL", "/data/m1.m4a"}, {"extra", 1}}},
                     {"factLayer", {{"facts", Value::array()}, {"version", 3}}},
                     {"renderedSummary", {{"markdown", "# S"}, {"renderedAt", 5}}},
                     {"summaryPreset", "brief"},
                     {"summaryLanguage", "uk"},
                     {"editedMarkdown", "mine"},
                     {"laterKey", {1, 2}}};
  // The record has an id of its own, so the fallback must not replace it.
  const Value decoded = call_json(pelko_meeting_record_decode, {{"raw", raw}, {"fallbackID", "ignored"}});
  // laterKey is in this list because unknown top-level keys have to survive decoding; otherwise
  // reading and saving a record would lose them.
  for (const char* key : {"id", "title", "startedAt", "endedAt", "completion", "applicationDisplayName", "summaryState",
                          "summaryPreset", "summaryLanguage", "editedMarkdown", "laterKey"}) {
    EXPECT_EQ(decoded[key], raw[key]) << key;
  }
  EXPECT_EQ(decoded["lines"][0]["id"], line_a);  // timeline order
  EXPECT_EQ(decoded["lines"][1]["speaker"], 2);
  // Speaker 3 has a number for a name, so that one entry is dropped and the rest of the map stays.
  EXPECT_EQ(decoded["speakerNames"], Value({{"2", "Ann"}}));
  // Inside audio an unknown key is dropped, unlike at the top level of the record.
  EXPECT_EQ(decoded["audio"], Value({{"ownership", "managed"}, {"fileURL", "/data/m1.m4a"}}));
  EXPECT_EQ(decoded["factLayer"], Value({{"facts", Value::array()}, {"version", 3}}));
  EXPECT_EQ(decoded["renderedSummary"]["markdown"], "# S");
  // The input has no plainText, so it is filled from the markdown with the heading mark still in
  // it.
  EXPECT_EQ(decoded["renderedSummary"]["plainText"], "# S");

  // Unknown enumerations and wrong kinds read as their defaults; normalising a decoded record changes nothing.
  const Value odd = call_json(pelko_meeting_record_decode,
                              {{"raw", {{"id", ""}, {"completion", "Completed"}, {"summaryState", 3}, {"lines", "x"},
                                        {"startedAt", 1.5}, {"editedMarkdown", nullptr}}},
                               {"fallbackID", "f"}});
  // An empty id counts as none, so the fallback is used.
  EXPECT_EQ(odd["id"], "f");
  EXPECT_EQ(odd["completion"], "interrupted");
  EXPECT_EQ(odd["summaryState"], "notRequested");
  EXPECT_EQ(odd["lines"], Value::array());
  // A start with a fraction is not rounded to 1 or 2; it is the wrong kind and reads as the
  // default.
  EXPECT_EQ(odd["startedAt"], 0);
  // This key is left out when it holds null, whereas keys such as endedAt are always written and
  // may be null.
  EXPECT_FALSE(odd.contains("editedMarkdown"));
  EXPECT_EQ(call_json(pelko_meeting_record_normalize, decoded), decoded);
  // Normalising takes the bare record, so there is no file name to fall back on and the nil id is
  // used.
  EXPECT_EQ(call_json(pelko_meeting_record_normalize, Value::object())["id"], nil_id);
  EXPECT_FALSE(call(pelko_meeting_record_normalize, "[]"));
}

TEST(MeetingRecord, InterruptedSummary) {
  const Value running = {{"id", "m"}, {"summaryState", "running"}, {"summaryJob", {{"phase", "extracting"}, {"chunksTotal", 4}}}};
  // The state and the phase of the job change together, and chunksTotal is carried over. Nothing
  // else is added: the answer has only the keys of the input, without the defaults that decoding
  // fills in.
  EXPECT_EQ(call_json(pelko_meeting_record_interrupt, running),
            Value({{"id", "m"}, {"summaryState", "interrupted"}, {"summaryJob", {{"phase", "interrupted"}, {"chunksTotal", 4}}}}));
  // A running summary without a job is still marked as interrupted.
  EXPECT_EQ(call_json(pelko_meeting_record_interrupt, {{"summaryState", "running"}})["summaryState"], "interrupted");
  // Settled states must come back exactly as they went in, even when a failed summary still
  // carries a job with an unfamiliar phase spelling.
  for (const Value& unchanged : {Value({{"summaryState", "completed"}, {"summaryJob", {{"phase", "completed"}}}}),
                                 Value({{"summaryState", "failed"}, {"summaryJob", {{"phase", "Extracting"}}}}),
                                 Value({{"summaryState", "notRequested"}})}) {
    EXPECT_EQ(call_json(pelko_meeting_record_interrupt, unchanged), unchanged);
  }
  EXPECT_FALSE(call(pelko_meeting_record_interrupt, "[]"));
}

TEST(MeetingRecord, IndexEntry) {
  // An index entry takes its count from lineCount and never looks into lines, which is why a
  // string there does no harm. Neither lines nor any other unlisted key appears in the answer.
  EXPECT_EQ(call_json(pelko_meeting_index_entry_decode,
                      {{"title", "Standup"}, {"startedAt", 1700000000}, {"lines", "unread"}, {"lineCount", 3},
                       {"hasAudio", true}, {"summaryState", "completed"}}),
            Value({{"id", nil_id},
                   {"title", "Standup"},
                   {"startedAt", 1700000000},
                   {"endedAt", nullptr},
                   {"completion", "interrupted"},
                   {"applicationDisplayName", nullptr},
                   {"lineCount", 3},
                   {"hasAudio", true},
                   {"summaryState", "completed"}}));
  // A negative count is raised to 0, and a word is not read as a boolean.
  const Value odd = call_json(pelko_meeting_index_entry_decode, {{"id", "m"}, {"lineCount", -1}, {"hasAudio", "yes"}});
  EXPECT_EQ(odd["id"], "m");
  EXPECT_EQ(odd["lineCount"], 0);
  EXPECT_EQ(odd["hasAudio"], false);
  EXPECT_FALSE(call(pelko_meeting_index_entry_decode, "1"));
}

TEST(MeetingRecord, ConstantsAndDeletionRoute) {
  EXPECT_EQ(call(pelko_meeting_record_constants, nullptr),
            R"({"channels":["me","participants"],"completions":["completed","interrupted","failed"]})");
  // Managed audio is deleted along with the record only on the exact word managed. User, null, a
  // missing key and even a different case all keep the audio, so doubt never costs a recording;
  // only a non-string value is refused.
  EXPECT_EQ(call(pelko_meeting_deletion_route, R"({"ownership":"managed"})"), R"({"route":"includingManagedAudio"})");
  for (const char* kept : {R"({"ownership":"user"})", R"({"ownership":null})", R"({"ownership":"Managed"})", "{}"}) {
    EXPECT_EQ(call(pelko_meeting_deletion_route, kept), R"({"route":"recordOnly"})") << kept;
  }
  EXPECT_FALSE(call(pelko_meeting_deletion_route, R"({"ownership":1})"));
}

TEST(MeetingRecord, TranslationTarget) {
  const auto line = [](const Value& language, const Value& text) {
    return Value({{"translatedLanguage", language}, {"translatedText", text}});
  };
  // Lines with text count as de 3, uk 2 and ru 1. The empty ru line matters: if it counted, ru
  // would tie with uk and win the first check below as the earlier target.
  const Value lines = {line("ru", "a"), line("uk", "b"), line("uk", "c"), line("de", "d"), line("de", "e"),
                       line("de", "f"), line("ru", ""), "not a line"};
  const auto target = [&](const Value& targets) {
    return call_json(pelko_meeting_record_target, {{"lines", lines}, {"targets", targets}})["target"];
  };
  // The language with the most translated lines wins, but only among the targets, so de is passed
  // over despite its 3 lines.
  EXPECT_EQ(target({"ru", "uk"}), "uk");
  EXPECT_EQ(target({"ru", "en"}), "ru");
  // No line is translated into en, so there is no target to name.
  EXPECT_EQ(target(Value::array({"en"})), nullptr);
  // Each language has one line here, and uk comes first among the lines, so only the order of the
  // targets can give ru.
  EXPECT_EQ(call_json(pelko_meeting_record_target, {{"lines", {line("uk", "b"), line("ru", "a")}}, {"targets", {"ru", "uk"}}})["target"],
            "ru");  // a tie goes to the earlier target
  EXPECT_FALSE(call(pelko_meeting_record_target, R"({"lines":null,"targets":[]})"));
}

TEST(MeetingRecord, LinePieces) {
  const Value line = {{"originalText", "hello"}, {"translatedText", "привет"}, {"translatedLanguage", "ru"}};
  const Value original = {{"text", "hello"}, {"isOriginal", true}};
  const Value translated = {{"text", "привет"}, {"isOriginal", false}};
  struct Case {
    Value line;
    const char* mode;
    const char* target;
    Value pieces;
  };
  // The original comes before the translation when both are shown. An empty target accepts a
  // translation into any language, as does a translation that names no language. Text that is
  // empty or missing yields no piece, so an empty line gives an empty list.
  const Case cases[] = {
      {line, "english", "ru", {original}},
      {line, "russian", "ru", {translated}},
      {line, "both", "", {original, translated}},
      {line, "both", "uk", {original}},         // a translation into another language is not shown
      {line, "russian", "uk", {original}},      // nor replaces the words
      {{{"originalText", ""}, {"translatedText", "x"}}, "both", "ru", {{{"text", "x"}, {"isOriginal", false}}}},
      {Value::object(), "both", "ru", Value::array()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_meeting_line_pieces, {{"line", c.line}, {"mode", c.mode}, {"translationTarget", c.target}})["pieces"],
              c.pieces)
        << c.mode << " " << c.target;
  }
  // An unknown mode is refused rather than treated as one of the three known ones.
  EXPECT_FALSE(call(pelko_meeting_line_pieces, R"({"line":{},"mode":"original"})"));
  EXPECT_FALSE(call(pelko_meeting_line_pieces, R"({"line":"x","mode":"both"})"));
}

TEST(MeetingRecord, TranscriptExport) {
  // The starts are out of order to show that the export sorts them, and the line at 66 has no text
  // and must leave no trace. A line with a speaker number is headed Speaker 2, one without it
  // Participants.
  const Value lines = {
      {{"id", line_b}, {"channel", "participants"}, {"startOffset", 3725.9}, {"originalText", "bye"}, {"speaker", 2}},
      {{"id", line_a}, {"channel", "me"}, {"startOffset", 7.2}, {"originalText", "hi"}, {"translatedText", "привіт"}},
      {{"channel", "participants"}, {"startOffset", 65}, {"originalText", "so"}},
      {{"channel", "participants"}, {"startOffset", 66}, {"originalText", ""}}};
  const auto exported = [&](const Value& title, const Value& application, const char* format) {
    return call_json(pelko_meeting_markdown, {{"title", title},
                                              {"date", "19.12.2026 10:00"},
                                              {"applicationDisplayName", application},
                                              {"lines", lines},
                                              {"format", format}})["text"];
  };
  // Fractions of a second are cut off: 3725.9 becomes 3725, which is 1 hour, 2 minutes and 5
  // seconds. Hours appear only when needed, so 65 gives 1:05. The two spaces before the
  // translation are a Markdown hard line break; without them both texts would run together when
  // rendered.
  EXPECT_EQ(exported("Standup", "Zoom", "markdown"),
            "# Standup\n\n19.12.2026 10:00 · Zoom\n\n**[0:07] Me:** hi  \n→ привіт\n\n**[1:05] Participants:** so\n\n"
            "**[1:02:05] Speaker 2:** bye\n");
  // Without a title there is no heading, and without an application the separator after the date
  // goes too.
  EXPECT_EQ(exported("", nullptr, "text"),
            "19.12.2026 10:00\n\n[0:07] Me: hi\n→ привіт\n\n[1:05] Participants: so\n\n[1:02:05] Speaker 2: bye\n");
  // A start beyond every clock is held at the largest one rather than cast out of range.
  EXPECT_EQ(call_json(pelko_meeting_markdown,
                      {{"title", ""}, {"date", "d"}, {"applicationDisplayName", nullptr}, {"format", "text"},
                       {"lines", {{{"channel", "participants"}, {"startOffset", 0x1p64}, {"originalText", "x"}}}}})["text"],
            "d\n\n[5124095576030431:00:15] Participants: x\n");
  // The title may be empty, as above, but it may not be missing.
  for (const char* refused : {R"({"title":"t","date":"d","lines":[],"format":"html"})",
                              R"({"title":"t","date":"d","lines":{},"format":"text"})",
                              R"({"date":"d","lines":[],"format":"text"})"}) {
    EXPECT_FALSE(call(pelko_meeting_markdown, refused)) << refused;
  }
}

}  // namespace
}  // namespace pelko::testing
