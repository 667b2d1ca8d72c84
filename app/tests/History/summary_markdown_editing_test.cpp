/*
 * Calls the static editing functions of SummaryMarkdownEditing on short strings and compares each
 * returned Edit, the new text together with its new selection, as one value. A selection is a
 * start and a length, and the expected one counts in the text after the edit. The line and inline
 * tests walk tables of named rows, so adding a case means adding a row. The prefix test at the end
 * checks the smaller helpers that take or find parts of a line.
 */
#include "History/SummaryMarkdownEditing.h"

#include <gtest/gtest.h>

namespace {

using Editing = SummaryMarkdownEditing;
using Sel = SummaryMarkdownEditing::Selection;
using Edit = SummaryMarkdownEditing::Edit;

// Decodes as UTF-8, which the row with Arabic digits in PrefixRules depends on.
QString Q(const char* text) { return QString::fromUtf8(text); }

TEST(SummaryMarkdownEditing, LineOperations) {
  // The lines start at offsets 0, 6, 12, 19 and 28. So Sel{7, 15} covers 7 to 22 and touches the
  // three middle lines, and the result selects those whole lines from 6.
  const QString doc = Q("intro\n* one\n## two\n7. three\nend");
  struct Case {
    const char* name;
    // Holds the call, not its result, so the edit runs in the loop below, where a failure is
    // printed with the row's name.
    std::function<Edit()> run;
    Edit expected;
  };
  const Case cases[] = {
      // lines 1..3 selected from inside "* one" to inside "7. three"
      {"numbered from 1 whatever the old numbers", [&] { return Editing::ToggleList(true, doc, Sel{7, 15}); },
       Edit{Q("intro\n1. one\n2. two\n3. three\nend"), Sel{6, 22}}},
      {"partly bulleted lines all become bullets", [&] { return Editing::ToggleList(false, doc, Sel{7, 15}); },
       Edit{Q("intro\n- one\n- two\n- three\nend"), Sel{6, 19}}},
      {"all bulleted lines lose their markers",
       [&] { return Editing::ToggleList(false, Q("- a\n* b\n- c"), Sel{0, 11}); }, Edit{Q("a\nb\nc"), Sel{0, 5}}},
      {"heading on a bullet line", [&] { return Editing::ApplyParagraphStyle(1, doc, Sel{8, 0}); },
       Edit{Q("intro\n# one\n## two\n7. three\nend"), Sel{6, 5}}},
      {"normal drops heading and list markers", [&] { return Editing::ApplyParagraphStyle(0, doc, Sel{13, 9}); },
       Edit{Q("intro\n* one\ntwo\nthree\nend"), Sel{12, 9}}},
      {"a selection ending after a line feed keeps to its line",
       [&] { return Editing::ApplyParagraphStyle(2, doc, Sel{0, 6}); },
       Edit{Q("## intro\n* one\n## two\n7. three\nend"), Sel{0, 8}}},
      {"a selection beyond the text is clamped", [&] { return Editing::ApplyParagraphStyle(2, Q("a\nb"), Sel{-5, 99}); },
       Edit{Q("## a\n## b"), Sel{0, 9}}},
      {"a caret past the end styles the last line", [&] { return Editing::ApplyParagraphStyle(1, Q("a\nb"), Sel{40, 3}); },
       Edit{Q("a\n# b"), Sel{2, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(SummaryMarkdownEditing, InlineMarkersAndLinks) {
  struct Case {
    const char* name;
    const char* marker;
    const char* text;
    // May include the markers, as in "x~~y~~" from 1 to 6, or stand just inside them.
    Sel selection;
    Edit expected;
  };
  // For stars the length of the run beside the text decides. "***w***" has runs of 3: odd, so "*"
  // is taken off and "**w**" stays. "**w**" has runs of 2: even, so "*" is added instead.
  const Case cases[] = {
      {"caret gets two markers", "**", "ab", Sel{1, 0}, Edit{Q("a****b"), Sel{3, 0}}},
      {"bold wraps a plain word", "**", "a word b", Sel{2, 4}, Edit{Q("a **word** b"), Sel{4, 4}}},
      {"bold again removes the markers around", "**", "a **word** b", Sel{4, 4}, Edit{Q("a word b"), Sel{2, 4}}},
      {"strikethrough selected with markers unwraps", "~~", "x~~y~~", Sel{1, 5}, Edit{Q("xy"), Sel{1, 1}}},
      {"italic around a selected bold word", "*", "**w**", Sel{0, 5}, Edit{Q("***w***"), Sel{3, 1}}},
      {"italic off when both runs are odd", "*", "***w***", Sel{0, 7}, Edit{Q("**w**"), Sel{2, 1}}},
      {"bold off on runs of two or more", "**", "***w***", Sel{0, 7}, Edit{Q("*w*"), Sel{1, 1}}},
      {"bold added over italic runs", "**", "*w*", Sel{0, 3}, Edit{Q("***w***"), Sel{3, 1}}},
      {"a lone star beside bold does not count as italic", "*", "**w**", Sel{2, 1}, Edit{Q("***w***"), Sel{3, 1}}},
      {"italic beside odd runs is removed", "*", "*w*", Sel{1, 1}, Edit{Q("w"), Sel{0, 1}}},
      {"empty marker changes nothing", "", "abc", Sel{1, 9}, Edit{Q("abc"), Sel{1, 2}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Editing::ToggleInline(Q(c.marker), Q(c.text), c.selection), c.expected) << c.name;
  }
  EXPECT_EQ(Editing::InsertLink(Q("https://x"), Q("see here"), Sel{4, 4}),
            (Edit{Q("see [here](https://x)"), Sel{5, 4}}));
  // With only a caret the address serves as the label too, and its 9 characters after "[" become
  // the selection.
  EXPECT_EQ(Editing::InsertLink(Q("https://x"), Q("ab"), Sel{1, 0}), (Edit{Q("a[https://x](https://x)b"), Sel{2, 9}}));
  // Without an address the text stays, but the length is still cut from 5 to the 1 character left
  // after offset 1.
  EXPECT_EQ(Editing::InsertLink(QString(), Q("ab"), Sel{1, 5}), (Edit{Q("ab"), Sel{1, 1}}));
}

TEST(SummaryMarkdownEditing, PrefixRules) {
  EXPECT_EQ(Editing::WithoutHeadingPrefix(Q("### t")), Q("t"));
  // A heading mark counts only with a space after it; "12.x" and "-" below stay whole by the same
  // rule for lists.
  EXPECT_EQ(Editing::WithoutHeadingPrefix(Q("#t")), Q("#t"));
  EXPECT_EQ(Editing::WithoutListPrefix(Q("١٢. arabic digits")), Q("arabic digits"));
  EXPECT_EQ(Editing::WithoutListPrefix(Q("12.x")), Q("12.x"));
  EXPECT_EQ(Editing::WithoutListPrefix(Q("-")), Q("-"));
  EXPECT_TRUE(Editing::HasListPrefix(Q("3. x"), true));
  EXPECT_FALSE(Editing::HasListPrefix(Q("3. x"), false));
  EXPECT_EQ(Editing::LineAt(3, QStringList{Q("abc"), Q("de")}), 0);
  // Each line takes its length plus one for the line feed: offset 3 is still the end of "abc", and
  // 4 is the start of "de".
  EXPECT_EQ(Editing::LineAt(4, QStringList{Q("abc"), Q("de")}), 1);
  EXPECT_EQ(Editing::LineAt(4, QStringList{}), 0);
}

}  // namespace
