/*
 * Checks two language-related entry points against tables of exact answers. The first splits a
 * text into English and Russian runs and names one language for the whole; the second builds the
 * notice lines for languages that a session cannot serve. Malformed requests must give no answer
 * at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/reader.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

Value segments_of(const std::string& text) {
  // EXPECT_TRUE does not end the function, so the null Value returned below keeps a refused
  // request from dereferencing an empty answer; the caller's comparison then fails as well.
  const auto answer = call(pelko_speech_segments, json::write(Value{{"text", text}}));
  EXPECT_TRUE(answer) << text;
  return answer ? *json::parse(*answer) : Value();
}

Value segment(const std::string& text, const char* language) { return {{"language", language}, {"text", text}}; }

TEST(SpeechSegments, RunsOfEnglishAndRussian) {
  const std::string long_english = "This is a long English sentence ";
  struct Case {
    std::string text;
    const char* language;
    Value segments;
  };
  const Case cases[] = {
      {"", "english", Value::array()},
      {"12, 34!", "english", Value::array()},
      {"Hello мир", "russian", {segment("Hello ", "english"), segment("мир", "russian")}},
      {"Hello да", "russian", {segment("Hello да", "english")}},
      {"да hello", "russian", {segment("да ", "russian"), segment("hello", "english")}},
      {"abc 123 где", "russian", {segment("abc 123 ", "english"), segment("где", "russian")}},
      {long_english + "да " + long_english, "russian", {segment(long_english + "да " + long_english, "english")}},
      {"...Привет", "russian", {segment("...Привет", "russian")}},
      {"1\u0301 ok", "english", {segment("1\u0301 ok", "english")}},
      {"ok д\u0301а", "russian", {segment("ok д\u0301а", "english")}},
      {"ok д\u0301ам", "russian", {segment("ok ", "english"), segment("д\u0301ам", "russian")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(segments_of(c.text), Value({{"language", c.language}, {"segments", c.segments}})) << c.text;
  }
  EXPECT_FALSE(call(pelko_speech_segments, "{}"));
}

TEST(SessionNotices, LinesForMissingLanguages) {
  struct Case {
    const char* request;
    std::optional<std::string> answer;
  };
  // Dropped languages are listed once each and sorted, so uk, en, uk becomes en, uk. A requested
  // Parakeet language is returned only when parakeetPrepared is true; otherwise it gets a notice
  // line and the answer holds null. One unsupported code, or one in the wrong case such as "EN",
  // refuses the whole request.
  const Case cases[] = {
      {"{}", R"({"lines":[],"parakeetLanguage":null})"},
      {R"({"droppedForCapacity":["uk","en","uk"]})",
       R"({"lines":[{"key":"subtitle.languagesDroppedForCapacity","languages":["en","uk"]}],"parakeetLanguage":null})"},
      {R"({"droppedForCapacity":[],"requestedParakeetLanguage":null,"parakeetPrepared":null})",
       R"({"lines":[],"parakeetLanguage":null})"},
      {R"({"requestedParakeetLanguage":"de"})",
       R"({"lines":[{"key":"subtitle.parakeetLanguageNotPrepared","languages":["de"]}],"parakeetLanguage":null})"},
      {R"({"requestedParakeetLanguage":"de","parakeetPrepared":true,"droppedForCapacity":["zh-Hant","sr-Cyrl"]})",
       R"({"lines":[{"key":"subtitle.languagesDroppedForCapacity","languages":["sr-Cyrl","zh-Hant"]}],"parakeetLanguage":"de"})"},
      {R"({"droppedForCapacity":["en","xx"]})", std::nullopt},
      {R"({"droppedForCapacity":["en",1]})", std::nullopt},
      {R"({"droppedForCapacity":"en"})", std::nullopt},
      {R"({"requestedParakeetLanguage":"EN"})", std::nullopt},
      {R"({"parakeetPrepared":1})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_session_missing_language_lines, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
