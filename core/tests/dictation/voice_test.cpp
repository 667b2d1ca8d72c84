/*
 * Tests how spoken punctuation and editing commands in a dictated text are replaced by marks, line
 * breaks or deletions. Requests go through applied(), which returns the resulting text or nothing
 * when the request is refused. The built-in Russian commands apply when the request has no list; a
 * list in the request takes their place.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/reader.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

// An empty optional means a refusal, which the callers must be able to tell from an empty
// resulting text, as a deletion may leave nothing.
std::optional<std::string> applied(const Value& request) {
  const auto answer = call(pelko_voice_punctuation_apply, json::write(request));
  if (!answer) return std::nullopt;
  return (*json::parse(*answer))["text"].get<std::string>();
}

TEST(VoicePunctuation, BuiltInCommands) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // "точка" acts only at the end or before a capital letter, so ordinary uses of the word survive;
  // "запятая" acts anywhere. "удалить слово" likewise stays as text before a lower-case word, but
  // acts before another command. A new mark replaces a weaker neighbour: comma then full stop
  // leaves "раз.", and a line break removes a comma but keeps a full stop. Doubled marks are left
  // alone in a text without commands, but once a command acts they are reduced, even away from it:
  // "ура!! да запятая" gives "ура! да,".
  const Case cases[] = {
      {"привет запятая как дела", "привет, как дела"},
      {"конец точка", "конец."},
      {"привет точка Как дела", "привет. Как дела"},
      {"привет точка как дела", "привет точка как дела"},
      {"Привет. точка", "Привет."},
      {"один Запятая два", "один, два"},
      {"ЗАПЯТАЯ", ","},
      {"запятаях", "запятаях"},
      {"точка с запятой", ";"},
      {"первое новая строка второе", "первое\nвторое"},
      {"привет, новая строка мир", "привет\nмир"},
      {"привет. новая строка", "привет.\n"},
      {"да тире нет", "да — нет"},
      {"да - тире нет", "да — нет"},
      {"да тире - нет", "да — нет"},
      {"раз запятая точка", "раз."},
      {"итог разделитель", "итог\n\n---\n\n"},
      {"точка зрения разделитель мнений", "точка зрения разделитель мнений"},
      {"Привет мир. Удалить слово.", "Привет"},
      {"раз\nдва удалить слово, три", "раз\nтри"},
      {"Первое. Второе. Удалить предложение.", "Первое."},
      {"Одно! удалить предложение", ""},
      {"всё это удалить всё", ""},
      {"старое. Удалить все новое", "новое"},
      {"Текст удалить слово как дела", "Текст удалить слово как дела"},
      {"Текст удалить слово запятая дальше", "дальше"},
      {"без команд,, но.. с метками!!", "без команд,, но.. с метками!!"},
      {"да!! запятая нет", "да!, нет"},
      {"ура!! да запятая", "ура! да,"},
      {"а,, запятая б", "а, б"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(applied({{"text", c.text}}), c.expected) << c.text;
}

TEST(VoicePunctuation, StoredCommandLists) {
  // The disabled command stays in the text as a plain word, the empty spoken form matches nothing,
  // and the unknown key extra is ignored.
  const Value own = {{{"spoken", "comma"}, {"insertion", ","}, {"enabled", true}, {"extra", 1}},
                     {{"spoken", "запятая"}, {"insertion", ","}, {"enabled", false}},
                     {{"spoken", ""}, {"insertion", "!"}, {"enabled", true}}};
  EXPECT_EQ(applied({{"text", "yes COMMA no запятая"}, {"commands", own}}), "yes, no запятая");
  // An empty list switches the commands off instead of bringing back the built-in ones, and the
  // double space is left as it was.
  EXPECT_EQ(applied({{"text", "a запятая  b"}, {"commands", Value::array()}}), "a запятая  b");

  // A null list is refused; only an absent key selects the built-in commands. One malformed entry
  // refuses the whole request.
  for (const Value& commands : {Value(nullptr), Value("x"), Value({1}), Value({{{"spoken", "a"}, {"insertion", "b"}}}),
                                Value({{{"spoken", "a"}, {"insertion", 1}, {"enabled", true}}}),
                                Value({{{"spoken", "a"}, {"insertion", "b"}, {"enabled", 1}}})}) {
    EXPECT_FALSE(applied({{"text", "a"}, {"commands", commands}})) << commands.dump();
  }
  EXPECT_FALSE(call(pelko_voice_punctuation_apply, R"({"commands":[]})"));
  EXPECT_FALSE(call(pelko_voice_punctuation_apply, R"({"text":5})"));
}

TEST(VoicePunctuation, MatchesWholeWordsInAnyScript) {
  const Value commands = {{{"spoken", "İx"}, {"insertion", "1"}, {"enabled", true}},
                          {{"spoken", "stop_word"}, {"insertion", "2"}, {"enabled", true}}};
  // Case is ignored for "İX", but "i" with a combining dot does not match although full
  // lower-casing of İ gives that sequence. Comparing fully lower-cased texts would therefore
  // change this result.
  EXPECT_EQ(applied({{"text", "a i\u0307x b İX c ix"}, {"commands", commands}}), "a i\u0307x b1 c ix");
  // Underscores and digits belong to a word, so only the last "stop_word" is a command. Its
  // insertion "2" attaches to the word before it, which turns "stop_word2" into "stop_word22".
  EXPECT_EQ(applied({{"text", "x_stop_word stop_word2 stop_word"}, {"commands", commands}}),
            "x_stop_word stop_word22");
}

}  // namespace
}  // namespace pelko::testing
