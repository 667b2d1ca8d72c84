// The words of a refused abbreviation, as the settings window shows them.
#include <gtest/gtest.h>

#include "Foundation/AbbreviationEdits.h"

namespace {

using Verdict = AbbreviationEdits::Verdict;
using Refusal = AbbreviationEdits::Refusal;

TEST(AbbreviationEdits, RefusalMessages) {
  const QString ru = QStringLiteral("ru"), word = QStringLiteral("ВЕК");
  const struct {
    const char* name;
    Verdict verdict;
    std::optional<Refusal> refusal;
  } cases[] = {
      {"accepted", {QStringLiteral("NASA"), QString(), QString(), QString()}, std::nullopt},
      {"form", {std::nullopt, QStringLiteral("form"), ru, word},
       Refusal{QStringLiteral("autoKeyboard.abbreviations.refused.form"), QString(), QString()}},
      {"duplicate", {std::nullopt, QStringLiteral("duplicate"), QString(), QString()},
       Refusal{QStringLiteral("autoKeyboard.abbreviations.refused.duplicate"), QString(), QString()}},
      {"a clash naming its word", {std::nullopt, QStringLiteral("clash"), ru, word},
       Refusal{QStringLiteral("autoKeyboard.abbreviations.refused.clash"), ru, word}},
      {"a word naming it", {std::nullopt, QStringLiteral("word"), ru, word},
       Refusal{QStringLiteral("autoKeyboard.abbreviations.refused.word"), ru, word}},
      {"a clash without its word", {std::nullopt, QStringLiteral("clash"), ru, QString()},
       Refusal{QStringLiteral("autoKeyboard.abbreviations.refused.unknown"), QString(), QString()}},
      {"a reason not known", {std::nullopt, QStringLiteral("other"), ru, word},
       Refusal{QStringLiteral("autoKeyboard.abbreviations.refused.unknown"), QString(), QString()}},
  };
  for (const auto& c : cases) EXPECT_EQ(AbbreviationEdits::RefusalMessage(c.verdict), c.refusal) << c.name;
  EXPECT_EQ(AbbreviationEdits::Languages(), (QStringList{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")}));
}

}  // namespace
