#include <gtest/gtest.h>

#include "Windows/RichTextRuns.h"

namespace {

using Runs = QList<RichTextRuns::Run>;

Runs From(const char* rtf) { return RichTextRuns::From(QString::fromUtf8(rtf)); }

TEST(RichTextRuns, LooksGroupsAndEscapes) {
  EXPECT_EQ(From(R"({\rtf1 \b bold\b0  plain})"),
            (Runs{{QStringLiteral("bold"), 12.0, true, false}, {QStringLiteral(" plain"), 12.0, false, false}}));
  // Tables, style sheets and ignorable destinations never reach a run; groups restore the look.
  EXPECT_EQ(From(R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red0;}{\stylesheet{x}}{\*\generator Writer;})"
                 R"(\fs28 {\i big}\par done})"),
            (Runs{{QStringLiteral("big"), 14.0, false, true}, {QStringLiteral("\ndone"), 14.0, false, false}}));
  EXPECT_EQ(From(R"({\rtf1 \'93quoted\'94 caf\'e9\~\{x\}\tab y})"),
            (Runs{{QString::fromUtf16(u"\u201Cquoted\u201D caf\u00E9\u00A0{x}\ty"), 12.0, false, false}}));
  // \u with its fallback characters skipped: one by default, as \uc says after it.
  EXPECT_EQ(From(R"({\rtf1 \u1055?\uc2\u1088\'3f\'3fx\u-5 ??y})").front().Text, QString::fromUtf16(u"\u041F\u0440xy"));
  EXPECT_EQ(From(R"({\rtf1 \'zz\plain\i it\plain  up})"),
            (Runs{{QStringLiteral("'zz"), 12.0, false, false},
                        {QStringLiteral("it"), 12.0, false, true},
                        {QStringLiteral(" up"), 12.0, false, false}}));
  EXPECT_TRUE(RichTextRuns::From(std::nullopt).isEmpty());
  EXPECT_TRUE(From("{\\rtf").isEmpty());
  EXPECT_TRUE(From("plain text").isEmpty());
  EXPECT_EQ(From(R"({\rtf1 end\)").front().Text, QStringLiteral("end"));
}

}  // namespace
