#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(UnknownTokenClean, ReplacesOrRemovesEachMark) {
  struct Case {
    const char* text;
    const char* before;
    const char* cleaned;
  };
  const Case cases[] = {
      // Inside a Cyrillic word the letter takes its neighbours' case.
      {"вс<unk> хорошо", "", "все хорошо"},
      {"ВС<unk>", "", "ВСЕ"},
      {"ПРИВ<unk>Т", "", "ПРИВЕТ"},
      {"Прив<unk>т", "", "Привет"},
      {"<unk><unk>", "", ""},
      {"в<unk><unk>", "", "вее"},  // a written letter is the previous character of the next mark
      // At a word start the case follows the sentence, looking back into "before".
      {"<unk>щё", "", "Ещё"},
      {"<unk>щё", "он сказал", "ещё"},
      {"<unk>щё", "Готово.  ", "Ещё"},
      {"Да. <unk>ще", "", "Да. Еще"},
      {"и <unk>ще", "", "и еще"},
      {"  <unk>ще", "он", "  еще"},  // white space alone in the output: "before" decides
      // After a hard-ending letter the mark is noise unless a letter follows.
      {"мой<unk>", "", "мой"},
      {"мой<unk>ка", "", "мойека"},
      {"МОЙ<unk>!", "", "МОЙ!"},
      // Elsewhere the mark goes and the spaces are tidied.
      {"hello <unk> world", "", "hello world"},
      {"тот <unk>, кто", "", "тот, кто"},
      {"<unk> да", "", "да"},
      {"<unk>Жук", "", "Жук"},
      {"word<unk> .", "", "word."},
      {"<unk>", "", ""},
      {" a  <unk>  b ", "", "a b"},
      // Texts whose marks were all replaced keep their spaces exactly, as do texts without one.
      {"  вс<unk>  хорошо ", "", "  все  хорошо "},
      {"  no  mark  ", "", "  no  mark  "},
      {"<UNK> and < unk >", "", "<UNK> and < unk >"},
      {"<unk", "", "<unk"},
  };
  for (const auto& c : cases) {
    const Value request = {{"text", c.text}, {"before", c.before}};
    EXPECT_EQ(call_json(pelko_unknown_token_clean, request), (Value{{"text", c.cleaned}})) << c.text << " | " << c.before;
  }
}

TEST(UnknownTokenClean, RequestShape) {
  struct Case {
    const char* request;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {R"({"text":"<unk>щё","before":null})", R"({"text":"Ещё"})"},
      {R"({"text":"<unk>щё"})", R"({"text":"Ещё"})"},
      {R"({"text":"x","extra":1})", R"({"text":"x"})"},
      {R"({"text":"<unk>щё","before":5})", std::nullopt},
      {R"({"text":null})", std::nullopt},
      {R"({"before":""})", std::nullopt},
      {R"(["<unk>"])", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_unknown_token_clean, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
