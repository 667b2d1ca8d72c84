/*
 * Drives the bug-report entry points with JSON request text and compares what they answer, either
 * as exact text or as parsed values. Three builders each hold a small request that is accepted as
 * it stands, and a case overlays only the members it wants to test. A helper then sends the
 * request and reduces the answer to the report body, the refusal name or "null". The body is
 * itself JSON text inside the answer's "json" member, so tests that look at one body member parse
 * twice. The tables share no state, so cases can be added or reordered freely.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Repeats whole pieces, so a multi-byte character is never split. The byte length is piece.size()
// * times, and zero times gives an empty string.
std::string repeated_text(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Together these three tell a limit counted in UTF-16 units from one counted in bytes or in code
// points. 5,000 of the first are 10,000 bytes and still fit a limit of 5,000, while 2,500 of the
// second are only 2,500 code points and already fill it.
const std::string zhe = "ж";      // two bytes, one unit
const std::string smile = "😀";   // four bytes, two units
const std::string sigma = "∑";    // three bytes, one unit

TEST(BugReportConstants, PublishTheLimitsTable) {
  // The cast gives all three elements the type const char*. A bare nullptr beside string literals
  // would leave the braced list without one deducible element type. The same answer is expected
  // for no request, an array and an object, so the argument has no influence.
  for (const char* request : {static_cast<const char*>(nullptr), "[]", "{}"}) {
    // Comparing the raw text also pins the alphabetical key order and the number format: 600.0 has
    // to keep its decimal point, which a comparison of parsed numbers would not notice.
    EXPECT_EQ(call(pelko_bug_report_constants, request),
              R"({"audioMaxBytes":5242880,"bodyMaxBytes":10588160,"categories":["broken","inconvenient","ugly","text"],)"
              R"("keepAudioSeconds":600.0,"m4aBitRate":96000,"screenshotMaxBytes":3145728,"screenshotMaxCount":3,)"
              R"("screenshotParts":["screenshot1","screenshot2","screenshot3"],"screenshotTypes":["image/png","image/jpeg"],)"
              R"("textMaxUnits":5000})");
  }
}

// The body text of a report, or the refusal name; "null" for a null answer.
std::string body_of(const Value& request) {
  // No answer at all means the request was malformed. That is a different result from a refusal,
  // which is an answer object carrying a name, and the two must stay distinguishable in the tables
  // below.
  const auto answer = call(pelko_bug_report_json, json::write(request));
  if (!answer) return "null";
  const Value value = *json::parse(*answer);
  // The refusal is looked for first because an answer that refuses has no body to read.
  if (value.contains("refusal")) return value["refusal"];
  return value["json"];
}

// Use this only for requests that must be accepted. A refusal name such as badEmail is not JSON,
// so there would be no parsed value to dereference; where a refusal is possible, compare body_of
// instead.
Value body_value(const Value& request) { return *json::parse(body_of(request)); }

// Members of extra replace those of the same name, including the mode, which is how the keyboard
// case is made from this builder. Passing nullptr does not remove a member; it leaves an explicit
// null in the request.
Value feature(const Value& extra) {
  Value request = {{"mode", "feature"}, {"sentAt", 1800000000000}, {"problemDescription", "It hangs."}};
  request.update(extra);
  return request;
}

// Carries no text at all, because this mode accepts a request without any: the recognized text is
// then written as an empty string. The refusals expected below therefore come from the overlay and
// not from the base.
Value dictation(const Value& extra) {
  Value request = {{"mode", "dictation"}, {"sentAt", 1}};
  request.update(extra);
  return request;
}

// The category "broken" needs the expected text, so the base supplies it. A case that switches to
// "ugly" must blank that member as well, since a filled one is refused there.
Value bug(const Value& extra) {
  Value request = {{"mode", "bug"}, {"sentAt", 1}, {"category", "broken"}, {"context", "Pressed the key."},
                   {"problemDescription", "Nothing."}, {"expected", "Text."}};
  request.update(extra);
  return request;
}

TEST(BugReportText, ClipsAtTheUnitLimitWithMultiByteText) {
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  // In the straddling case 4,999 letters leave room for one unit and the emoji needs two, so it is
  // dropped whole. The "a" after it would have fitted, but clipping ends at the first character
  // that does not fit, and 4,999 units remain.
  const Case cases[] = {
      {"5,000 two-byte letters stay whole", repeated_text(zhe, 5000), repeated_text(zhe, 5000)},
      {"5,001 two-byte letters lose the last", repeated_text(zhe, 5001), repeated_text(zhe, 5000)},
      {"5,000 three-byte signs stay whole", repeated_text(sigma, 5000), repeated_text(sigma, 5000)},
      {"2,500 emoji fill the limit", repeated_text(smile, 2500), repeated_text(smile, 2500)},
      {"2,501 emoji lose the last", repeated_text(smile, 2501), repeated_text(smile, 2500)},
      {"an emoji straddling the limit is dropped", repeated_text(zhe, 4999) + smile + "a", repeated_text(zhe, 4999)},
      {"6,000 letters keep their first 5,000", repeated_text(zhe, 6000), repeated_text(zhe, 5000)},
  };
  for (const auto& c : cases) {
    // Trimmed and clipped, so spaces around do not count.
    EXPECT_EQ(body_value(feature({{"problemDescription", "  " + c.text + "\n"}}))["problemDescription"], c.kept) << c.name;
    // Clipped as it is.
    const Value body = body_value(dictation({{"recognized", c.text}}));
    EXPECT_EQ(body["recognized"], c.kept) << c.name;
    // The request gives no corrected text, so this member falls back to the recognized text, and
    // it has to be the clipped form of it.
    EXPECT_EQ(body["recognizedExpected"], c.kept) << c.name;
  }
  // Recognized text is evidence of what was heard and keeps its outer spaces, unlike the problem
  // description, which is trimmed before it is measured.
  EXPECT_EQ(body_value(dictation({{"recognized", " a "}}))["recognized"], " a ");
}

TEST(BugReportText, VersionsKeepOnlyAllowedCharactersUpToTheirLimits) {
  struct Case {
    const char* name;
    Value version;
    std::string app;
  };
  // The cases fix the order of the steps: drop disallowed characters, cut to 50, then trim. Sixty
  // pairs of a letter and a digit still give 50 digits, so dropped letters cost nothing. With 49
  // leading spaces only "0" fits before the cut, and trimming then leaves just that. When nothing
  // remains, the answer is "unknown".
  const Case cases[] = {
      {"outer spaces trimmed", "  1.4.12 (beta)  ", "1.4.12 (beta)"},
      {"Cyrillic only", "версия", "unknown"},
      {"60 digits", repeated_text("1", 60), repeated_text("1", 50)},
      {"60 digits between letters", repeated_text("ж1", 60), repeated_text("1", 50)},
      {"a word and a version", "версия 2.0", "2.0"},
      {"already unknown", "unknown", "unknown"},
      {"comma and semicolon", "1,2;3", "123"},
      {"spaces use up the limit", repeated_text(" ", 49) + "0123456789", "0"},
      {"emoji and tabs dropped", smile + "\t1.0" + smile, "1.0"},
      {"absent", nullptr, "unknown"},
  };
  for (const auto& c : cases) {
    // The "absent" row sends an explicit null here, which has to behave like a version that was
    // not given.
    Value extra = {{"appVersion", c.version}};
    EXPECT_EQ(body_value(feature(extra))["appVersion"], c.app) << c.name;
  }
  // The system version follows the same cleaning with a limit of 100. Of 120 letter and digit
  // pairs the letters go first, and then 100 of the 120 digits are kept.
  EXPECT_EQ(body_value(feature({{"osVersion", repeated_text("ж2", 120)}}))["osVersion"], repeated_text("2", 100));
  EXPECT_EQ(body_value(feature({{"osVersion", repeated_text("2", 101)}}))["osVersion"], repeated_text("2", 100));
  // A version of the wrong type makes the whole request malformed; it does not fall back to
  // "unknown".
  EXPECT_EQ(body_of(feature({{"appVersion", 5}})), "null");
}

TEST(BugReportText, EmailAddressesAreCheckedAndKeptTrimmed) {
  // 120 two-byte letters and seven ASCII letters make 247 bytes, and "@ex.org" adds seven to reach
  // 254, the longest accepted address. In UTF-16 units the same address is only 134 long, so this
  // pair of cases proves that the limit counts bytes.
  const std::string local_254 = repeated_text(zhe, 120) + "abcdefg";  // 247 bytes before the at sign
  struct Case {
    const char* name;
    Value email;
    std::string kept;  // "" leaves it out, "bad" refuses
  };
  const Case cases[] = {
      {"spaces around", "  user@example.org ", "user@example.org"},
      {"case kept", "User@Example.ORG", "User@Example.ORG"},
      {"starts with the at sign", "@example.org", "bad"},
      {"nothing after the at sign", "user@", "bad"},
      {"domain without a point", "user@localhost", "bad"},
      {"domain starting with a point", "user@.example.org", "bad"},
      {"ends with a point", "user@example.org.", "bad"},
      {"two at signs", "user@ex@ample.org", "bad"},
      {"space inside", "us er@example.org", "bad"},
      {"no-break space inside", "us\u00a0er@example.org", "bad"},
      {"no at sign", "user.example.org", "bad"},
      {"spaces only", "   ", ""},
      {"null", nullptr, ""},
      {"254 bytes of multi-byte text", local_254 + "@ex.org", local_254 + "@ex.org"},
      {"255 bytes of multi-byte text", local_254 + "h@ex.org", "bad"},
  };
  for (const auto& c : cases) {
    const std::string body = body_of(dictation({{"email", c.email}}));
    if (c.kept == "bad") {
      EXPECT_EQ(body, "badEmail") << c.name;
    } else {
      const Value value = *json::parse(body);
      // The member is tested for before it is read, so an address that was left out shows as an
      // empty string. The get call gives both branches the type std::string.
      EXPECT_EQ(value.contains("email") ? value["email"].get<std::string>() : "", c.kept) << c.name;
    }
  }
  // An address that is not a string is malformed and gets no answer, whereas a string that is not
  // a valid address is refused by name.
  EXPECT_EQ(body_of(dictation({{"email", 7}})), "null");
}

TEST(BugReportText, LanguageTagsAreKeptOnlyWhenWellFormed) {
  struct Case {
    const char* tag;
    bool kept;
  };
  // The accepted tags start with two or three letters, in either case, followed by at most two
  // further parts joined by "-" or "_". A further part of one character or of nine is rejected, as
  // is a trailing separator. Digits pass in a later part ("Hant5") but not in the first ("e1").
  const Case cases[] = {
      {"en", true},          {"EN", true},         {"fil", true},        {"pt-BR", true},     {"zh_Hant", true},
      {"sr-Latn-RS", true},  {"zh-ab-Hant5", true}, {"e", false},        {"e1", false},       {"english", false},
      {"en-", false},        {"en-a", false},       {"en-abcdefghi", false}, {"sr-Latn-RS-x1", false}, {"", false},
      {"жж", false},
  };
  for (const auto& c : cases) {
    const Value body = body_value(dictation({{"sourceLanguage", c.tag}}));
    EXPECT_EQ(body.contains("sourceLanguage"), c.kept) << c.tag;
    // The same tag is tried as the target of a translation, where it is required. A badly formed
    // source language is silently left out, but a badly formed target makes the whole request
    // malformed.
    const Value translated = {{"mode", "dictationTranslate"}, {"targetLanguage", c.tag}};
    EXPECT_EQ(body_of(dictation(translated)) != "null", c.kept) << c.tag;
  }
}

TEST(BugReportText, ComponentsAreCleanedCappedAndSkipped) {
  const Value valid = {{"name", "tool"}, {"version", "1.0"}};
  // The second list holds 40 good components and then a number. A number among the first 40 would
  // make the request malformed, so its acceptance below shows that reading stops at the cap.
  Value forty_five = Value::array(), forty_then_number = Value::array();
  for (int i = 0; i < 45; ++i) forty_five.push_back({{"name", "c" + std::to_string(i)}, {"version", "1"}});
  for (int i = 0; i < 40; ++i) forty_then_number.push_back(valid);
  forty_then_number.push_back(5);
  struct Case {
    const char* name;
    Value components;
    std::string answer;  // the "components" written, "" when left out, "null" when refused
  };
  // In the first case "/" and ":" become spaces, "@" becomes " v", and runs of spaces shrink to
  // one. Caps count what survives cleaning: ten dropped letters before 70 others still leave 60. A
  // component whose name cleans away to nothing is skipped alone, but one without a version makes
  // the whole request malformed.
  const Case cases[] = {
      {"separators", Value::array({{{"name", "pkg/sub:tool@2.1"}, {"version", "v  1   2"}}}),
       R"([{"name":"pkg sub tool v2.1","version":"v 1 2"}])"},
      {"signs only are skipped", Value::array({{{"name", "%%%"}, {"version", "1"}}, valid}),
       R"([{"name":"tool","version":"1.0"}])"},
      {"all skipped", Value::array({{{"name", "жжж"}, {"version", "1"}}}), ""},
      {"empty list", Value::array(), ""},
      {"null", nullptr, ""},
      {"name capped at 60 characters", Value::array({{{"name", repeated_text("ж", 10) + repeated_text("n", 70)}, {"version", "1"}}}),
       R"([{"name":")" + repeated_text("n", 60) + R"(","version":"1"}])"},
      {"version capped at 120 characters", Value::array({{{"name", "a"}, {"version", repeated_text(smile + "9", 130)}}}),
       R"([{"name":"a","version":")" + repeated_text("9", 120) + R"("}])"},
      {"third lacks a version", Value::array({valid, valid, {{"name", "x"}}}), "null"},
      {"not a list", "tool", "null"},
      {"an element not an object", Value::array({valid, 5}), "null"},
  };
  for (const auto& c : cases) {
    const std::string body = body_of(dictation({{"components", c.components}}));
    if (c.answer == "null") {
      EXPECT_EQ(body, "null") << c.name;
      // The text "null" would parse, but it holds no object to look for components in, so the case
      // ends here.
      continue;
    }
    const Value value = *json::parse(body);
    EXPECT_EQ(value.contains("components") ? json::write(value["components"]) : "", c.answer) << c.name;
  }
  const Value capped = body_value(dictation({{"components", forty_five}}))["components"];
  // Asserted and not just expected, because the next check reads index 39 and needs all 40
  // elements to exist.
  ASSERT_EQ(capped.size(), 40u);
  EXPECT_EQ(capped[39]["name"], "c39");
  EXPECT_EQ(body_value(dictation({{"components", forty_then_number}}))["components"].size(), 40u);
}

TEST(BugReportScreenshotCheck, JudgesCountTypeAndSizeInThatOrder) {
  const std::string ok = R"({"ok":true})";
  const std::string too_large = R"({"messageArgs":{"limit":3},"messageKey":"bugReport.error.screenshotTooLarge","refusal":"screenshotTooLarge"})";
  const std::string too_many = R"({"messageArgs":{"limit":3},"messageKey":"bugReport.error.tooManyScreenshots","refusal":"tooManyScreenshots"})";
  const std::string bad_type = R"({"messageArgs":{},"messageKey":"bugReport.error.badScreenshotType","refusal":"badScreenshotType"})";
  struct Case {
    const char* request;
    std::string answer;
  };
  // "attached" is the number already there, so 2 leaves room for one more and 3 does not; absent
  // or null counts as zero. The GIF with three attached reports the count and not the type, and
  // the oversized octet stream reports the type and not the size. The size limit itself is
  // inclusive.
  const Case cases[] = {
      {R"({"bytes":3145728,"type":"image/png","attached":2})", ok},
      {R"({"bytes":3145729,"type":"image/png"})", too_large},
      {R"({"bytes":1,"type":"image/gif","attached":3})", too_many},
      {R"({"bytes":1,"type":"IMAGE/PNG"})", bad_type},
      {R"({"bytes":9999999,"type":"application/octet-stream"})", bad_type},
      {R"({"bytes":0,"type":"image/jpeg","attached":null})", ok},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_bug_report_screenshot_check, c.request), c.answer) << c.request;
  // Malformed requests get no answer, which keeps them apart from the refusals above. A fraction,
  // a negative size or a text count is not converted.
  for (const char* request : {R"({"bytes":1.5,"type":"image/png"})", R"({"bytes":-1,"type":"image/png"})",
                              R"({"type":"image/png"})", R"({"bytes":1})", R"({"bytes":1,"type":"image/png","attached":"1"})"}) {
    EXPECT_FALSE(call(pelko_bug_report_screenshot_check, request)) << request;
  }
}

TEST(BugReportAudioChoice, PrefersTheWaveThenTheCompressedRecording) {
  struct Case {
    const char* request;
    const char* choice;
  };
  // A wave file of up to 5,242,880 bytes wins whatever else is given. Above that, a compressed
  // size decides by the same limit, even when encodeFailed is true. With no compressed size,
  // encodeFailed chooses between "none" and "encodeM4a", and null counts as not given.
  const Case cases[] = {
      {R"({"wavBytes":5242880})", "wav"},
      {R"({"wavBytes":5242881})", "encodeM4a"},
      {R"({"wavBytes":5242881,"m4aBytes":1000000})", "m4a"},
      {R"({"wavBytes":5242881,"m4aBytes":5242881})", "none"},
      {R"({"wavBytes":5242881,"encodeFailed":true})", "none"},
      {R"({"wavBytes":5242881,"encodeFailed":false})", "encodeM4a"},
      {R"({"wavBytes":100,"encodeFailed":true})", "wav"},
      {R"({"wavBytes":5242881,"m4aBytes":10,"encodeFailed":true})", "m4a"},
      {R"({"wavBytes":5242881,"m4aBytes":null,"encodeFailed":null})", "encodeM4a"},
  };
  for (const auto& c : cases) {
    // The first piece is made a std::string because two character pointers cannot be added.
    EXPECT_EQ(call(pelko_bug_report_audio_choice, c.request), std::string(R"({"choice":")") + c.choice + "\"}") << c.request;
  }
  for (const char* request : {"{}", R"({"wavBytes":-1})", R"({"wavBytes":1,"m4aBytes":"1"})", R"({"wavBytes":1,"encodeFailed":1})"}) {
    EXPECT_FALSE(call(pelko_bug_report_audio_choice, request)) << request;
  }
}

TEST(BugReportJson, WritesEachModeInItsKeyOrder) {
  // Quotes in the description are escaped once for the body and again for the answer around it,
  // hence the triple backslashes. A bug answer lists its screenshot parts even when there are
  // none; the feature answer further down has no such member.
  EXPECT_EQ(call(pelko_bug_report_json, json::write(bug({{"problemDescription", "  Nothing \"quoted\"/ ж\n"},
                                                          {"components", Value::array({{{"name", "t"}, {"version", "1"}}})},
                                                          {"email", "a@b.co"},
                                                          {"appVersion", "1.0"},
                                                          {"osVersion", "Linux 6"}}))),
            R"({"json":"{\"mode\":\"bug\",\"category\":\"broken\",\"context\":\"Pressed the key.\",)"
            R"(\"problemDescription\":\"Nothing \\\"quoted\\\"/ ж\",\"expected\":\"Text.\",\"appVersion\":\"1.0\",)"
            R"(\"osVersion\":\"Linux 6\",\"components\":[{\"name\":\"t\",\"version\":\"1\"}],\"email\":\"a@b.co\",)"
            R"(\"sentAt\":1}","screenshotParts":[]})");
  // This mode ignores an e-mail address: it is neither checked nor written, so text that is no
  // address causes no refusal. The feature request below behaves the same way.
  EXPECT_EQ(body_of(feature({{"mode", "keyboard"}, {"email", "not an address"}, {"sentAt", 5}})),
            R"({"mode":"keyboard","problemDescription":"It hangs.","appVersion":"unknown","osVersion":"unknown","sentAt":5})");
  EXPECT_EQ(call(pelko_bug_report_json, json::write(feature({{"email", "bad"}}))),
            R"({"json":"{\"mode\":\"feature\",\"problemDescription\":\"It hangs.\",\"appVersion\":\"unknown\",)"
            R"(\"osVersion\":\"unknown\",\"sentAt\":1800000000000}"})");
  // Dictation bodies have their keys in alphabetical order, while the other modes start with the
  // mode. An empty corrected text that was given stays empty, but the absent translatedExpected
  // copies "hi". The blank description is left out.
  EXPECT_EQ(body_of(dictation({{"mode", "dictationTranslate"}, {"recognized", "при\tвет"}, {"recognizedExpected", ""},
                               {"targetLanguage", "en"}, {"translated", "hi"}, {"sourceLanguage", "ru"},
                               {"problemDescription", "  "}, {"email", " a@b.co "}})),
            R"({"appVersion":"unknown","email":"a@b.co","mode":"dictationTranslate","osVersion":"unknown",)"
            R"("recognized":"при\tвет","recognizedExpected":"","sentAt":1,"sourceLanguage":"ru","targetLanguage":"en",)"
            R"("translated":"hi","translatedExpected":"hi"})");
  // Outside translation a target language is dropped even when it is well formed. "Russian" is not
  // a well-formed tag, so it is dropped too.
  EXPECT_EQ(body_of(dictation({{"targetLanguage", "en"}, {"sourceLanguage", "Russian"}})),
            R"({"appVersion":"unknown","mode":"dictation","osVersion":"unknown","recognized":"","recognizedExpected":"","sentAt":1})");
}

TEST(BugReportJson, RefusesOrAnswersAsTheRulesSay) {
  const Value png = {{"bytes", 10}, {"type", "image/png"}};
  const Value gif = {{"bytes", 10}, {"type", "image/gif"}};
  struct Case {
    const char* name;
    Value request;
    std::string answer;  // a refusal name, "null", or "ok"
  };
  // The address is judged before the missing target and before the screenshots. Screenshots are
  // then judged one at a time in list order, each with its predecessors counted as attached. A GIF
  // in second place is therefore reported for its type, but in fourth place the count of three is
  // already used up and is reported first. For members foreign to the mode, null counts as absent
  // while an empty string does not.
  const Case cases[] = {
      {"mode in capitals", bug({{"mode", "Bug"}}), "null"},
      {"sentAt 0", bug({{"sentAt", 0}}), "null"},
      {"sentAt a fraction", bug({{"sentAt", 1.5}}), "null"},
      {"feature with a blank description", feature({{"problemDescription", " \n "}}), "null"},
      {"dictationTranslate without target", dictation({{"mode", "dictationTranslate"}}), "null"},
      {"bad e-mail before the missing target", dictation({{"mode", "dictationTranslate"}, {"email", "x@y"}}), "badEmail"},
      {"dictation with a screenshot", dictation({{"screenshots", {png}}}), "null"},
      {"dictation with no screenshots", dictation({{"screenshots", Value::array()}}), "ok"},
      {"broken without expected", bug({{"expected", nullptr}}), "null"},
      {"ugly with expected", bug({{"category", "ugly"}}), "null"},
      {"ugly with a blank expected", bug({{"category", "ugly"}, {"expected", "  "}}), "ok"},
      {"unknown category", bug({{"category", "slow"}}), "null"},
      {"bug with recognized null", bug({{"recognized", nullptr}}), "ok"},
      {"bug with recognized empty", bug({{"recognized", ""}}), "null"},
      {"bug with a blank context", bug({{"context", "\u3000"}}), "null"},
      {"four screenshots", bug({{"screenshots", {png, png, png, png}}}), "tooManyScreenshots"},
      {"second of four has a bad type", bug({{"screenshots", {png, gif, png, png}}}), "badScreenshotType"},
      {"fourth of four has a bad type", bug({{"screenshots", {png, png, png, gif}}}), "tooManyScreenshots"},
      {"bad type and too large", bug({{"screenshots", {{{"bytes", 4000000}, {"type", "image/gif"}}}}}), "badScreenshotType"},
      {"too large", bug({{"screenshots", {{{"bytes", 3145729}, {"type", "image/png"}}}}}), "screenshotTooLarge"},
      {"element without a type", bug({{"screenshots", {{{"bytes", 1}}}}}), "null"},
      {"bad e-mail before a bad type", bug({{"email", "@x.org"}, {"screenshots", {gif}}}), "badEmail"},
      {"bad e-mail before a malformed element", bug({{"email", "@x.org"}, {"screenshots", {5}}}), "badEmail"},
  };
  for (const auto& c : cases) {
    const std::string body = body_of(c.request);
    // An accepted body is an object and starts with a brace, which neither a refusal name nor
    // "null" does.
    EXPECT_EQ(body.starts_with("{") ? "ok" : body, c.answer) << c.name;
  }
  const Value two = call_json(pelko_bug_report_json, bug({{"screenshots", {png, png}}}));
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(two["screenshotParts"], (Value{"screenshot1", "screenshot2"}));
}

TEST(BugReportOutcome, ReadsTheServiceAnswer) {
  struct Case {
    const char* request;
    const char* outcome;
  };
  // Any status from 200 to 299 is "sent", even with an error code beside it. For 400 the code must
  // match exactly, including case, and badEmail needs both VALIDATION_ERROR and a field named
  // exactly "email". The daily limit code counts with 429 but not with 409.
  const Case cases[] = {
      {R"({"status":204,"error":"STALE_REPORT"})", "sent"},
      {R"({"status":299})", "sent"},
      {R"({"status":300})", "unavailable"},
      {R"({"status":400,"error":"STALE_REPORT"})", "staleClock"},
      {R"({"status":400,"error":"stale_report"})", "rejected"},
      {R"({"status":400,"error":"BAD_SCREENSHOT"})", "badScreenshot"},
      {R"({"status":400,"error":"VALIDATION_ERROR","fields":["title","email"]})", "badEmail"},
      {R"({"status":400,"error":"VALIDATION_ERROR","fields":["Email"]})", "rejected"},
      {R"({"status":400,"error":"VALIDATION_ERROR"})", "rejected"},
      {R"({"status":400,"fields":["email"]})", "rejected"},
      {R"({"status":429})", "tryLater"},
      {R"({"status":429,"error":"HUNTER_DAILY_LIMIT"})", "dailyLimit"},
      {R"({"status":409,"error":"HUNTER_DAILY_LIMIT"})", "tryAgain"},
      {R"({"status":401})", "unavailable"},
      {R"({"status":403})", "unavailable"},
      {R"({"status":404})", "unavailable"},
      {R"({"status":500})", "unavailable"},
      {R"({"status":413})", "tooLarge"},
      {R"({"status":411})", "rejected"},
      {R"({"status":415,"error":null,"fields":null})", "rejected"},
      {R"({"status":0})", "unavailable"},
  };
  for (const auto& c : cases) {
    const Value answer = call_json(pelko_bug_report_outcome, *json::parse(c.request));
    EXPECT_EQ(answer["outcome"], c.outcome) << c.request;
    // The outcome is turned into a std::string so that its characters are compared and not its
    // address. A sent report has no message, so its key is null.
    EXPECT_EQ(answer["messageKey"], std::string(c.outcome) == "sent" ? Value(nullptr) : Value(std::string("bugReport.error.") + c.outcome))
        << c.request;
  }
  // A status of 65536 is out of range and gets no answer, while 0 is in range and was judged
  // "unavailable" above.
  for (const char* request : {R"({"status":65536})", R"({"status":-1})", R"({"status":200.5})", R"({"status":400,"fields":[5]})",
                              R"({"status":400,"fields":"email"})", R"({"status":400,"error":4})", "{}"}) {
    EXPECT_FALSE(call(pelko_bug_report_outcome, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
