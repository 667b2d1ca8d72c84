// The scripted practice models: the sample dictation word by word, the canned translations, the
// feedback preview against the core's report rules, the paste-last insertion and its gate, and the
// shortcut texts drawn as key caps.
#include <gtest/gtest.h>

#include "Demonstrations/DemoDictationModel.h"
#include "Demonstrations/DemoFeedbackModel.h"
#include "Demonstrations/DemoPasteLast.h"
#include "Demonstrations/DemoTranslationModel.h"
#include "Demonstrations/KeyCapText.h"

namespace {

using namespace Qt::StringLiterals;

TEST(DemoDictationModel, HearsTheSampleWordByWordAndInsertsAsItsModeSays) {
  // What is heard is the same in both modes. While speaking, the output follows it word by word;
  // otherwise it stays empty until Finish.
  for (const bool whileSpeaking : {false, true}) {
    DemoDictationModel model(whileSpeaking);
    // Blank text is refused and leaves the model idle, so the real Start below still works.
    EXPECT_FALSE(model.Start(u"  \t "_s));
    EXPECT_FALSE(model.IsRecording());
    // Runs of spaces do not make empty words: this sample has two. Start already hears the first,
    // so one Advance reaches the end.
    ASSERT_TRUE(model.Start(u"  one   two "_s));
    // A second Start while recording is refused and must not replace the sample; Heard still says
    // "one".
    EXPECT_FALSE(model.Start(u"again"_s));
    EXPECT_EQ(model.Heard(), u"one"_s);
    EXPECT_EQ(model.Output(), whileSpeaking ? u"one"_s : QString());
    model.Advance();
    EXPECT_EQ(model.Heard(), u"one two"_s);
    EXPECT_FALSE(model.HasMoreWords());
    // Advancing past the last word changes nothing, so a tick that comes late does no harm.
    model.Advance();
    EXPECT_EQ(model.Heard(), u"one two"_s);
    EXPECT_EQ(model.Output(), whileSpeaking ? u"one two"_s : QString());
    model.Finish();
    EXPECT_EQ(model.Output(), u"one two"_s);
    EXPECT_TRUE(model.IsFinished());
    model.Finish();  // not recording: nothing changes
    EXPECT_TRUE(model.IsFinished());
    model.Reset();
    EXPECT_EQ(model.Output(), QString());
    EXPECT_FALSE(model.IsFinished());
  }
}

TEST(DemoTranslationModel, SamplesTranslateTheKnownSentencesOnly) {
  EXPECT_EQ(DemoTranslationSamples::Translation(u"Can we move our meeting to tomorrow?"_s, u"en"_s, u"fr"_s),
            u"Pouvons-nous déplacer notre réunion au jour de demain ?"_s);
  // Spaces around the sentence are ignored in the lookup. A sentence outside the samples, or a
  // target equal to the source, gives nullopt instead of an echo of the input.
  EXPECT_EQ(DemoTranslationSamples::Translation(u" The meeting starts at 10. "_s, u"en"_s, u"de"_s),
            u"Das Treffen beginnt um 10 Uhr."_s);
  EXPECT_EQ(DemoTranslationSamples::Translation(u"The meeting starts at 10."_s, u"en"_s, u"en"_s), std::nullopt);
  EXPECT_EQ(DemoTranslationSamples::Translation(u"Hello"_s, u"en"_s, u"de"_s), std::nullopt);
  EXPECT_EQ(DemoTranslationSamples::Translation(u"Встреча начинается в 10."_s, u"ru"_s, u"it"_s),
            u"La riunione inizia alle 10."_s);
}

TEST(DemoTranslationModel, StartWaitsForThePreparationAndModesFillTheOutputWhenTheySay) {
  for (const bool secretary : {false, true}) {
    DemoTranslationModel model;
    // Start before the preparation is ignored without an error. Prepare alone is not enough
    // either: CanStart turns true after CompletePreparation.
    model.Start();
    EXPECT_FALSE(model.IsRecording());
    model.Prepare();
    EXPECT_FALSE(model.CanStart());
    model.CompletePreparation();
    model.SetProgressive(secretary);
    ASSERT_TRUE(model.CanStart());
    model.Start();
    // Speak hears the full sentence in one go. In progressive mode the translation appears right
    // then; otherwise Finish fills it in.
    model.Speak();
    EXPECT_EQ(model.Heard(), model.Sentence());
    EXPECT_EQ(model.Output().isEmpty(), !secretary);
    model.Finish();
    EXPECT_EQ(model.Output(), u"Pouvons-nous déplacer notre réunion au jour de demain ?"_s);
    EXPECT_EQ(model.DictationStage(), DemoTranslationModel::Stage::Done);
  }
  DemoTranslationModel model;
  model.Prepare();
  model.CompletePreparation();
  model.Start();
  // The sample sentence is English, so English is refused as the target and the recording goes on.
  // German is accepted, and that change ends the recording.
  model.SetTarget(u"en"_s);
  EXPECT_EQ(model.Target(), u"fr"_s);
  EXPECT_TRUE(model.IsRecording());
  model.SetTarget(u"de"_s);
  EXPECT_FALSE(model.IsRecording());
  model.Reset();
  EXPECT_EQ(model.Target(), u"fr"_s);
  EXPECT_EQ(model.PreparationStage(), DemoTranslationModel::Preparation::NotPrepared);
}

TEST(DemoFeedbackModel, ThePreviewFollowsConsentTheCoreAndEveryEdit) {
  DemoFeedbackModel idea(u"feedbackIdea"_s);
  EXPECT_FALSE(idea.NeedsConsent());
  // An empty description yields no preview and also no error key, unlike the bad address further
  // down.
  EXPECT_FALSE(idea.BuildPreview(u"1.0"_s));
  EXPECT_EQ(idea.ErrorKey(), std::nullopt);
  idea.UseSample(u"A dark theme"_s, u"unused"_s);
  ASSERT_TRUE(idea.BuildPreview(u"1.0"_s));
  // An idea carries its description alone; the other three fields must be nullopt, not empty
  // strings.
  EXPECT_EQ(idea.Preview(), (DemoFeedbackModel::Snapshot{u"A dark theme"_s, std::nullopt, std::nullopt, std::nullopt}));
  ASSERT_TRUE(idea.PreviewJson());
  EXPECT_TRUE(idea.PreviewJson()->contains(u"\"osVersion\":\"Demo\""_s)) << idea.PreviewJson()->toStdString();
  // Handing back the same values keeps the preview. A real change drops it, so a preview cannot
  // describe text that has since been edited.
  idea.Edit(u"A dark theme"_s, QString(), QString());
  EXPECT_TRUE(idea.Preview());
  idea.Edit(u"A light theme"_s, QString(), QString());
  EXPECT_FALSE(idea.Preview());

  DemoFeedbackModel keyboard(u"feedbackKeyboard"_s);
  keyboard.UseSample(u"x"_s, u"y"_s);
  EXPECT_TRUE(keyboard.Description().contains(u"првиет → привет"_s)) << keyboard.Description().toStdString();
  // The sample has filled the form, yet the preview is refused until consent is given.
  EXPECT_FALSE(keyboard.BuildPreview(u"1.0"_s));
  keyboard.SetConsent(true);
  EXPECT_TRUE(keyboard.BuildPreview(u"1.0"_s));

  DemoFeedbackModel dictation(u"feedbackDictation"_s);
  dictation.SetConsent(true);
  // The phrase passed here comes back as the preview's Recognized field. Consent is set before it,
  // as this kind of report needs it too.
  dictation.Begin(u"pelko vox"_s);
  dictation.UseSample(u"x"_s, u"The name came out wrong"_s);
  EXPECT_EQ(dictation.Expected(), u"Pelkovox"_s);
  // Edit replaces the three fields together, so the two that should stay are read from the model
  // and passed back.
  dictation.Edit(dictation.Description(), dictation.Expected(), u"not an address"_s);
  EXPECT_FALSE(dictation.BuildPreview(u"1.0"_s));
  EXPECT_EQ(dictation.ErrorKey(), u"bugReport.error.badEmail"_s);
  // The address is trimmed before it is checked and stored, so the preview below holds it without
  // the spaces.
  dictation.Edit(dictation.Description(), dictation.Expected(), u" me@example.com "_s);
  ASSERT_TRUE(dictation.BuildPreview(u"1.0"_s));
  EXPECT_EQ(dictation.Preview()->Email, u"me@example.com"_s);
  EXPECT_EQ(dictation.Preview()->Recognized, u"pelko vox"_s);
}

TEST(DemoPasteLastModel, InsertsOverTheSelectionEitherWayRoundAndClamped) {
  DemoPasteLastModel model;
  // Nothing is remembered yet, so the insertion is refused; it does not count towards the total
  // checked below.
  EXPECT_FALSE(model.Insert(u"abc"_s, 0, 0).Inserted);
  EXPECT_FALSE(model.Remember(u"   "_s));
  ASSERT_TRUE(model.Remember(u"XY"_s));
  // For the first row, "ab" + "XY" + "fgh" puts the caret at 2 + 2 = 4, and the reversed selection
  // gives the same. Positions 40 and 50 are clamped to the length 8, so the caret lands at 10; -3
  // is clamped to 0.
  const struct {
    int start, end;
    const char* text;
    int caret;
  } cases[] = {{2, 5, "abXYfgh", 4}, {5, 2, "abXYfgh", 4}, {40, 50, "abcdefghXY", 10}, {-3, 0, "XYabcdefgh", 2}};
  for (const auto& c : cases) {
    const auto insertion = model.Insert(u"abcdefgh"_s, c.start, c.end);
    EXPECT_EQ(insertion, (DemoPasteLastModel::PasteLastInsertion{true, QString::fromUtf8(c.text), c.caret})) << c.start;
  }
  EXPECT_EQ(model.Insertions(), 4);
  // Remembering a new text starts the count of insertions again.
  model.Remember(u"Z"_s);
  EXPECT_EQ(model.Insertions(), 0);
}

TEST(DemoPasteLastGate, TakesTheActionOnlyForItsFocusedFieldAndOnlyItsOwnLessonDetaches) {
  using Source = DemoPasteLastSource;
  // The rows show which flags matter for which source. The hotkey needs the first two and ignores
  // the rest; the menu ignores the second but needs the first and the last two.
  const struct {
    Source source;
    DemoPasteLastScene scene;
    bool target;
  } cases[] = {
      {Source::Hotkey, {false, true, true, true}, false},
      {Source::Hotkey, {true, true, false, false}, true},
      {Source::Hotkey, {true, false, true, true}, false},  // the window in the background
      {Source::Menu, {true, false, true, true}, true},
      {Source::Menu, {true, false, true, false}, false},
      {Source::Menu, {true, false, false, true}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(DemoPasteLastGate::IsTarget(c.source, c.scene), c.target);

  // With no lesson attached the gate reports the action as not handled.
  EXPECT_FALSE(DemoPasteLastGate::HandleIfFocused(Source::Hotkey));
  int runs = 0;
  bool focused = false;
  // The action is held by shared_ptr because Detach, below, tells attachments apart by that
  // pointer.
  auto action = std::make_shared<std::function<bool()>>([&runs] { return ++runs > 0; });
  // The predicate is asked at each call and reads the local flag by reference, so flipping the
  // flag is enough. Both lambdas refer to locals, so the detach below must come before the test
  // returns.
  DemoPasteLastGate::Attach([&focused](Source) { return focused; }, action);
  EXPECT_FALSE(DemoPasteLastGate::HandleIfFocused(Source::Hotkey));
  focused = true;
  EXPECT_TRUE(DemoPasteLastGate::HandleIfFocused(Source::Hotkey));
  // A new pointer to a copy of the same function is a different owner, so the attachment stays. A
  // lesson that closes late therefore cannot remove another one's.
  DemoPasteLastGate::Detach(std::make_shared<std::function<bool()>>(*action));
  EXPECT_TRUE(DemoPasteLastGate::HandleIfFocused(Source::Menu));
  DemoPasteLastGate::Detach(action);
  EXPECT_FALSE(DemoPasteLastGate::HandleIfFocused(Source::Hotkey));
  // The action ran for the two focused calls, one by hotkey and one by menu. The unfocused call
  // and the one after the detach did not reach it.
  EXPECT_EQ(runs, 2);
}

TEST(KeyCapText, ScanFindsWholeShortcutsOnly) {
  using K = PieceKind;
  // The pieces joined in order give the input back, spaces inside a shortcut included. Small
  // letters, an unlisted key name, a Cyrillic letter or a letter stuck to the front leave the
  // whole text as one plain piece; empty input gives an empty list.
  const struct {
    const char* text;
    QList<TextPiece> pieces;
  } cases[] = {
      {"Press Ctrl+C or Ctrl+V.",
       {{K::Text, u"Press "_s}, {K::Key, u"Ctrl+C"_s}, {K::Text, u" or "_s}, {K::Key, u"Ctrl+V"_s}, {K::Text, u"."_s}}},
      {"Ctrl + Shift + Space", {{K::Key, u"Ctrl + Shift + Space"_s}}},
      {"Hit Ctrl+Shift+F12 or Win+Shift+S", {{K::Text, u"Hit "_s}, {K::Key, u"Ctrl+Shift+F12"_s}, {K::Text, u" or "_s},
                                             {K::Key, u"Win+Shift+S"_s}}},
      {"ctrl+c, Ctrl+Backspace, Ctrl+Я, MyCtrl+C", {{K::Text, u"ctrl+c, Ctrl+Backspace, Ctrl+Я, MyCtrl+C"_s}}},
      {"no shortcut", {{K::Text, u"no shortcut"_s}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCapText::Scan(QString::fromUtf8(c.text)), c.pieces) << c.text;
}

TEST(KeyCapText, ComposeEmphasisesTheFeatureNameAfterTheFirstPlaceholder) {
  using K = PieceKind;
  // With true, the placeholder becomes a key piece and the words between the dash and the colon
  // turn bold.
  EXPECT_EQ(KeyCapText::Compose(u"Hold {0} — Dictation: speak"_s, u"Ctrl+D"_s, true),
            (QList<TextPiece>{{K::Text, u"Hold "_s}, {K::Key, u"Ctrl+D"_s}, {K::Text, u" — "_s},
                              {K::Bold, u"Dictation"_s}, {K::Text, u": speak"_s}}));
  // With false, both placeholders are filled in bold, and the words after the later dash stay
  // plain.
  EXPECT_EQ(KeyCapText::Compose(u"Press {0} twice, then {0} — again."_s, u"Alt"_s, false),
            (QList<TextPiece>{{K::Text, u"Press "_s}, {K::Bold, u"Alt"_s}, {K::Text, u" twice, then "_s},
                              {K::Bold, u"Alt"_s}, {K::Text, u" — again."_s}}));
  EXPECT_EQ(KeyCapText::Compose(u"plain"_s, u"Alt"_s, true), (QList<TextPiece>{{K::Text, u"plain"_s}}));
  // A text that is just the placeholder gives one piece, with no empty text around it.
  EXPECT_EQ(KeyCapText::Compose(u"{0}"_s, u"Alt"_s, true), (QList<TextPiece>{{K::Key, u"Alt"_s}}));
  EXPECT_EQ(KeyCapText::Keys(u"Ctrl + Shift + D"_s), (QStringList{u"Ctrl"_s, u"Shift"_s, u"D"_s}));
  // The last plus is a key when it follows a separator. After a single plus, as in the next line,
  // nothing remains and no empty key is added.
  EXPECT_EQ(KeyCapText::Keys(u"Ctrl++"_s), (QStringList{u"Ctrl"_s, u"+"_s}));
  EXPECT_EQ(KeyCapText::Keys(u"Alt+"_s), QStringList{u"Alt"_s});
}

}  // namespace
