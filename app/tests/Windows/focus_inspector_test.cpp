/*
 * Checks what can be read from the focused field and when its text may be selected, using
 * simulated Notepad fields. A field added last has the focus, so each test builds a field and then
 * asks the inspector about it. Passwords, search boxes and address bars are closed to snapshots
 * and selections. A selection made before the caret is handed back as a held object, which is
 * later observed and collapsed.
 */
#include "Windows/FocusInspector.h"
#include "Windows/Win32/NativeMethods.h"
#include "field_fixture.h"

namespace {

using desk::FieldSpec;
using FieldSnapshot = FocusInspector::FieldSnapshot;

class FocusInspectorTest : public FieldTest {
 protected:
  FocusInspector inspector;
};

TEST_F(FocusInspectorTest, PasswordFieldsAndSelectionsCloseTheCaretGate) {
  FieldSpec secret;
  secret.password = true;
  // No part of a password may come out, so even the caret's position is withheld.
  Field(u"hunter2", secret);
  EXPECT_TRUE(inspector.Focused()->IsPassword);
  EXPECT_EQ(inspector.CaretOffset(), std::nullopt);
  EXPECT_EQ(inspector.Snapshot(5), std::nullopt);
  EXPECT_FALSE(inspector.CanSelectRange());
  EXPECT_FALSE(inspector.SelectBeforeCaret(QStringLiteral("er2"), std::nullopt, {}).has_value());

  const auto field = Field(u"hello world");
  EXPECT_EQ(inspector.CaretOffset(), 11);
  // With text selected there is no single caret, so offset and surrounding text are both refused.
  driver.Select(field, 0, 5);
  EXPECT_EQ(inspector.CaretOffset(), std::nullopt);
  EXPECT_EQ(inspector.TextAroundCaret(3), std::nullopt);
}

TEST_F(FocusInspectorTest, SearchAndAddressBarsAreRefused) {
  struct Case {
    const char* name;
    FieldSpec spec;
  };
  // Three cases are known by one property of the field itself; the fourth looks like any edit
  // field and is known only by its ancestors.
  std::vector<Case> cases(4);
  cases[0] = {"omnibox", {}};
  cases[0].spec.className = u"OmniboxViewViews";
  cases[1] = {"urlbar", {}};
  cases[1].spec.automationId = u"urlbar-input";
  cases[2] = {"search role", {}};
  cases[2].spec.localizedType = u"Search box";
  cases[3] = {"edit in a toolbar", {}};
  for (auto& [name, spec] : cases) {
    SCOPED_TRACE(name);
    app = driver.Notepad();
    // Built inside the loop because the ancestors need the window of this case's own Notepad.
    if (std::string(name) == "edit in a toolbar") {
      FieldSpec toolbar;
      toolbar.controlType = UIA_ToolBarControlTypeId;
      toolbar.textPattern = false;
      desk::u32 parent = driver.AddField(app.window, toolbar);
      // Each pass hangs a pane below the one before, so parent ends as the innermost pane, the
      // field's direct parent.
      for (int level = 0; level < 5; ++level) {  // the toolbar is the sixth ancestor
        FieldSpec group;
        group.controlType = UIA_PaneControlTypeId;
        group.textPattern = false;
        group.parent = parent;
        parent = driver.AddField(app.window, group);
      }
      spec.parent = parent;
    }
    spec.text = u"example.com";
    driver.AddField(app.window, spec);
    EXPECT_TRUE(inspector.Focused()->IsSearchOrAddressBar);
    EXPECT_EQ(inspector.Snapshot(5), std::nullopt);
    EXPECT_FALSE(inspector.CanSelectRange());
    EXPECT_FALSE(inspector.SelectBeforeCaret(QStringLiteral("com"), std::nullopt, {}).has_value());
    EXPECT_EQ(inspector.CaretOffset(), 11);  // plain reads still work
  }
}

TEST_F(FocusInspectorTest, SnapshotsReadBeforeTheCaret) {
  Field(u"ab");
  const auto identity = inspector.FieldIdentity();
  ASSERT_TRUE(identity.has_value());
  // Five characters were asked for and only two exist, so the read reached the start of the field
  // and says so.
  EXPECT_EQ(inspector.Snapshot(5), (FieldSnapshot{identity, QStringLiteral("ab"), true}));
  Field(u"abcdefghijklmnopqrst");
  // Of twenty letters the last five are returned, and the flag is false because more text lies
  // before them.
  EXPECT_EQ(inspector.Snapshot(5), (FieldSnapshot{inspector.FieldIdentity(), QStringLiteral("pqrst"), false}));
  // Field starts a new Notepad, so the identity must change with it.
  EXPECT_NE(inspector.FieldIdentity(), identity);
  EXPECT_EQ(inspector.TextLeftOfCaret(3), QStringLiteral("rst"));

  // The moved counts are asked for: UI Automation refuses a range move without one.
  const auto around = inspector.TextAroundCaret(100);
  ASSERT_TRUE(around.has_value());
  EXPECT_EQ(around->Before, QStringLiteral("abcdefghijklmnopqrst"));
  std::u16string longText(200, u'x');
  const auto field = Field(longText);
  // An empty selection at 100 is a caret with 100 characters on either side; 100 are asked for,
  // but each side is capped at 64.
  driver.Select(field, 100, 100);
  const auto capped = inspector.TextAroundCaret(100);
  ASSERT_TRUE(capped.has_value());
  EXPECT_EQ(capped->Before.size(), 64);
  EXPECT_EQ(capped->After.size(), 64);

  // Empty input gives a fixed value other than zero.
  EXPECT_EQ(FocusInspector::IdentityOf({}), 14695981039346656037ull);
}

TEST(FocusInspectorValues, BrokenPairsAndCharacterGuesses) {
  const QString emoji = QString::fromUtf16(u"\U0001F600");
  // The emoji takes two UTF-16 units, and this is the second without its first.
  const QString lowHalf = emoji.right(1);
  struct Case {
    QString text;
    bool atStart;
    // Empty where the whole text must be refused and not mended.
    std::optional<QString> kept;
  } cases[] = {
      {lowHalf + QStringLiteral("ab"), false, QStringLiteral("ab")},  // the pair was cut at the edge
      {lowHalf + QStringLiteral("ab"), true, std::nullopt},
      {QStringLiteral("a") + emoji.left(1) + QStringLiteral("b"), false, std::nullopt},
      {QStringLiteral("a") + emoji, false, QStringLiteral("a") + emoji},
  };
  for (const auto& [text, atStart, kept] : cases) {
    // A leading low half is dropped only if the read began in mid-text, where the window may have
    // cut the pair. At the field's start, or inside the text, a lone half means the text itself is
    // broken.
    const auto snapshot = FocusInspector::Validated(7, text, atStart);
    EXPECT_EQ(snapshot.has_value(), kept.has_value()) << text.toStdString();
    if (snapshot && kept) {
      EXPECT_EQ(snapshot->Text, *kept);
    }
  }
  // The letter and its accent are two UTF-16 units but one visible character, so both counts are
  // offered, the larger first.
  EXPECT_EQ(FocusInspector::CharacterGuesses(QString::fromUtf16(u"e\u0301")), (std::vector<int>{2, 1}));
  EXPECT_EQ(FocusInspector::CharacterGuesses(emoji), (std::vector<int>{2, 1}));
  // Every way of counting gives 3, so there is one guess and no repeats.
  EXPECT_EQ(FocusInspector::CharacterGuesses(QStringLiteral("teh")), (std::vector<int>{3}));
}

TEST_F(FocusInspectorTest, SelectObserveAndCollapseAWordBeforeTheCaret) {
  const auto field = Field(u"I wrote teh ");
  const auto identity = inspector.FieldIdentity();
  // The last argument is the text between the word and the caret, here one space. The caret is at
  // 12, so the word lies from 8 to 11.
  const auto held = inspector.SelectBeforeCaret(QStringLiteral("teh"), identity, QStringLiteral(" "));
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(driver.Selection(field), (std::pair{8, 11}));
  EXPECT_EQ(inspector.Observe(*held), FocusInspector::SelectionState::Selected);

  driver.Select(field, 12, 12);  // the program has not applied the selection yet
  // The caret is back where it was and the text unchanged, so the selection may still come: not a
  // failure yet.
  EXPECT_EQ(inspector.Observe(*held), FocusInspector::SelectionState::Pending);

  driver.Select(field, 8, 11);
  // The caret goes back to 12, behind the space, where the user left it, and not to the word's end
  // at 11.
  inspector.Collapse(*held);
  EXPECT_EQ(driver.Selection(field), (std::pair{12, 12}));

  driver.SetFieldText(field, u"I wrote the ");  // the user typed over it
  // The length is the same, but the held place no longer reads "teh".
  EXPECT_EQ(inspector.Observe(*held), FocusInspector::SelectionState::Changed);

  // Programs counting code points or graphemes are met by the next guess.
  FieldSpec graphemes;
  graphemes.counting = desk::CharCounting::Graphemes;
  const auto accented = Field(u"cafe\u0301", graphemes);
  // The word has 5 UTF-16 units but 4 graphemes. A move by 5 doesn't match in this field, so the
  // smaller guess is needed to select 0 to 5.
  const auto word = inspector.SelectBeforeCaret(QString::fromUtf16(u"cafe\u0301"), std::nullopt, {});
  ASSERT_TRUE(word.has_value());
  EXPECT_EQ(driver.Selection(accented), (std::pair{0, 5}));
  EXPECT_FALSE(word->CaretBefore);
  inspector.Collapse(*word);
  EXPECT_EQ(driver.Selection(accented), (std::pair{5, 5}));

  // The wanted word does stand before the caret, but the identity is that of the first field, so
  // nothing may be selected.
  Field(u"other text");
  EXPECT_FALSE(inspector.SelectBeforeCaret(QStringLiteral("text"), identity, {}).has_value());  // another field
}

TEST_F(FocusInspectorTest, MultilineKindsTerminalsAndInputMethods) {
  FieldSpec document;
  document.controlType = UIA_DocumentControlTypeId;
  Field(u"", document);
  EXPECT_TRUE(inspector.Focused()->IsMultiline);
  FieldSpec aria;
  // The property is found among others and its value read without regard to case.
  aria.aria = u"readonly=false; multiline=TRUE";
  Field(u"", aria);
  EXPECT_TRUE(inspector.Focused()->IsMultiline);
  FieldSpec classic;
  classic.className = u"RichEdit20W";
  // The class name alone doesn't make a field multiline.
  Field(u"", classic);
  EXPECT_FALSE(inspector.Focused()->IsMultiline);
  classic.nativeWindow = app.window;  // a classic control: its window style tells
  // Added to the current Notepad directly, since Field would start another one and the window set
  // above would no longer be its own.
  driver.AddField(app.window, classic);
  EXPECT_FALSE(inspector.Focused()->IsMultiline);
  // Only the window's style changes here; the field is the same one that was single-line a moment
  // ago.
  NativeMethods::SetWindowLongPtrW(app.window, GWL_STYLE, ES_MULTILINE);
  EXPECT_TRUE(inspector.Focused()->IsMultiline);

  FieldSpec terminal;
  // The class is matched as one word among several.
  terminal.className = u"foo xterm-helper-textarea";
  terminal.name = u"Terminal 1";
  Field(u"", terminal);
  EXPECT_TRUE(inspector.FieldIsTerminal().ClassMatches());
  EXPECT_TRUE(inspector.FieldIsTerminal().LabelMatches());
  // The label's leading word decides, in several languages, with case and leading spaces ignored;
  // a longer word such as "Terminals" does not count.
  for (const auto& [label, matches] : std::vector<std::pair<QString, bool>>{{QStringLiteral("Terminals"), false},
                                                                              {QStringLiteral("terminale"), true},
                                                                              {QStringLiteral(" Термінал: bash"), true},
                                                                              {QStringLiteral("Editor"), false}})
    EXPECT_EQ((TerminalFieldProbe{std::nullopt, label}.LabelMatches()), matches) << label.toStdString();
  // A probe with neither class nor label matches nothing.
  EXPECT_FALSE(TerminalFieldProbe{}.ClassMatches());

  EXPECT_FALSE(FocusInspector::IsCjkImeActive());
  // Both conditions are needed, a fitting layout and an open input method, so each is tried
  // without the other.
  driver.SetImeOpen(app.window, true);
  EXPECT_FALSE(FocusInspector::IsCjkImeActive());  // an English layout has no such input method
  driver.SetAppLayout(app.window, 0x04110411);
  EXPECT_TRUE(FocusInspector::IsCjkImeActive());
  driver.SetImeOpen(app.window, false);
  EXPECT_FALSE(FocusInspector::IsCjkImeActive());
}

}  // namespace
