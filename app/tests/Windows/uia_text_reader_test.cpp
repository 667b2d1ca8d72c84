/*
 * Checks what UiaTextReader reports about text on a simulated desk, where the fixture's driver
 * places fields and windows for it. Read takes a screen point and answers with the program, the
 * control's type, the phrase found there and a length. FocusedTarget gives an object for the
 * focused field, whose length, selection and preceding character are compared with what the driver
 * holds. Those answers go through a field's text pattern or its value pattern, so the field specs
 * switch the two on and off to reach each path.
 */
#include "Foundation/SystemFailureException.h"
#include "Windows/UiaTextReader.h"
#include "field_fixture.h"

namespace {

using desk::FieldSpec;
using Kinds = PrecedingText::Kinds;

class UiaTextReaderTest : public FieldTest {
 protected:
  UiaTextReader reader;
};

// Read tries different sources depending on the control: the text pattern, the element's name,
// then window messages. In the first case unit 14 is the "o" of "Second", so the second sentence
// is returned, while 27 is the length of the whole text and not of the phrase.
TEST_F(UiaTextReaderTest, ReadFindsThePhraseUnderThePoint) {
  FieldSpec page;
  page.controlType = UIA_DocumentControlTypeId;
  page.localizedType = u"document";
  page.rect = {100, 100, 900, 120};
  Field(u"First one. Second one here.", page);
  // Unit 14 lies at x = 100 + 14 × 8.
  EXPECT_EQ(reader.Read(212.7, 110), (UiaTextReader::TextUnderPoint{QStringLiteral("notepad.exe"),
                                                                     QStringLiteral("document"),
                                                                     QStringLiteral("Second one here."), 27}));
  // With no text pattern the element's name is the text. The phrase comes back trimmed, but 16
  // still counts the two leading spaces and the trailing one. An empty localized type is replaced
  // by "UIA-" and the control type number.
  FieldSpec label;
  label.controlType = 50020;
  label.localizedType = u"";
  label.textPattern = false;
  label.name = u"  Save changes? ";
  label.rect = {0, 0, 50, 20};
  driver.AddField(app.window, label);
  EXPECT_EQ(reader.Read(10, 10), (UiaTextReader::TextUnderPoint{QStringLiteral("notepad.exe"), QStringLiteral("UIA-50020"),
                                                                 QStringLiteral("Save changes?"), 16}));
  // A classic Edit control without UI Automation text: its window messages tell.
  const auto edit = driver.LaunchApp({u"C:\\Tools\\legacy.exe", u"Hi there. How are you?", u"Edit"});
  driver.WithoutUia(edit.window);
  driver.SetWindowRect(edit.window, {1000, 500, 1400, 520});
  // Unit 12 is the "w" of "How", since "Hi there. " takes units 0 to 9. The window class name
  // stands in for the control type, and 22 is again the full length.
  EXPECT_EQ(reader.Read(1000 + 12 * 8, 510), (UiaTextReader::TextUnderPoint{QStringLiteral("legacy.exe"), QStringLiteral("Edit"),
                                                                            QStringLiteral("How are you?"), 22}));
  // Caught by hand because EXPECT_THROW checks only the exception's type, and here the kind and
  // the coordinates in the reason matter too.
  try {
    reader.Read(5000.5, 7);
    FAIL() << "nothing lies there";
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
    EXPECT_TRUE(failure.Reason().contains(QStringLiteral("под точкой (5000.5,7)")));
  }
}

TEST_F(UiaTextReaderTest, TargetsMeasureCompareAndSelect) {
  EXPECT_EQ(reader.FocusedTarget(), nullptr);
  const auto field = Field(u"0123456789");
  const auto first = app;
  const auto target = reader.FocusedTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->AcceptsText());
  EXPECT_FALSE(target->IsSecure());
  EXPECT_EQ(target->CurrentLength(), 10);
  // The two targets are fetched separately, so IsSame has to compare the fields behind them and
  // not the objects' addresses.
  EXPECT_TRUE(target->IsSame(reader.FocusedTarget().get()));
  EXPECT_FALSE(target->IsSame(nullptr));
  EXPECT_EQ(target->ToString(), QStringLiteral("notepad.exe / edit «», длина 10"));

  EXPECT_TRUE(target->Select(5, 3));
  // The driver tells a selection as start and end, the target as start and length: Select(5, 3) is
  // {5, 8} for the one and {5, 3} for the other.
  EXPECT_EQ(driver.Selection(field), (std::pair{5, 8}));
  EXPECT_EQ(target->Selection(), (std::pair{5, 3}));
  EXPECT_EQ(reader.FocusedSelection(), QStringLiteral("567"));
  // A length that runs past the text is cut to its end: 5 + 10 would be 15, but the field has 10
  // characters. A negative start is refused instead of being cut.
  EXPECT_TRUE(target->Select(5, 10));
  EXPECT_EQ(driver.Selection(field), (std::pair{5, 10}));
  EXPECT_FALSE(target->Select(-1, 2));

