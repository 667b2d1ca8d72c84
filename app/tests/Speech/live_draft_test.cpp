// The live draft: when an extra parse is worth it, how a re-parsed tail joins the words before it,
// and what the HUD is shown.
#include <gtest/gtest.h>

#include <cmath>

#include "Speech/LiveDraftModel.h"
#include "Speech/LiveDraftSnapshot.h"
#include "Speech/LiveDraftTail.h"

namespace {

using namespace Qt::StringLiterals;

TEST(LiveDraftModel, ScheduleAndCostGates) {
  LiveDraftModel model;
  EXPECT_FALSE(model.WantsExtra(0.9, 0, 5000, true, false, std::nullopt)) << "under a second of audio";
  EXPECT_EQ(model.Ticks(), 0);

  // A window parse of 2 s that took 530 ms makes a 2 s extra parse cost (530 - 30) + 30 = 530 ms.
  model.NoteWindowParse(u"hello"_s, 2.0, 530, 1000);
  EXPECT_EQ(model.EstimateMilliseconds(2.0), 530);
  EXPECT_EQ(model.EstimateMilliseconds(1.0), 280);
  EXPECT_FALSE(model.WantsExtra(1.0, 1000, 5000, true, false, 1.0)) << "not due before the interval";

  // 1.2 s: estimate (530-30)*1.2/2+30 = 330; with 400 ms to the step 330 + 150 > 400 refuses and
  // counts a skip, but the next due time still moves on.
  EXPECT_FALSE(model.WantsExtra(1.2, 1100, 400, true, false, std::nullopt));
  EXPECT_EQ(model.Skips(), 1);
  EXPECT_FALSE(model.WantsExtra(1.2, 1200, 5000, true, false, std::nullopt)) << "due only 600 ms later";
  EXPECT_TRUE(model.WantsExtra(1.2, 1700, 5000, true, false, std::nullopt));
  EXPECT_EQ(model.Ticks(), 2);
  EXPECT_FALSE(model.WantsExtra(1.2, 9000, 5000, false, false, std::nullopt)) << "audio is waiting";
  EXPECT_FALSE(model.WantsExtra(1.2, 9000, 5000, true, true, std::nullopt)) << "held off";
  EXPECT_FALSE(model.WantsExtra(1.2, std::nan(""), 5000, true, false, std::nullopt));
}

TEST(LiveDraftModel, FuseBlowsOnSlowParsesOrFailuresInARow) {
  LiveDraftModel slow;
  for (int i = 0; i < 4; ++i) slow.AcceptExtra(u"a"_s, 1, 700);
  EXPECT_FALSE(slow.Fuse()) << "four parses are not yet enough to judge";
  slow.AcceptExtra(u"a"_s, 1, 700);
  EXPECT_TRUE(slow.Fuse());
  EXPECT_FALSE(slow.WantsExtra(2, 1e9, 1e9, true, false, std::nullopt));

  LiveDraftModel failing;
  failing.ExtraFailed();
  failing.ExtraFailed();
  failing.TailMissed(1, 10);
  failing.ExtraFailed();
  failing.ExtraFailed();
  EXPECT_FALSE(failing.Fuse()) << "a tail miss ended the run of failures";
  failing.ExtraFailed();
  EXPECT_TRUE(failing.Fuse());
  EXPECT_EQ(failing.Failures(), 5);
}

TEST(LiveDraftModel, BlankDraftsForgetThePreviousOne) {
  LiveDraftModel model;
  EXPECT_EQ(model.AcceptExtra(u"one"_s, 1, 10), (DraftPair{std::nullopt, u"one"_s}));
  EXPECT_EQ(model.AcceptExtra(u"  "_s, 1, 10), (DraftPair{u"one"_s, u"  "_s}));
  EXPECT_EQ(model.AcceptExtra(u"two"_s, 1, 10), (DraftPair{std::nullopt, u"two"_s}));
  EXPECT_EQ(model.EmptyAnswers(), 1);
}

TEST(LiveDraftTail, Stitching) {
  const QStringList words = {u"we"_s, u"went"_s, u"to"_s, u"the"_s};
  struct Case {
    const char* name;
    QStringList words;
    int index;
    QString tail;
    std::optional<QString> stitched;
  };
  const Case cases[] = {
      {"anchors on two matching words", words, 3, u"the store today"_s, u"we went to the store today"_s},
      {"a loose anchor ignores case and marks", words, 3, u"The, store"_s, u"we went to the store"_s},
      {"no anchor", words, 2, u"a cat sat"_s, std::nullopt},
      {"empty tail inside the words", words, 2, u""_s, std::nullopt},
      {"after every word loses its sentence capital", words, 4, u"Store"_s, u"we went to the store"_s},
      {"after a full stop keeps it", {u"done."_s}, 1, u"Store"_s, u"done. Store"_s},
      {"an abbreviation keeps its capitals", words, 4, u"NASA"_s, u"we went to the NASA"_s},
      {"an index past the words is clamped", words, 9, u"now"_s, u"we went to the now"_s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LiveDraftTail::Stitch(c.words, c.index, c.tail), c.stitched) << c.name;
  }
}

TEST(LiveDraftTail, ChoosingTheTail) {
  // Words at 1 s, 2 s, 3 s and 4 s of a window from 0 to 5 s at 16 kHz; the last parse covered 5 s.
  const std::vector<std::int64_t> starts = {16000, 32000, 48000, 64000};
  EXPECT_EQ(LiveDraftTail::Choose(starts, 0, 80000, 80001, 16000, 2.0),
            (LiveDraftTail::Choice{true, 2, 48000 - 3200}))
      << "0.2 s before the first word within 2 s of the anchor";
  EXPECT_FALSE(LiveDraftTail::Choose({16000}, 0, 80000, 80001, 16000, 2.0).Found) << "a single word start";
  EXPECT_FALSE(LiveDraftTail::Choose(starts, 0, 80000, 80000, 16000, 2.0).Found) << "anchor at the window's end";
  EXPECT_FALSE(LiveDraftTail::Choose(starts, 0, 80000, 200000, 16000, 2.0).Found) << "tail longer than 4.2 s";
  // After the last word: the tail begins 0.8 s after it, or at `from`, whichever is later.
  EXPECT_EQ(LiveDraftTail::Choose({8000, 16000}, 0, 64000, 64001, 16000, 2.0),
            (LiveDraftTail::Choice{true, 2, 32000}));
}

TEST(LiveDraftSnapshot, PartsAndLines) {
  EXPECT_EQ(LiveDraftSnapshot::From(u"so far"_s, 0, u"old"_s, u"   "_s), (LiveDraftSnapshot{u"so far"_s, u""_s, u""_s}));
  // No previous draft: nothing is stable; the two confirmed words are not shown twice.
  const auto snapshot = LiveDraftSnapshot::From(u"one two"_s, 2, std::nullopt, u"one two three four"_s);
  EXPECT_EQ(snapshot, (LiveDraftSnapshot{u"one two"_s, u""_s, u"three four"_s}));
  EXPECT_EQ(snapshot.Text(), u"one two three four"_s);
  EXPECT_EQ(snapshot.Line(true), (LiveDraftSnapshot::DraftLine{true, u"one two"_s, u" three four"_s}));
  EXPECT_EQ(snapshot.Line(false), (LiveDraftSnapshot::DraftLine{true, u""_s, u"three four"_s}));
  EXPECT_FALSE((LiveDraftSnapshot{u"x"_s, u" "_s, u""_s}).Line(false).HasLine);
  EXPECT_EQ(LiveDraftSnapshot::WordStart(u"  a bb  c"_s, 2), 8);
  EXPECT_EQ(LiveDraftSnapshot::WordStart(u"a"_s, 5), 1);
}

}  // namespace
