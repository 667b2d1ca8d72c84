/*
 * Checks the removal of a known foreign signature from recognized text, together with a credit
 * word directly before it. Text without the signature must come back byte for byte, while text
 * that had it also gets its whitespace tidied.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/reader.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

// Keeps a refused request (nullopt) apart from a text that became empty, which is a valid result.
std::optional<std::string> cleaned(const std::string& text) {
  const auto answer = call(pelko_without_foreign_signatures, json::write(Value{{"text", text}}));
  if (!answer) return std::nullopt;
  return (*json::parse(*answer))["text"].get<std::string>();
}

TEST(ForeignSignatures, RemovesTheSignatureAndItsCreditWord) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The signature matches in any case but only as a whole word, so a letter, digit or underscore
  // next to it prevents a match. The credit word goes only with the signature and must be whole
  // too: "пересделал" stays.
  const Case cases[] = {
      {"no  signature here \n\n", "no  signature here \n\n"},
      {"DimaTorzok", ""},
      {"Конец. сделал DimaTorzok", "Конец."},
      {"Конец. Субтитры Сделал  dimatorzok конец", "Конец. Субтитры конец"},
      {"DIMATORZOK и дальше", "и дальше"},
      {"xDimaTorzok DimaTorzok2 DimaTorzok_", "xDimaTorzok DimaTorzok2 DimaTorzok_"},
      {"я сделал это", "я сделал это"},
      {"пересделал DimaTorzok", "пересделал"},
      {"a  \n\n\n\nb \t\nc DimaTorzok", "a\n\nb\nc"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleaned(c.text), c.expected) << c.text;
  EXPECT_FALSE(call(pelko_without_foreign_signatures, "{}"));
}

}  // namespace
}  // namespace pelko::testing
