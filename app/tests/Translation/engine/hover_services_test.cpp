// Hover translation end to end on the desk, over the tiny translation model: the hover keys held
// over a fake application's text show the panel with the model's translation beside the pointer.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Shell/Hover/HoverServices.h"
#include "Translation/DictationTranslator.h"
#include "Translation/HoverTranslation.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Windows/UiaTextReader.h"
#include "Windows/desk_fixture.h"
#include "tests/Hud/fake_languages_model.h"
#include "qml_warnings.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;

// The default hover settings with the direction uk → en, switched on or off.
void KeepSettings(bool enabled, bool improve = false) {
  // Starting from the core's own defaults keeps the record complete, and just the fields the tests
  // depend on are replaced. The services read the store when they are asked to translate, so a
  // test may call this after the fixture has built them.
  CoreBridge::Json settings = CoreBridge::Json::parse(CoreBridge::HoverSettingsDefault().toStdString());
  settings["isEnabled"] = enabled;
  settings["improveTranslationWithAI"] = improve;
  settings["direction"] = {{"from", "uk"}, {"to", "en"}};
  HoverSettingsStore().Save(QString::fromStdString(settings.dump()));
}

// Member order matters here. The folder comes before the paths made from it, and the translator
// before the services that share it. Destruction runs the other way, so the warnings collector,
// declared first, outlives the services and their windows.
class HoverServicesTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // The translator was built with the fixture, before this model is put in its program folder,
    // so it has to find the model when a translation is asked for.
    ModelFixtures::TranslationModel(folders.Program + u"/models/tc-big/zle-en@1"_s);
    KeepSettings(true);
    const desk::App app = driver.Notepad();
    driver.SetWindowRect(app.window, {0, 0, 1000, 600});
    desk::FieldSpec spec;
    spec.text = u"Доброго ранку.";
    // The tests point at 130, 110, which is 30 to the right of and 10 below this field's top left
    // corner, and so on its text.
    spec.rect = {100, 100, 900, 120};
    driver.AddField(app.window, spec);
  }
  void TearDown() override {
    // A QML warning gathered during the test fails it, even when its other checks pass.
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  // Runs the UI thread's queue until the hover run is over.
  void Finish() {
    // A missing feature counts as unfinished, because it is created only when a translation is
    // asked for. Events are run in slices of up to 10 ms, since the result reaches the panel
    // through this thread's queue, and 60 seconds is the limit.
    QDeadlineTimer deadline(60000);
    while ((services.Feature() == nullptr || services.Feature()->Busy.load()) && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The two checks tell a run that never began from one that outlasted the deadline.
    ASSERT_NE(services.Feature(), nullptr);
    ASSERT_FALSE(services.Feature()->Busy.load());
  }

  QmlWarnings warnings;
  QTemporaryDir folder;
  DictationTranslator::Folders folders{folder.filePath(u"program"_s), folder.filePath(u"models"_s)};
  ServiceHealth health{[] { return 1.0e9; }};
  std::shared_ptr<DictationTranslator> translator = std::make_shared<DictationTranslator>(folders, &health);
  HoverServices services{std::make_shared<ShellServices>(), Strings::For(u"en"_s),
                         {translator, nullptr, std::make_shared<UiaTextReader>()}};
};

TEST_F(HoverServicesTest, HoldingTheHoverKeysOverATextShowsItsTranslation) {
  DictationTranslator::Outcome outcome;
  // The expected text comes from the same translator and the same uk to en direction as the saved
  // settings, so the test does not depend on what words the tiny model produces.
  const QString expected = translator->Translate(u"Доброго ранку."_s, u"en"_s, {u"uk"_s}, outcome);
  ASSERT_TRUE(outcome.Reason.isEmpty()) << outcome.Message.toStdString();
  ASSERT_FALSE(expected.isEmpty());

  driver.SetCursor({130, 110});
  services.HoverHeld();
  Finish();
  HoverPanelWindow* panel = services.Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_EQ(panel->Element(u"Translation"_s)->property("text").toString(), expected);
  EXPECT_EQ(panel->Element(u"OriginalLabel"_s)->property("text").toString(), u"Доброго ранку."_s);
  EXPECT_EQ(services.Feature()->LastTranslation, expected);
  EXPECT_TRUE(services.Feature()->LastPin.has_value()) << "the panel took nothing from the application in front";

  // The pointer is still over the field at 130, 110 and not on the panel, so letting go hides the
  // panel.
  services.HoverReleased();
  EXPECT_FALSE(panel->IsVisible()) << "released away from the panel";

  // Pinned while the hover's refinement still runs, the panel shows its indicator.
  services.Feature()->Refining = true;
  // The panel is already hidden, yet pinning still opens a window with the last original and
  // translation. The refining flag is set by hand beforehand because improvement is off in these
  // settings and no refinement would run.
  panel->PinForTools();
  PinnedTranslationWindow* pinned = services.Pinned();
  ASSERT_NE(pinned, nullptr);
  EXPECT_TRUE(pinned->Element(u"Progress"_s)->isVisible());
  services.Feature()->Refining = false;
  EXPECT_TRUE(pinned->Window().isVisible());
  EXPECT_EQ(pinned->OriginalText(), u"Доброго ранку."_s);
  EXPECT_EQ(pinned->TranslationText(), expected);

  // Setting the property stands in for typing. Nothing else asks for the new translation, so the
  // wait below ends early only if the window notices the edit by itself.
  pinned->Element(u"Original"_s)->setProperty("text", u"Доброго вечора."_s);
  const QString evening = translator->Translate(u"Доброго вечора."_s, u"en"_s, {u"uk"_s}, outcome);
  QDeadlineTimer deadline(60000);
  while (pinned->TranslationText() != evening && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(pinned->TranslationText(), evening) << "an edited original is translated again after the pause";

  pinned->Close();
  // The queue is run once after closing, so that work put off by the close is done before the
  // pinned window is looked up. The panel pointer stays usable because the services keep the
  // panel.
  QCoreApplication::processEvents();
  EXPECT_EQ(services.Pinned(), nullptr);
  EXPECT_FALSE(panel->Pinned()) << "closing the pinned window unpins the panel";
}

// With improvement on and no local model chosen, the refiner gives nothing: the base translation
// stays, with the note that it was not improved.
TEST_F(HoverServicesTest, AnImprovementThatGivesNothingKeepsTheBaseTranslationWithItsNote) {
  // This replaces the settings saved in SetUp, where improvement is off.
  KeepSettings(true, true);
  QTemporaryDir models;
  // The fixture's services have no language model, so the test builds its own with one over an
  // empty folder. The translator is shared and its model is already in place.
  HoverServices improving{std::make_shared<ShellServices>(), Strings::For(u"en"_s),
                          {translator, nullptr, std::make_shared<UiaTextReader>(),
                           std::make_shared<LanguageModel>(IntelligenceModelStore(models.path()))}};
  DictationTranslator::Outcome outcome;
  const QString expected = translator->Translate(u"Доброго ранку."_s, u"en"_s, {u"uk"_s}, outcome);
  driver.SetCursor({130, 110});
  improving.TranslateUnderCursor();
  QDeadlineTimer deadline(60000);
  // The waiting is written out here because Finish watches the fixture's services, not these.
  while ((improving.Feature() == nullptr || improving.Feature()->Busy.load()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ASSERT_NE(improving.Panel(), nullptr);
  EXPECT_EQ(improving.Panel()->Element(u"Translation"_s)->property("text").toString(), expected);
  EXPECT_TRUE(improving.Panel()->Element(u"Fallback"_s)->isVisible());
  EXPECT_FALSE(improving.Feature()->Refining);

  // The pinned window's own retranslation keeps the plain translation when refining gives nothing.
  improving.Panel()->PinForTools();
  PinnedTranslationWindow* pinned = improving.Pinned();
  ASSERT_NE(pinned, nullptr);
  QMetaObject::invokeMethod(pinned->Element(u"Retry"_s), "clicked");
  QDeadlineTimer retried(60000);
  // The pinned window opens with the expected text already in it, so the text alone cannot show
  // that the retry is over. The progress indicator must be hidden as well.
  while ((pinned->TranslationText() != expected || pinned->Element(u"Progress"_s)->isVisible()) && !retried.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(pinned->TranslationText(), expected);
  EXPECT_FALSE(pinned->Element(u"Progress"_s)->isVisible());
  pinned->Close();
  QCoreApplication::processEvents();
}

// A change of the hover settings drops the translation under way: its late result shows nothing.
TEST_F(HoverServicesTest, AHoverSettingsChangeDropsTheTranslationUnderWay) {
  driver.SetCursor({130, 110});
  services.TranslateUnderCursor();
  // The pointer clears itself when the object is destroyed. That lets the test follow the dropped
  // run to its end after the services have let go of it, without touching freed memory.
  const QPointer<HoverTranslation> running = services.Feature();
  ASSERT_FALSE(running.isNull());
  // No events have been run since the start, so the run is still under way when it is cancelled.
  ASSERT_TRUE(running->Busy.load());
  services.CancelPendingHover();
  EXPECT_EQ(services.Feature(), nullptr);
  QDeadlineTimer deadline(60000);
  while (!running.isNull() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(running.isNull()) << "the dropped run ended";
  // The panel may not have been created by now. If it has, it must hold no text from the dropped
  // run.
  if (HoverPanelWindow* panel = services.Panel()) {
    EXPECT_TRUE(panel->Element(u"Translation"_s)->property("text").toString().isEmpty());
  }
}

// A direction chosen in a panel is fitted to the chosen translation languages, as every other
// change of them is, and the languages model is told.
TEST_F(HoverServicesTest, AChosenDirectionIsAlignedWithTheChosenLanguages) {
  // The style store is shared beyond this test, so its old value is put back on the last line. The
  // checks in between are all EXPECT, since a failed ASSERT would return before that.
  const QString style = TranslationStyleStore().Load();
  TranslationStyleStore().Save(uR"({"preset":"none","targets":["uk","en"],"target":"en"})"_s);
  const auto languages = std::make_shared<FakeLanguagesModel>();
  HoverServices aligned{std::make_shared<ShellServices>(), Strings::For(u"en"_s), {translator, languages}};
  // Both languages are among the chosen targets, so this direction is kept as given.
  aligned.KeepHoverDirection(u"en"_s, u"uk"_s);
  EXPECT_EQ(HoverServices::HoverDirection(), (CoreBridge::LanguageDirection{u"en"_s, u"uk"_s}));
  aligned.KeepHoverDirection(u"en"_s, u"de"_s);  // not a chosen language
  const CoreBridge::LanguageDirection kept = HoverServices::HoverDirection();
  EXPECT_EQ(kept.From, u"en"_s);
  // Which chosen language replaces de is left open; the test only requires that it is one of the
  // two targets.
  EXPECT_TRUE(kept.To == u"uk"_s || kept.To == u"en"_s) << kept.To.toStdString();
  // One refresh follows each call, including the one whose direction had to be changed.
  EXPECT_EQ(languages->calls, (QStringList{u"refresh"_s, u"refresh"_s}));
  TranslationStyleStore().Save(style);
}

TEST_F(HoverServicesTest, TheSwitchedOffFeatureOnlyLogs) {
  KeepSettings(false);
  driver.SetCursor({130, 110});
  // Finish is not used here: with no feature ever created, it would wait out its full 60 seconds
  // and then fail.
  services.TranslateUnderCursor();
  EXPECT_EQ(services.Feature(), nullptr);
  EXPECT_EQ(services.Panel(), nullptr);
}

}  // namespace
