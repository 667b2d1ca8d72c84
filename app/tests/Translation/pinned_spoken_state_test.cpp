// The pinned panel's spoken side: its delayed translation of the user's edits and its delayed
// withdrawal of the "cannot translate" notice, over a translator that answers at once.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "Translation/PinnedSpokenState.h"
#include "await_task.h"

namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

class PinnedSpokenStateTest : public ::testing::Test {
 protected:
  PinnedSpokenStateTest() {
    QObject::connect(&state, &PinnedSpokenState::TranslationPending, [this](bool on) { pending.push_back(on); });
    QObject::connect(&state, &PinnedSpokenState::TranslationChanged,
                     [this](const QString& text) { translations.push_back(text); });
    QObject::connect(&state, &PinnedSpokenState::SpokenChanged,
                     [this](const std::optional<QString>& text) { spoken.push_back(text); });
    QObject::connect(&state, &PinnedSpokenState::CannotTranslate, [this] { ++cannot; });
    QObject::connect(&state, &PinnedSpokenState::TranslationFailed, [this] { ++failed; });
  }

  std::vector<QString> asked;
  PinnedSpokenState state{[this](QString text, QString from, QString to) -> QCoro::Task<std::optional<QString>> {
    asked.push_back(text + u' ' + from + u'>' + to);
    co_return u"de:"_s + text;
  }};
  std::vector<bool> pending;
  std::vector<QString> translations;
  std::vector<std::optional<QString>> spoken;
  int cannot = 0;
  int failed = 0;
};

TEST_F(PinnedSpokenStateTest, AnEditWithinTheDelayReplacesTheFirstAndTheNoticeStaysOnUntilItEnds) {
  auto first = state.SpokenEdited(u"Hallo"_s, u"de"_s, u"ru"_s, 10s);
  EXPECT_EQ(pending, std::vector<bool>{true});
  Await(state.SpokenEdited(u"Привет"_s, u"de"_s, u"ru"_s, 0ms));
  Await(std::move(first));  // cancelled: ends at once and quietly

  EXPECT_EQ(asked, std::vector<QString>{u"Привет ru>de"_s}) << "spoken in the target language, into the source";
  EXPECT_EQ(translations, std::vector<QString>{u"de:Привет"_s});
  EXPECT_EQ(pending, (std::vector<bool>{true, false}));
  EXPECT_FALSE(state.FollowsBack());
  EXPECT_EQ(failed, 0) << "a superseded run is no failure";

  // A blank edit ends the notice at once without asking the translator.
  auto third = state.SpokenEdited(u"x"_s, u"de"_s, u"ru"_s, 10s);
  Await(state.SpokenEdited(u"  "_s, u"de"_s, u"ru"_s, 0ms));
  Await(std::move(third));
  EXPECT_EQ(pending, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PinnedSpokenStateTest, ABackTranslationFailureShowsTheNoticeAndWithdrawsItOnlyWhileNothingNewerCame) {
  // With the spoken side holding text nothing happens.
  state.Open(u"мой текст"_s);
  spoken.clear();
  Await(state.BackTranslationFailed(0ms));
  EXPECT_EQ(cannot, 0);
  EXPECT_TRUE(spoken.empty());

  // Following the back-translation with nothing in it: the notice, then its withdrawal.
  state.Open(std::nullopt);
  spoken.clear();
  Await(state.BackTranslationFailed(0ms));
  EXPECT_EQ(cannot, 1);
  EXPECT_EQ(spoken, std::vector<std::optional<QString>>{QString()});

  // A back-translation that arrives during the wait keeps the notice from being withdrawn.
  spoken.clear();
  auto waiting = state.BackTranslationFailed(10s);
  state.BackTranslationSettled(u"обратный перевод"_s);
  Await(std::move(waiting));
  EXPECT_EQ(cannot, 2);
  EXPECT_EQ(spoken, std::vector<std::optional<QString>>{u"обратный перевод"_s});
}

}  // namespace
