// The words of a refused abbreviation, as the settings window shows them.
#include <gtest/gtest.h>

#include "Foundation/AbbreviationEdits.h"
#include "SmartKeyboard/SmartKeyboardCore.h"
#include "Windows/desk_fixture.h"

namespace {

using Verdict = AbbreviationEdits::Verdict;
using EditRefusal = AbbreviationEdits::Refusal;

// Each row pairs a verdict with the refusal it should turn into. The message key is the common
// prefix plus the reason, and only "clash" and "word" carry their language and word along. The
// "form" row supplies both and still expects them dropped.
TEST(AbbreviationEdits, RefusalMessages) {
  const QString ru = QStringLiteral("ru"), word = QStringLiteral("ВЕК");
  const struct {
    const char* name;
    Verdict verdict;
    // Empty when the edit was accepted, since there is then nothing to tell the user. A refusal
    // with blank details is a different value, so the two cannot be confused in the comparison.
    std::optional<EditRefusal> refusal;
  } cases[] = {
      {"accepted", {QStringLiteral("NASA"), QString(), QString(), QString()}, std::nullopt},
      {"form", {std::nullopt, QStringLiteral("form"), ru, word},
       EditRefusal{QStringLiteral("autoKeyboard.abbreviations.refused.form"), QString(), QString()}},
      {"duplicate", {std::nullopt, QStringLiteral("duplicate"), QString(), QString()},
       EditRefusal{QStringLiteral("autoKeyboard.abbreviations.refused.duplicate"), QString(), QString()}},
      {"a clash naming its word", {std::nullopt, QStringLiteral("clash"), ru, word},
       EditRefusal{QStringLiteral("autoKeyboard.abbreviations.refused.clash"), ru, word}},
      {"a word naming it", {std::nullopt, QStringLiteral("word"), ru, word},
       EditRefusal{QStringLiteral("autoKeyboard.abbreviations.refused.word"), ru, word}},
      {"a clash without its word", {std::nullopt, QStringLiteral("clash"), ru, QString()},
       EditRefusal{QStringLiteral("autoKeyboard.abbreviations.refused.unknown"), QString(), QString()}},
      {"a reason not known", {std::nullopt, QStringLiteral("other"), ru, word},
       EditRefusal{QStringLiteral("autoKeyboard.abbreviations.refused.unknown"), QString(), QString()}},
  };
  // A clash that lacks its word falls back to the "unknown" message, as an unfamiliar reason does,
  // so no message is shown with a gap where the word belongs.
  for (const auto& c : cases) EXPECT_EQ(AbbreviationEdits::RefusalMessage(c.verdict), c.refusal) << c.name;
  // The order counts here as well as the content: the lists are compared element by element.
  EXPECT_EQ(AbbreviationEdits::Languages(), (QStringList{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")}));
}

// The edits are kept over the built-in list: removing a built-in form records it as removed,
// adding it back only takes that back; a form of the user's own is added and removed outright.
TEST(AbbreviationEdits, AddAndRemoveKeepTheEditsOverTheBuiltInList) {
  const QStringList builtIn{QStringLiteral("NASA")};
  const QString en = QStringLiteral("en");
  // The stored value is a string where an object is expected. The first edit has to replace it
  // with a fresh object, not fail or keep the damage.
  CoreBridge::Json settings = CoreBridge::Json::parse(R"({"abbreviations": "damaged"})");
  // NASA is in the built-in list passed in, so it lands under "removed"; JSON is not, so it lands
  // under "added".
  AbbreviationEdits::Remove(settings, en, QStringLiteral("NASA"), builtIn);
  AbbreviationEdits::Add(settings, en, QStringLiteral("JSON"), builtIn);
  EXPECT_EQ(settings["abbreviations"], CoreBridge::Json::parse(R"({"added": {"en": ["JSON"]}, "removed": {"en": ["NASA"]}})"));
  AbbreviationEdits::Add(settings, en, QStringLiteral("NASA"), builtIn);
  AbbreviationEdits::Remove(settings, en, QStringLiteral("JSON"), builtIn);
  // Both lists end up empty, yet their "en" keys stay. Adding NASA back did not copy it to
  // "added", and removing JSON left no trace in "removed".
  EXPECT_EQ(settings["abbreviations"], CoreBridge::Json::parse(R"({"added": {"en": []}, "removed": {"en": []}})"));
}

class AbbreviationCheckTest : public DeskTest {};

TEST_F(AbbreviationCheckTest, TheCoreCanonicalFormIsAcceptedAndARefusalGivesItsReason) {
  // The check gets the layouts in the form the core reads, here US English and Russian.
  const CoreBridge::Request layouts = SmartKeyboardCore::LayoutsJson(
      {KeyboardLayouts::Describe(0x04090409), KeyboardLayouts::Describe(0x04190419)});
  const CoreBridge::Json settings = CoreBridge::Json::object();
  const QString en = QStringLiteral("en");
  // The accepted form is the one the core would keep: the spaces around it are gone and the
  // letters are capitals, so " zxqw " comes back as "ZXQW".
  EXPECT_EQ(AbbreviationEdits::Check(settings, en, QStringLiteral(" zxqw "), std::nullopt, layouts).Accepted, QStringLiteral("ZXQW"));
  const auto shortForm = AbbreviationEdits::Check(settings, en, QStringLiteral("ab"), std::nullopt, layouts);
  EXPECT_FALSE(shortForm.Accepted);
  EXPECT_EQ(shortForm.Reason, QStringLiteral("form"));
  EXPECT_TRUE(AbbreviationEdits::BuiltIn().at(en).size() > 0);
}

}  // namespace
