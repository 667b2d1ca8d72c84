// The hover refiner: which answers of the local model stand in for the base translation, and the
// refinement asked of the tiny model over the real bridge.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "Translation/HoverRefiner.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;

// Each answer goes straight to the static check, so no model is loaded. The source and base share
// three protected pieces: 2.1, the web address and the mail address.
TEST(HoverRefinerTest, AnAnswerStandsOnlyWithEveryProtectedPieceItsTargetScriptAndNoControlTokens) {
  struct Case {
    const char* name;
    QString source, base, target, answer, fallback;
  };
  const QString source = u"Обновите до 2.1 на https://example.org/x?y=1 и пишите a.b@mail.ru"_s;
  const QString base = u"Update to 2.1 at https://example.org/x?y=1 and write to a.b@mail.ru"_s;
  // Moving the pieces around is allowed, losing or altering one is not. 2.10 is refused although
  // it contains 2.1 as text, so pieces are compared whole. Han letters are refused even where the
  // target is zh-Hans and the answer equals the base.
  const std::vector<Case> cases = {
      {"reordered, everything kept", source, base, u"en"_s,
       u"  Write to a.b@mail.ru and update to 2.1 at https://example.org/x?y=1  "_s, QString()},
      {"a version changed", source, base, u"en"_s, u"Update to 2.10 at https://example.org/x?y=1, mail a.b@mail.ru"_s,
       u"changedProtectedContent"_s},
      {"an address dropped", source, base, u"en"_s, u"Update to 2.1 and write to a.b@mail.ru"_s,
       u"changedProtectedContent"_s},
      {"[inst] in any case leaks", u"hi"_s, u"hi"_s, u"en"_s, u"[inst] hello"_s, u"leakedControlTokens"_s},
      {"<| leaks", u"hi"_s, u"hi"_s, u"en"_s, u"hello <|im_end"_s, u"leakedControlTokens"_s},
      {"</S> in capitals does not", u"hi"_s, u"hi"_s, u"en"_s, u"hello </S>"_s, QString()},
      {"Latin letters for a Russian target", u"good morning"_s, u"доброе утро"_s, u"ru"_s, u"good morning"_s,
       u"wrongTargetLanguage"_s},
      {"Cyrillic for a Russian target", u"good morning"_s, u"доброе утро"_s, u"ru"_s, u"Доброе утро!"_s, QString()},
      {"Han letters are never taken", u"hello"_s, u"你好"_s, u"zh-Hans"_s, u"你好"_s, u"wrongTargetLanguage"_s},
      {"blank answer", u"hi"_s, u"hi"_s, u"en"_s, u" \n "_s, u"empty"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList notes;
    const HoverRefiner::Outcome outcome =
        HoverRefiner::Check(c.source, c.base, c.target, c.answer, [&notes](const QString& line) { notes.append(line); });
    EXPECT_EQ(outcome.Fallback, c.fallback);
    // A taken answer comes back trimmed: the first case loses the two spaces at either end. A
    // refused one leaves the text empty, with the reason in the fallback.
    EXPECT_EQ(outcome.Text, c.fallback.isEmpty() ? c.answer.trimmed() : QString());
    // Of the refusals here, only changed protected content writes a note, and that note gives a
    // count of pieces instead of the pieces.
    if (c.fallback == u"changedProtectedContent"_s) {
      ASSERT_EQ(notes.size(), 1);
      EXPECT_TRUE(notes[0].startsWith(u"доводка перевода: защищённое разошлось — частей: "_s)) << notes[0].toStdString();
      EXPECT_FALSE(notes[0].contains(u"2.1"_s)) << "the user's text stays out of the log";
    } else {
      EXPECT_TRUE(notes.isEmpty());
    }
  }
}

TEST(HoverRefinerTest, ProtectedPiecesAreFoundInOrderWithCapitalisedNamesTheCoreProtects) {
  const QStringList spans = HoverRefiner::Protected(u"Call v1.2.3-beta on api.v2/items with Marina, 10:30 or 5 at x@y.io"_s);
  // The list is searched for whole elements, so v1.2.3-beta and 10:30 must each come out as one
  // piece, not cut at the dots or the colon.
  for (const QString& span : {u"v1.2.3-beta"_s, u"api.v2/items"_s, u"10:30"_s, u"5"_s, u"x@y.io"_s, u"Marina"_s}) {
    EXPECT_TRUE(spans.contains(span)) << span.toStdString();
  }
  EXPECT_FALSE(spans.contains(u"Call"_s)) << "a capital at the start of a sentence is no name";
}

TEST(HoverRefinerTest, TheModelIsAskedOnlyForAnActualTranslationAndAChosenModel) {
  QTemporaryDir models;
  ServiceHealth health{[] { return 1.0e9; }};
  LanguageModel::Seams seams;
  // The keep file lies in the temporary folder, so settings on the machine do not reach the test.
  // The model holds a pointer to the health object, which is declared first and so is destroyed
  // after it.
  seams.Keep = LocalModelKeepStore(models.filePath(u"keep.json"_s));
  seams.Health = &health;
  LanguageModel model(IntelligenceModelStore(models.path()), {}, {}, seams);
  const HoverRefiner refiner(model, [](const QString&) {});
  // No model is installed yet, but a blank base is answered with "empty" and not with the missing
  // model: the base is looked at first.
  EXPECT_EQ(refiner.Refine(u"привет"_s, u" \t"_s, u"en"_s).Fallback, u"empty"_s);
  EXPECT_EQ(refiner.Refine(u"привет"_s, u"hello"_s, u"en"_s).Fallback, u"rewriter.modelDownloading"_s);

  // The tiny model answers in Latin letters, which a Russian target does not take.
  ModelFixtures::LanguageModel(models.path(), u"tiny"_s);
  // The weights were installed after the service was built, and the same service finds them on
  // this call.
  const HoverRefiner::Outcome outcome = refiner.Refine(u"hello"_s, u"привет"_s, u"ru"_s);
  EXPECT_EQ(outcome, (HoverRefiner::Outcome{QString(), u"wrongTargetLanguage"_s})) << model.Refusal().toStdString();
  // A warm model shows that the refusal came from checking a real answer, not from a failure to
  // open the weights.
  EXPECT_TRUE(model.IsWarm());
}

}  // namespace
