/*
 * Pronouns of address and past-tense verbs after a first-person pronoun are rewritten in Russian
 * and Ukrainian text. Address and gender are independent wishes, with null leaving that side
 * alone, and one call can apply both. Text in another language comes back unchanged, yet the
 * request is still checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(PersonAgreement, AddressAndGender) {
  struct Case {
    const char* language;
    Value address;
    Value gender;
    const char* text;
    const char* adjusted;
  };
  // Address swaps whole pronouns for lower-case ones and leaves verbs as they are, hence "вы
  // знаешь"; "_" counts as part of a word, so "ты_" stays. Gender reaches past commas, colons and
  // quotes but not past a full stop: in "Он пришёл. Я пришёл." only the second verb changes. Just
  // the replaced ending loses its capitals, so "ВЫШЛА" becomes "ВЫшел". Language codes are
  // case-sensitive, so "RU" changes nothing.
  const Case cases[] = {
      {"ru", "formal", nullptr, "Ты знаешь, где твой дом?", "вы знаешь, где ваш дом?"},
      {"ru", "informal", nullptr, "Вы знаете вашу маму", "ты знаете вашу маму"},
      {"uk", "formal", nullptr, "ти і тобі", "ви і вам"},
      {"ru", "formal", nullptr, "тыква ты_", "тыква ты_"},
      {"ru", nullptr, "feminine", "Я пошёл домой и сказал, что устал.", "Я пошла домой и сказала, что устала."},
      {"ru", nullptr, "masculine", "Я вышла и привела друга.", "Я вышел и привёл друга."},
      {"ru", nullptr, "x", "я мыла пол", "я мыл пол"},
      {"ru", nullptr, "feminine", "Я нашёл стол", "Я нашла стол"},
      {"ru", nullptr, "feminine", "я ел", "я ел"},
      {"ru", nullptr, "feminine", "Он пришёл. Я пришёл.", "Он пришёл. Я пришла."},
      {"ru", nullptr, "feminine", "Я сказал: «устал»", "Я сказала: «устала»"},
      {"ru", nullptr, "feminine", "Я сказал!»", "Я сказала!»"},
      {"ru", nullptr, "feminine", "Я  Вёл", "Я  вела"},
      {"ru", nullptr, "masculine", "я вышла, я ВЫШЛА", "я вышел, я ВЫшел"},
      {"uk", nullptr, "masculine", "я сказала", "я сказал"},
      {"ru", nullptr, "feminine", "я устал\nпошёл", "я устал\nпошла"},
      {"ru", "formal", "feminine", "Я сказал тебе", "Я сказала вам"},
      {"en", "formal", "feminine", "Ты сказал я", "Ты сказал я"},
      {"RU", "formal", "feminine", "Ты сказал я", "Ты сказал я"},
  };
  for (const auto& c : cases) {
    Value request = {{"text", c.text}, {"language", c.language}, {"address", c.address}, {"gender", c.gender}};
    EXPECT_EQ(call_json(pelko_person_agreement_apply, request), (Value{{"text", c.adjusted}})) << c.text;
  }
  // The first request is refused for its numeric address even though "en" text would not be
  // changed anyway.
  const char* refused[] = {R"({"text":"a","language":"en","address":1})", R"({"text":"a","language":"ru","gender":true})",
                           R"({"text":"a"})", R"({"language":"ru"})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_person_agreement_apply, request), std::nullopt) << request;
}

}  // namespace
}  // namespace pelko::testing