  Field(u"other");
  EXPECT_FALSE(target->IsSame(reader.FocusedTarget().get()));
  EXPECT_TRUE(target->RestoreFocus());
  driver.CloseApp(first);  // the field is gone: empty answers, no failure
  EXPECT_EQ(target->CurrentLength(), std::nullopt);
  EXPECT_FALSE(target->Select(0, 1));
  EXPECT_EQ(target->PrecedingCharacter(true), PrecedingText::Unknown());
}

// A field takes text when it has a writable value or a text pattern. Each spec is copied from the
// one before it with one property changed, so reordering these lines changes what the cases test.
TEST_F(UiaTextReaderTest, FieldsThatTakeNoText) {
  struct Case {
    const char* name;
    FieldSpec spec;
    bool accepts;
  };
  FieldSpec button;
  button.controlType = 50000;
  button.textPattern = false;
  FieldSpec readOnly = button;
  readOnly.valuePattern = true;
  readOnly.readOnly = true;
  FieldSpec writable = readOnly;
  writable.readOnly = false;
  FieldSpec textOnly;
  textOnly.controlType = 50026;
  const Case cases[] = {{"button", button, false},
                        {"read-only value", readOnly, false},
                        {"writable value", writable, true},
                        {"custom with text", textOnly, true}};
  for (const auto& [name, spec, accepts] : cases) {
    Field(u"x", spec);
    EXPECT_EQ(reader.FocusedTarget()->AcceptsText(), accepts) << name;
  }
  FieldSpec secret;
  secret.password = true;
  Field(u"hunter2", secret);
  EXPECT_TRUE(reader.FocusedTarget()->IsSecure());
  // A password field is still found as a target, but neither its selection nor the character
  // before the caret is given out.
  EXPECT_EQ(reader.FocusedSelection(), std::nullopt);
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(false), PrecedingText::Unknown());
}

TEST_F(UiaTextReaderTest, PrecedingCharacters) {
  FieldSpec codePoints;  // a program whose character is a code point
  codePoints.counting = desk::CharCounting::CodePoints;
  // The emoji is one character for this program but two UTF-16 units in the QString, so counting
  // units and counting characters give different offsets. The whole pair must come back.
  const auto field = Field(u"ok \U0001F600", codePoints);
  const auto target = reader.FocusedTarget();
  EXPECT_EQ(target->PrecedingCharacter(true), (PrecedingText{QString::fromUtf16(u"\U0001F600"), Kinds::Character}));
  driver.Select(field, 0, 0);
  EXPECT_EQ(target->PrecedingCharacter(true), (PrecedingText{QString(), Kinds::DocumentStart}));
  driver.Select(field, 1, 1);
  EXPECT_EQ(target->PrecedingCharacter(true), (PrecedingText{QStringLiteral("o"), Kinds::Character}));
  driver.SetFieldText(field, u"see \uFFFC");
  // U+FFFC is the placeholder for an embedded object. It tells nothing about the text there, so
  // the answer is Unknown and not a character.
  EXPECT_EQ(target->PrecedingCharacter(true), PrecedingText::Unknown());

  FieldSpec rich;
  rich.className = u"RichEdit50W";
  // The closing \r of a rich edit is its paragraph mark and is skipped, which leaves the comma. A
  // field holding nothing but that mark counts as empty.
  Field(u"Dear Sir,\r", rich);
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(false), (PrecedingText{QStringLiteral(","), Kinds::Character}));
  Field(u"\r", rich);
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(false), (PrecedingText{QString(), Kinds::DocumentStart}));

  FieldSpec valueOnly;
  valueOnly.textPattern = false;
  valueOnly.valuePattern = true;
  Field(u"", valueOnly);
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(false), (PrecedingText{QString(), Kinds::DocumentStart}));
  // A value carries no caret position. Asked with true, the reader therefore can't answer, while
  // with false it can use the end of the value.
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(true), PrecedingText::Unknown());
  // Without a text pattern only the value's last character is looked at.
  Field(u"see ￼ here.", valueOnly);
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(false), (PrecedingText{QStringLiteral("."), Kinds::Character}));
  Field(u"ok 😀", valueOnly);
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(false), (PrecedingText{QString::fromUtf16(u"\U0001F600"), Kinds::Character}));
  Field(u"see ￼", valueOnly);
  EXPECT_EQ(reader.FocusedTarget()->PrecedingCharacter(false), PrecedingText::Unknown());
}

}  // namespace
