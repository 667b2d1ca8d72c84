/*
 * Covers stored transcript records from decoding to display: reading current and old line forms,
 * summarising a record for the history list, joining its text, deciding whether to store it, and
 * appending recognized pieces. Requests go through JSON entry points, and many answers are
 * compared as exact text, which also fixes key order and number format. Decoding turns old lines
 * into the current form, and the summary and text tests then work with lines and dictationLines.
 * Values of a wrong type mostly refuse the whole record, while unknown codes and outcomes are read
 * as null.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/reader.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

// Calls an entry that is expected to answer. On a refusal the test is marked failed and a null
// Value is returned, so the caller continues without dereferencing an empty answer.
Value record_answer(Entry entry, const Value& request) {
  const auto answer = call(entry, json::write(request));
  EXPECT_TRUE(answer) << request.dump();
  return answer ? *json::parse(*answer) : Value();
}

// Builds an expected decoded line. translatedLanguage is null throughout, since the old forms
// carry no such code.
Value line(Value language, const char* text, Value translated = nullptr) {
  return {{"language", std::move(language)}, {"text", text}, {"translated", std::move(translated)},
          {"translatedLanguage", nullptr}};
}

const Value old_line = {{"english", "Hello"}, {"russian", "Привет"}};

TEST(TranscriptRecord, DecodesTheCurrentAndOldForms) {
  // An empty record is valid and gets its defaults. dictationLines stays null when absent, while
  // an empty list is kept as a list; the summary counts phrases differently for the two.
  EXPECT_EQ(call(pelko_transcript_record_decode, "{}"),
            R"({"dictationLines":null,"id":null,"lines":[],"outcome":null,"sourceName":"","startedAt":-978307200.0})");
  struct Case {
    const char* name;
    Value record;
    Value lines;
  };
  // A non-null text marks the current form, so an english key beside it is ignored, while a null
  // text still reads as the old form. For old lines the source name chooses the roles: dictation
  // takes the Russian as text and the English as translation, the secretary source keeps only the
  // Russian, and other sources take English first with Russian as translation, or Russian alone as
  // "ru". An absent translation stays null and an empty one stays empty.
  const Case cases[] = {
      {"old dictation", {{"sourceName", "надиктовка"}, {"lines", {old_line}}}, {line(nullptr, "Привет", "Hello")}},
      {"old subtitles", {{"sourceName", "any"}, {"lines", {old_line}}}, {line("en", "Hello", "Привет")}},
      {"old subtitles, Russian only", {{"lines", {{{"russian", "Привет"}, {"text", nullptr}}}}}, {line("ru", "Привет")}},
      {"old secretary", {{"sourceName", "секретарь"}, {"lines", {old_line}}}, {line(nullptr, "Привет")}},
      {"empty old dictation line stays",
       {{"sourceName", "history.source.dictation"}, {"lines", {Value::object(), {{"english", ""}}}}},
       {line(nullptr, ""), line(nullptr, "", "")}},
      {"unsupported codes read as absent",
       {{"lines", {{{"text", "x"}, {"language", "xx"}, {"translatedLanguage", "EN"}, {"english", "y"}}}}},
       {line(nullptr, "x")}},
      {"current form kept",
       {{"lines", {{{"text", "x"}, {"language", "uk"}, {"translated", ""}, {"translatedLanguage", "zh-Hant"}}}}},
       {{{"language", "uk"}, {"text", "x"}, {"translated", ""}, {"translatedLanguage", "zh-Hant"}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(record_answer(pelko_transcript_record_decode, c.record)["lines"], c.lines) << c.name;

  // Several conversions at once: the old source name becomes its key, the unknown outcome
  // "stopped" becomes null, the integer time is written as a floating-point number, and the extra
  // key is dropped.
  const Value record = record_answer(pelko_transcript_record_decode,
                                 {{"sourceName", "надиктовка"}, {"dictationLines", Value::array()}, {"outcome", "stopped"},
                                  {"startedAt", 1700000000}, {"id", "abc"}, {"extra", 1}});
  EXPECT_EQ(json::write(record),
            R"({"dictationLines":[],"id":"abc","lines":[],"outcome":null,"sourceName":"history.source.dictation","startedAt":1700000000.0})");
  EXPECT_EQ(record_answer(pelko_transcript_record_decode, {{"outcome", "clipboardOnly"}})["outcome"], "clipboardOnly");
}

TEST(TranscriptRecord, KeepsAnAttachedSummaryText) {
  // The summary is carried as a plain string, although its content looks like JSON.
  EXPECT_EQ(record_answer(pelko_transcript_record_decode, {{"id", "a"}, {"summary", R"({"topics":[]})"}})["summary"],
            R"({"topics":[]})");
  // Another kind is dropped, and the record is still read.
  for (const Value& summary : {Value(nullptr), Value(3), Value::object()}) {
    // A dropped summary leaves no key at all, unlike outcome or id, which appear as null.
    EXPECT_FALSE(record_answer(pelko_transcript_record_decode, {{"id", "a"}, {"summary", summary}}).contains("summary"))
        << summary;
  }
}

TEST(TranscriptRecord, RefusesValuesOfAnotherKind) {
  // Both entries get the same records, so the summary cannot accept one that the decoder refuses.
  // The strictness reaches into single lines: one number in place of a text refuses the whole
  // record.
  for (const char* record :
       {R"({"lines":[{"text":"x","language":5}]})", R"({"lines":[{"text":1}]})", R"({"lines":[{"english":1}]})",
        R"({"lines":[1]})", R"({"lines":{}})", R"({"dictationLines":[{"text":"a","kind":1,"translated":2}]})",
        R"({"dictationLines":"x"})", R"({"outcome":1})", R"({"startedAt":"1700000000"})", R"({"id":2})",
        R"({"sourceName":true})", "[]"}) {
    EXPECT_FALSE(call(pelko_transcript_record_decode, record)) << record;
    EXPECT_FALSE(call(pelko_transcript_record_summary, record)) << record;
  }
}

TEST(TranscriptRecord, DictationLinesKeepTheirCodesAsStored) {
  // "xx" survives here, whereas the same code in an ordinary line is read as null. The kind key is
  // not carried over.
  EXPECT_EQ(call(pelko_dictation_line_decode, R"({"text":"a","languageCode":"xx","kind":"dictation"})"),
            R"({"languageCode":"xx","text":"a","translated":null,"translatedLanguageCode":null})");
  EXPECT_EQ(call(pelko_dictation_line_decode, "{}"),
            R"({"languageCode":null,"text":"","translated":null,"translatedLanguageCode":null})");
  EXPECT_FALSE(call(pelko_dictation_line_decode, R"({"text":1})"));
  EXPECT_FALSE(call(pelko_dictation_line_decode, R"("a")"));
}

TEST(TranscriptRecord, LegacyFormatIsAQuotedKeyAnywhere) {
  struct Case {
    const char* text;
    bool found;
  };
  // The check looks for the double-quoted word in the raw text: the array element "russian" counts
  // although it is not a key, and single quotes do not. The text need not be JSON, as the first
  // row shows.
  const Case cases[] = {{"english russian", false}, {R"({"lines":[{"english":"a"}]})", true},
                        {R"(["x","russian"])", true}, {"'english'", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(record_answer(pelko_transcript_contains_legacy_format, {{"text", c.text}})["found"], c.found) << c.text;
  }
  EXPECT_FALSE(call(pelko_transcript_contains_legacy_format, "{}"));
}

TEST(TranscriptSummary, CountsPreviewsAndLabels) {
  // Each list starts with a line that has no text of its own, so the previews must look past it.
  // The first dictation line does have a translation, "t", which must not be taken for the
  // preview.
  const Value three = {{{"text", ""}, {"translated", ""}}, {{"text", "first"}, {"translated", "первая"}}, {{"text", "x"}}};
  const Value dictation = {{{"text", ""}, {"translated", "t"}}, {{"text", "said"}}};
  struct Case {
    const char* name;
    Value record;
    const char* answer;
  };
  // When dictationLines is present, even empty, its size is the phrase count; otherwise lines are
  // counted, hence 0 and 3 for the same lines. preview prefers the translation of a line and falls
  // back to its text, while dictationPreview uses the text. A cancelled outcome is labelled
  // cancelled only for a record with dictation lines and stopped without them. pasted has no
  // label.
  const Case cases[] = {
      {"dictation lines counted even when empty", {{"dictationLines", Value::array()}, {"lines", three}},
       R"({"dictationPreview":"","historyLabelKey":null,"phraseCount":0,"preview":"первая"})"},
      {"lines counted without dictation lines", {{"lines", three}, {"outcome", "pasted"}},
       R"({"dictationPreview":"","historyLabelKey":null,"phraseCount":3,"preview":"первая"})"},
      {"cancelled dictation", {{"dictationLines", dictation}, {"outcome", "cancelled"}},
       R"({"dictationPreview":"said","historyLabelKey":"history.outcome.cancelled","phraseCount":2,"preview":""})"},
      {"cancelled old record is stopped", {{"lines", {{{"text", "x"}}}}, {"outcome", "cancelled"}},
       R"({"dictationPreview":"","historyLabelKey":"history.outcome.stopped","phraseCount":1,"preview":"x"})"},
      {"clipboard", {{"outcome", "clipboardOnly"}},
       R"({"dictationPreview":"","historyLabelKey":"history.outcome.clipboard","phraseCount":0,"preview":""})"},
      {"unknown outcome", {{"outcome", "stopped"}},
       R"({"dictationPreview":"","historyLabelKey":null,"phraseCount":0,"preview":""})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_transcript_record_summary, json::write(c.record)), c.answer) << c.name;
  }
}

TEST(TranscriptText, JoinsLineTextsByMode) {
  // The four lines cover the combinations that matter when joining: both texts, an empty text, an
  // absent translation and an empty translation.
  const Value dictation = {{"dictationLines",
                            {{{"text", "Hello"}, {"translated", "Привет"}}, {{"text", ""}, {"translated", "Пока"}},
                             {{"text", "Bye"}}, {{"text", "Tail"}, {"translated", ""}}}}};
  const Value subtitles = {{"lines",
                            {{{"text", "Hello"}, {"translated", "Привет"}}, {{"text", ""}, {"translated", "Пока"}},
                             {{"text", "Bye"}}, {{"text", "Tail"}, {"translated", ""}}}}};
  struct Case {
    // The last two rows bind this reference to a temporary, which lives as long as cases because
    // the aggregate is initialised with braces. Giving Case a constructor that takes the reference
    // would leave it dangling.
    const Value& record;
    const char* mode;
    bool dictation;
    const char* text;
    bool has_text;
  };
  // Single-language modes skip empty parts and put a blank line between the rest. Modes a record
  // type does not know, such as "Original" for dictation or "original" for subtitles, act like
  // both. There the types differ for an empty text: dictation still writes its line break, giving
  // three in a row before "Пока", and subtitles leave it out. An empty translation adds a trailing
  // break to "Tail" in either type, an absent one adds nothing to "Bye".
  const Case cases[] = {
      {dictation, "original", true, "Hello\n\nBye\n\nTail", true},
      {dictation, "translated", true, "Привет\n\nПока", true},
      {dictation, "both", true, "Hello\nПривет\n\n\nПока\n\nBye\n\nTail\n", true},
      {dictation, "Original", true, "Hello\nПривет\n\n\nПока\n\nBye\n\nTail\n", true},
      {subtitles, "english", false, "Hello\n\nBye\n\nTail", true},
      {subtitles, "russian", false, "Привет\n\nПока", true},
      {subtitles, "original", false, "Hello\nПривет\n\nПока\n\nBye\n\nTail\n", true},
      {subtitles, "original", true, "", false},
      {{{"dictationLines", {{{"text", "a"}}}}}, "translated", true, "", false},
      {{{"lines", {{{"text", ""}, {"translated", ""}}}}}, "both", false, "", false},
  };
  for (const auto& c : cases) {
    const Value answer = record_answer(pelko_transcript_record_text,
                                   {{"record", c.record}, {"mode", c.mode}, {"dictation", c.dictation}});
    EXPECT_EQ(answer, Value({{"text", c.text}, {"hasText", c.has_text}})) << c.mode << " " << c.dictation;
  }
  // The mode "x" is not what gets these refused, since an unknown mode reads as both; each request
  // lacks a key or has one of the wrong type.
  for (const char* request : {R"({"mode":"x","dictation":true})", R"({"record":{},"dictation":true})",
                              R"({"record":{},"mode":"x","dictation":1})", R"({"record":[],"mode":"x","dictation":true})"}) {
    EXPECT_FALSE(call(pelko_transcript_record_text, request)) << request;
  }
}

TEST(TranscriptShouldStore, LinesOrAnOutcome) {
  struct Case {
    const char* request;
    std::optional<std::string> answer;
  };
  // A negative count stores nothing, just like zero. 2.0 and a count beyond the signed 64-bit
  // range are refused, not converted.
  const Case cases[] = {
      {R"({"lineCount":0,"hasOutcome":true})", R"({"store":true})"},
      {R"({"lineCount":0,"hasOutcome":false})", R"({"store":false})"},
      {R"({"lineCount":-4,"hasOutcome":false})", R"({"store":false})"},
      {R"({"lineCount":2,"hasOutcome":false})", R"({"store":true})"},
      {R"({"lineCount":2.0,"hasOutcome":false})", std::nullopt},
      {R"({"lineCount":9223372036854775808,"hasOutcome":false})", std::nullopt},
      {R"({"lineCount":1})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_transcript_should_store, c.request), c.answer) << c.request;
}

TEST(TranscriptAccumulator, ShortAndFullForms) {
  struct Case {
    const char* name;
    Value request;
    const char* answer;
  };
  // Integers on purpose: the answers must still show 2.0 and 1.0.
  const Value timing = {{"start", 2}, {"duration", 0.5}, {"confidence", 1}};
  const auto with = [&](Value request) {
    request.update(timing);
    return request;
  };
  // The short form gets only the length of the text so far and returns the separator and the new
  // segment; the full form gets the whole state and returns it extended. textStart is the old
  // length plus the separator: 5 + 1 = 6 for "world", whose outer spaces are trimmed first.
  // Lengths count user-visible characters: "e" with its accent and the joined emoji make 2, and
  // "a", CR LF, the marked "б" and "в" make 4. Earlier segments are passed through unread, so a
  // string or a number will do.
  const Case cases[] = {
      {"short, first", with({{"stateTextLength", 0}, {"text", "Hello"}}),
       R"({"segment":{"confidence":1.0,"duration":0.5,"start":2.0,"text":"Hello","textLength":5,"textStart":0},"separator":""})"},
      {"short, later", with({{"stateTextLength", 5}, {"text", "  world  "}}),
       R"({"segment":{"confidence":1.0,"duration":0.5,"start":2.0,"text":"world","textLength":5,"textStart":6},"separator":" "})"},
      {"short, graphemes", with({{"stateTextLength", 1}, {"text", "e\u0301\U0001F469\u200D\U0001F4BB"}}),
       "{\"segment\":{\"confidence\":1.0,\"duration\":0.5,\"start\":2.0,\"text\":\"e\u0301\U0001F469\u200D\U0001F4BB\","
       "\"textLength\":2,\"textStart\":2},\"separator\":\" \"}"},
      {"short, line breaks and Cyrillic marks", with({{"stateTextLength", 0}, {"text", "a\r\n\u0431\u0483\u0432"}}),
       "{\"segment\":{\"confidence\":1.0,\"duration\":0.5,\"start\":2.0,\"text\":\"a\\r\\n\u0431\u0483\u0432\","
       "\"textLength\":4,\"textStart\":0},\"separator\":\"\"}"},
      {"short, blank", {{"stateTextLength", 3}, {"text", " \n"}}, R"({"segment":null,"separator":""})"},
      {"full, first", with({{"text", "Hi"}, {"state", {{"text", ""}, {"segments", Value::array()}}}}),
       R"({"segments":[{"confidence":1.0,"duration":0.5,"start":2.0,"text":"Hi","textLength":2,"textStart":0}],"text":"Hi"})"},
      {"full, after a space", with({{"text", "Hi"}, {"state", {{"text", " "}, {"segments", {"kept as is"}}}}}),
       R"({"segments":["kept as is",{"confidence":1.0,"duration":0.5,"start":2.0,"text":"Hi","textLength":2,"textStart":2}],"text":"  Hi"})"},
      {"full, blank needs no timing", {{"text", "  "}, {"state", {{"text", "ab"}, {"segments", {1}}}}},
       R"({"segments":[1],"text":"ab"})"},
      {"negative length reads the full form",
       {{"text", "  "}, {"stateTextLength", -1}, {"state", {{"text", "ab"}, {"segments", Value::array()}}}},
       R"({"segments":[],"text":"ab"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_transcript_accumulator_append, json::write(c.request)), c.answer) << c.name;

  // Timing is required once there is text to append, and confidence is part of it. A blank text
  // needs no timing, but the state is still checked.
  for (const char* request : {R"({"text":"a","stateTextLength":3.0})", R"({"text":"a","stateTextLength":1})",
                              R"({"text":"a","state":{"text":"","segments":[]},"start":1,"duration":1})",
                              R"({"text":" ","state":{"text":1,"segments":[]}})", R"({"text":" ","state":{"text":""}})",
                              R"({"text":" ","state":[]})", R"({"stateTextLength":0})"}) {
    EXPECT_FALSE(call(pelko_transcript_accumulator_append, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
