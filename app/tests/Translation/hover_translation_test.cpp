// The hover translation flow on the desk: what it reads (the text under the pointer, the copied
// selection, the clipboard on an explicit request), what it shows and remembers, and the runs it
// drops. No translation model is installed here: every text ends in the failure text.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Hud/signal_record.h"
#include "Translation/DictationTranslator.h"
#include "Translation/HoverSourceDetection.h"
#include "Translation/HoverTranslation.h"
#include "Translation/ServiceHealth.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Windows/UiaTextReader.h"
#include "Windows/desk_fixture.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

class HoverTranslationTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    app = driver.Notepad();
    driver.SetWindowRect(app.window, {0, 0, 1000, 600});
  }
  void TearDown() override {
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  // A one-line field at (100, 100) holding the text.
  desk::u32 Field(const std::u16string& text) {
    desk::FieldSpec spec;
    spec.text = text;
    spec.rect = {100, 100, 900, 120};
    return driver.AddField(app.window, spec);
  }

  std::shared_ptr<HoverTranslation> Make(HoverTranslation::Choices choices = {}) {
    QObject* queue = &context;
    auto feature = std::make_shared<HoverTranslation>(
        &reader, &translator, strings,
        [queue](std::function<void()> action) { QMetaObject::invokeMethod(queue, std::move(action), Qt::QueuedConnection); },
        [this] { return &panel; }, std::move(choices));
    return feature;
  }

  // Runs the UI thread's queue until the run is over.
  static void Finish(HoverTranslation& feature) {
    QDeadlineTimer deadline(60000);
    while (feature.Busy.load() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(feature.Busy.load());
  }

  QString Shown() { return panel.Element(u"Translation"_s)->property("text").toString(); }

  QmlWarnings warnings;
  desk::App app;
  QObject context;
  UiaTextReader reader;
  QTemporaryDir folder;
  ServiceHealth health{[] { return 1.0e9; }};
  DictationTranslator translator{{folder.filePath(u"program"_s), folder.filePath(u"models"_s)}, &health};
  Strings strings = Strings::For(u"en"_s);
  HoverPanelWindow panel{strings};
};

TEST_F(HoverTranslationTest, TheTextUnderThePointerIsShownWithItsFailureAndCanBePinned) {
  Field(u"First one. Second one here.");
  auto feature = Make({[](const std::optional<QString>&) { return u"en"_s; }, [](const QString&) { return u"de"_s; }});
  const auto shown = Record<int>(feature.get(), &HoverTranslation::Shown);
  const auto translated = Record<std::tuple<int, QString, QString, qint64>>(feature.get(), &HoverTranslation::Translated);
  feature->ShowUnderCursor(100 + 14 * 8, 110, false);
  feature->ShowUnderCursor(10, 10, true);  // busy: dropped
  Finish(*feature);
  EXPECT_EQ(shown->size(), 1U);
  EXPECT_TRUE(translated->empty());
  EXPECT_EQ(feature->LastSource, u"Second one here."_s);
  EXPECT_EQ(feature->LastTranslation, QString());
  EXPECT_FALSE(feature->LastFailure.isEmpty());
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_EQ(panel.Element(u"OriginalLabel"_s)->property("text").toString(), u"Second one here."_s);
  EXPECT_EQ(Shown(), u"German is not among your languages (German → English): the original is kept"_s);
  ASSERT_TRUE(feature->LastPin.has_value());
  EXPECT_EQ(feature->LastPin->Origin, u"accessibility"_s);
  EXPECT_EQ(feature->LastPin->Text, u"Second one here."_s);
  EXPECT_NE(feature->LastPin->Window.Window, nullptr);
}

TEST_F(HoverTranslationTest, OnlyAnExplicitRunFallsBackToTheClipboard) {
  const struct {
    const char* name;
    std::u16string clipboard;
    bool explicitRun;
    QString source;
  } cases[] = {
      {"explicit: the clipboard", u"  copied words \n", true, u"copied words"_s},
      {"following the pointer: the hint", u"copied words", false, QString()},
      {"a clipboard of white space: the hint", u" \t\n", true, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    driver.SetClipboardText(c.clipboard);
    auto feature = Make();
    feature->ShowUnderCursor(5000, 5000, c.explicitRun);
    Finish(*feature);
    EXPECT_EQ(feature->LastSource, c.source);
    EXPECT_FALSE(feature->LastPin.has_value()) << "nothing read from the clipboard can be replaced";
    if (c.source.isEmpty()) {
      EXPECT_EQ(Shown(), strings.get_Item(u"hover.reader.selectTextHint"_s));
      EXPECT_TRUE(panel.Element(u"Fallback"_s)->isVisible()) << "the note line shows with the hint";
    }
  }
}

// A reader that fails under the pointer ends the run with the hint: it does not go on to copy the
// selection or read the clipboard.
TEST_F(HoverTranslationTest, AFailedReadEndsTheRunWithTheHint) {
  driver.SetClipboardText(u"copied words");
  reader.Dispose();
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  auto feature = Make();
  feature->ShowUnderCursor(120, 110, true);
  Finish(*feature);
  EXPECT_EQ(feature->LastSource, QString());
  EXPECT_EQ(Shown(), strings.get_Item(u"hover.reader.selectTextHint"_s));
  EXPECT_EQ(AppLog::Snapshot().filter(u"перевод под курсором сорвался: "_s).size(), 1);
  ReportConsentStore().Save(consent);
}

// The copy waits on the other program: it runs on the run's own thread, so a UI thread that is
// busy all along (here waiting for the run) neither stops it nor is held by it.
TEST_F(HoverTranslationTest, TheSelectionIsCopiedOffTheUiThread) {
  const auto field = Field(u"Pick these words please");
  driver.FocusField(field);
  driver.Select(field, 5, 16);
  driver.SetClipboardText(u"the user's");
  auto feature = Make();
  feature->ShowUnderCursor(5000, 5000, false);
  QThreadPool::globalInstance()->waitForDone();  // the reads under the pointer find the UI thread busy
  Finish(*feature);
  EXPECT_EQ(feature->LastSource, u"these words"_s);
  EXPECT_EQ(driver.ClipboardText(), u"the user's") << "the user's clipboard is given back";
}

TEST_F(HoverTranslationTest, AStaleRunShowsNothing) {
  Field(u"Words under the pointer.");
  auto feature = Make();
  const auto shown = Record<int>(feature.get(), &HoverTranslation::Shown);
  feature->ShowUnderCursor(120, 110, false);
  ++feature->Generation;
  Finish(*feature);
  EXPECT_TRUE(shown->empty());
  EXPECT_EQ(feature->LastSequence, 0);
  EXPECT_FALSE(panel.IsVisible());
}

TEST_F(HoverTranslationTest, ARedirectionTranslatesTheSameTextInTheNewDirection) {
  Field(u"Words under the pointer.");
  auto feature = Make({[](const std::optional<QString>&) { return u"en"_s; }, [](const QString&) { return u"de"_s; }});
  feature->Redirect(u"fr"_s, u"it"_s);
  feature->ShowUnderCursor(120, 110, false);
  Finish(*feature);
  EXPECT_EQ(Shown(), u"French is not among your languages (French → Italian): the original is kept"_s);
}

TEST(HoverSourceDetectionTest, ALanguageTheLettersDecideReplacesAnUnselectedSource) {
  const QString ukrainian = u"Ця їжа добра, і ґанок теж"_s;
  const struct {
    const char* name;
    QString text;
    QStringList selected;
    QString source;
    std::optional<QString> detected;
  } cases[] = {
      {"Ukrainian letters, Ukrainian not selected", ukrainian, {u"en"_s, u"ru"_s}, u"uk"_s, u"uk"_s},
      {"Ukrainian letters, Ukrainian selected", ukrainian, {u"uk"_s}, u"en"_s, std::nullopt},
      {"letters that decide nothing", u"Hello there"_s, {}, u"en"_s, std::nullopt},
      {"an empty text", QString(), {}, u"en"_s, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HoverSourceDetection::Resolve(c.text, u"en"_s, c.selected), std::pair(c.source, c.detected)) << c.name;
  }
}

}  // namespace
