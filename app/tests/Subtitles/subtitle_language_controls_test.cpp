// The subtitle language controls: the mode picker, the spoken languages with the core's rules, the
// target picker with its readiness, adding a language, and the popover drawn offscreen in each
// interface language ("subtitle-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlProperty>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Foundation/SystemFailureException.h"
#include "Hud/fake_languages_model.h"
#include "Look/QmlSurfaces.h"
#include "Subtitles/Windows/SubtitleLanguageControls.h"
#include "Subtitles/subtitle_fixtures.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Json = CoreBridge::Json;
using LanguageSummary = CoreBridge::TranslationLanguageSummary;

// Runs SubtitleLanguageControls over a look held in a Json value and a fake languages model, with
// no store or download behind them. A choice goes through the controls into the look and is
// announced by Changed; the popover shows the outcome as QML properties. The controls read the
// look and the model's snapshot when asked, but a popover already built shows a change made behind
// their back after Redraw. The last test draws the popover to picture files instead of checking
// values.
LanguageSummary SummaryOf(const char* kind, std::int64_t bytes = 0) {
  LanguageSummary summary;
  summary.Readiness.Kind = QString::fromLatin1(kind);
  summary.LocalBytes = bytes;
  return summary;
}

// Searches depth first, the item itself included, and returns the first match or null. It follows
// the visual children, which is how items that are not QObject children of the popover are found
// too.
QQuickItem* FindItem(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = FindItem(child, name)) return found;
  }
  return nullptr;
}

class SubtitleLanguageControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The order fixes the picker's positions: Russian is 0, German is 1, and the entry for adding
    // a language comes after them.
    model->snapshot.Languages = {u"ru"_s, u"de"_s};
    model->snapshot.Rows = {{u"ru"_s, SummaryOf("ready")}, {u"de"_s, SummaryOf("failed", 4000000)}};
    model->snapshot.Candidates = {{u"fr"_s, SummaryOf("needsDownload")}};
  }
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // The controls' callbacks point back at this fixture and must not outlive it. The model is taken
  // as it is at the call, so a test that wants another one sets `model` first.
  std::unique_ptr<SubtitleLanguageControls> Make(bool refreshOnBuild = false) {
    SubtitleLanguageControls::Wiring wiring;
    // Returns the look of the moment, so a test may change `look` between two calls and the
    // controls see it.
    wiring.ReadLook = [this] { return look; };
    wiring.WriteLook = [this](const QString& key, const Json& value) { look[key.toStdString()] = value; };
    wiring.ReportFailure = [this](const std::exception& failure) { failures.append(AppLog::Loggable(failure)); };
    wiring.Languages = model;
    wiring.RefreshOnBuild = refreshOnBuild;
    // Counts before it fails, so a refused read is counted as well.
    wiring.RefreshCatalog = [this]() -> QCoro::Task<void> {
      ++catalogueReads;
      if (catalogueFails) throw SystemFailureException::NotAvailable(u"the catalogue"_s);
      co_return;
    };
    wiring.AlignTarget = [this](const QString& target) { look["translationTarget"] = target.toStdString(); };
    auto controls = std::make_unique<SubtitleLanguageControls>(strings, std::move(wiring));
    // Each Make gets a new list, and the connection holds its own list by value; changes of
    // earlier controls do not turn up in the later ones' list.
    changes = std::make_shared<std::vector<QString>>();
    QObject::connect(controls.get(), &SubtitleLanguageControls::Changed, controls.get(),
                     [record = changes](const QString& key, const Json&) { record->push_back(key); });
    return controls;
  }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  std::shared_ptr<FakeLanguagesModel> model = std::make_shared<FakeLanguagesModel>();
  // The start most tests rely on: the first mode, one spoken language, and a target that is ready.
  Json look = Json{{"languageMode", "english"}, {"sourceLanguages", {"en"}}, {"translationTarget", "ru"}};
  QStringList failures;
  int catalogueReads = 0;
  bool catalogueFails = false;
  std::shared_ptr<std::vector<QString>> changes;
};

TEST_F(SubtitleLanguageControlsTest, TheModePickerShowsTheCoresModesAndWritesTheChoice) {
  const auto controls = Make();
  const QStringList modes = controls->Modes();
  ASSERT_EQ(modes, (QStringList{u"english"_s, u"russian"_s, u"both"_s}));
  EXPECT_EQ(controls->ModeIndex(), 0);
  EXPECT_EQ(controls->ModeName(u"english"_s), strings.get_Item(u"subtitle.language.original"_s));
  EXPECT_EQ(controls->ModeName(u"anything"_s), strings.get_Item(u"subtitle.language.both"_s));
  // The look is stored JSON and may hold a value of the wrong type; the picker then falls back to
  // position 0 instead of throwing.
  look["languageMode"] = 7;
  EXPECT_EQ(controls->ModeIndex(), 0) << "a mode that is no text: the first";
  // There are three modes, so 2 is the last valid position. It writes "both" and announces one
  // change, while 3 writes and announces nothing.
  controls->ChooseMode(2);
  controls->ChooseMode(3);  // past the list: nothing
  EXPECT_EQ(look["languageMode"], "both");
  EXPECT_EQ(*changes, std::vector<QString>{u"languageMode"_s});
}

TEST_F(SubtitleLanguageControlsTest, TheLastSpokenLanguageCannotBeUncheckedAndTogglingRedraws) {
  look["sourceLanguages"] = Json{"en", "", 3};
  const auto controls = Make();
  EXPECT_EQ(controls->ChosenLanguages(), QStringList{u"en"_s}) << "empty texts and non-texts are ignored";
  const QList<SubtitleLanguageControls::SourceRow> rows = controls->SourceRows();
  ASSERT_FALSE(rows.isEmpty());
  // The last two values say that the row is checked and that it cannot be changed.
  EXPECT_EQ(rows[0], (SubtitleLanguageControls::SourceRow{u"en"_s, u"English"_s, true, false}))
      << "the only language heard stays checked";

  // Built before the toggle, so the checks below see whether the open popover was redrawn.
  QQuickItem* popover = controls->Popover({});
  controls->ToggleSource(u"ru"_s, true);
  // The write starts from the cleaned list: the empty text and the number put in above are gone
  // from the look.
  EXPECT_EQ(look["sourceLanguages"], (Json{"en", "ru"}));
  EXPECT_EQ(*changes, std::vector<QString>{u"sourceLanguages"_s}) << "the core keeps the target: no target change";
  EXPECT_TRUE(FindItem(popover, u"SourceCheck_en"_s)->isEnabled()) << "with two heard, either may go";
  EXPECT_TRUE(FindItem(popover, u"SourceCheck_ru"_s)->property("checked").toBool());
}

TEST_F(SubtitleLanguageControlsTest, TheTargetPickerFollowsTheSnapshot) {
  const auto controls = Make();
  SubtitleLanguageControls::TargetList targets = controls->Targets();
  // The entry for adding a language stands last, after the chosen languages.
  EXPECT_EQ(targets.Items, (QStringList{u"Russian"_s, u"German"_s, strings.get_Item(u"hover.languages.add"_s)}));
  EXPECT_EQ(targets.Index, 0);

  look["translationTarget"] = "uk";
  EXPECT_EQ(controls->Targets().Index, 0) << "a target not listed selects the first";
  EXPECT_EQ(look["translationTarget"], "uk") << "without changing the stored target";

  // With no languages in the snapshot the list is quite empty: the entry for adding one is left
  // out as well.
  model->snapshot = {};
  targets = controls->Targets();
  EXPECT_TRUE(targets.Items.isEmpty());
  QQuickItem* popover = controls->Popover([] {});
  EXPECT_EQ(popover->property("statusText").toString(), QString()) << "no summary of the target: no status row";
  EXPECT_EQ(popover->property("indicatorKind").toString(), QString());
}

TEST_F(SubtitleLanguageControlsTest, ReadinessShowsACheckADotOrAStatusRowWithItsDownload) {
  const auto controls = Make();
  QQuickItem* popover = controls->Popover([] {});
  EXPECT_EQ(popover->property("indicatorKind").toString(), u"ready"_s);
  EXPECT_TRUE(FindItem(popover, u"ReadyCheck"_s)->isVisible());

  // Position 1 is German, whose summary says "failed"; that gives a status row with an action
  // instead of a mark.
  controls->ChooseTarget(1);
  EXPECT_EQ(look["translationTarget"], "de");
  EXPECT_EQ(popover->property("indicatorKind").toString(), QString());
  EXPECT_EQ(popover->property("statusText").toString(), strings.get_Item(u"subtitle.translation.notReady"_s));
  EXPECT_FALSE(popover->property("statusAction").toString().isEmpty());
  Click(FindItem(popover, u"TargetStatusAction"_s));
  EXPECT_EQ(model->calls, QStringList{u"download de"_s});

  // Changing the snapshot does not touch the popover; the Redraw below brings the new readiness
  // in.
  model->snapshot.Rows[u"de"_s] = SummaryOf("downloading");
  controls->Redraw();
  EXPECT_EQ(popover->property("indicatorKind").toString(), u"downloading"_s);
  // The download and the redraw announced nothing: the one change is still the choice of German.
  EXPECT_EQ(*changes, std::vector<QString>{u"translationTarget"_s});
  controls->ChooseTarget(1);  // the current target again: nothing
  EXPECT_EQ(changes->size(), 1u);
}

// The readiness mark tells what it means while the pointer rests on it.
TEST_F(SubtitleLanguageControlsTest, TheReadinessMarkShowsItsTooltipUnderThePointer) {
  const auto controls = Make();
  QQuickItem* popover = controls->Popover([] {});
  // Hover needs a real window, so the popover is placed in one and shown.
  QQuickWindow window;
  window.resize(800, 800);
  popover->setParentItem(window.contentItem());
  window.show();
  (void)window.grabWindow();  // lays the popover out
  QQuickItem* check = FindItem(popover, u"ReadyCheck"_s);
  ASSERT_TRUE(check->isVisible());
  // The tooltip is an attached property, and its "Controls" prefix is resolved through the QML
  // context of the mark.
  const QQmlProperty shown(check, u"Controls.ToolTip.visible"_s, qmlContext(check));
  EXPECT_FALSE(shown.read().toBool());
  const QPointF at = check->mapToScene(QPointF(check->width() / 2, check->height() / 2));
  // The pointer comes to a place one pixel left of the mark's centre and then to the centre.
  // sendEvent delivers at once, so the result can be read right after the loop.
  for (const QPointF& point : {at - QPointF(1, 0), at}) {
    QMouseEvent move(QEvent::MouseMove, point, window.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
  }
  EXPECT_TRUE(shown.read().toBool()) << check->width() << "x" << check->height() << " at " << at.x() << "," << at.y();
  // The window is destroyed before the controls, so the popover is taken out of it first.
  popover->setParentItem(nullptr);
}

TEST_F(SubtitleLanguageControlsTest, AddingALanguageMakesItTheTargetUnlessTheDownloadFails) {
  const auto controls = Make();
  QMenu* menu = controls->AskAddLanguage(nullptr, {});
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->actions();
  ASSERT_FALSE(items.isEmpty());
  // Russian and German are already chosen and do not appear; English is offered although it is the
  // spoken language.
  EXPECT_EQ(items[0]->text(), strings.get_Item(u"translation.languages.addNamed"_s).arg(u"English"_s))
      << "the canonical order, without the chosen ones";
  int done = 0;
  const std::function<void()> count = [&done] { ++done; };
  // Awaited to its end: the language is added, becomes the target, and then the callback runs.
  Await(controls->AddLanguage(u"fr"_s, count));
  EXPECT_EQ(model->calls, QStringList{u"add fr"_s});
  EXPECT_EQ(look["translationTarget"], "fr");
  EXPECT_EQ(done, 1);

  struct RefusingModel : FakeLanguagesModel {
    QCoro::Task<bool> AddAsync(QString) override {
      throw SystemFailureException::NotAvailable(u"the catalogue"_s);
      // Not reached, but it makes the method a coroutine: the exception is kept in the task and
      // comes out where the task is awaited, as a failed download's would.
      co_return false;
    }
  };
  const auto refusing = std::make_shared<RefusingModel>();
  // Has to come before Make, which copies the pointer into the wiring.
  model = refusing;
  const auto failing = Make();
  QQuickItem* popover = failing->Popover({});
  // The await returns normally: AddLanguage catches the refusal and turns it into the popover's
  // status text with a retry action.
  Await(failing->AddLanguage(u"it"_s, count));
  EXPECT_EQ(look["translationTarget"], "fr") << "the target stays";
  EXPECT_EQ(done, 1) << "done does not run";
  EXPECT_EQ(popover->property("statusText").toString(), strings.get_Item(u"translation.failed.downloadRefused"_s))
      << "the failure is told in the popover";
  EXPECT_EQ(popover->property("statusAction").toString(), strings.get_Item(u"downloads.action.retry"_s));
}

TEST_F(SubtitleLanguageControlsTest, EveryLanguageChosenOpensNoAddList) {
  model->snapshot.Languages = CoreBridge::TranslationTargetOrder();
  const auto controls = Make();
  QQuickItem* popover = controls->Popover({});
  // Languages take the positions from 0 to size - 1, so the size itself is the position of the
  // entry for adding one.
  const int addItem = static_cast<int>(model->snapshot.Languages.size());
  controls->ChooseTarget(addItem);
  EXPECT_EQ(controls->AddMenu(), nullptr);
  // The target is Russian, second in the core's order, so the picker returns from the add entry to
  // position 1.
  EXPECT_EQ(popover->property("targetIndex").toInt(), 1) << "the selection stays on the current target";
  EXPECT_TRUE(changes->empty());
}

TEST_F(SubtitleLanguageControlsTest, AFailedCatalogueRefreshLeavesThePickerAndReportsOnce) {
  // Set before the controls are made, because they start the refresh on their own.
  catalogueFails = true;
  const auto controls = Make(true);
  QQuickItem* popover = controls->Popover({});
  // The refresh runs beside the building of the popover, so its failure is waited for.
  ASSERT_TRUE(EventsUntil([&] { return !failures.isEmpty(); }));
  EXPECT_EQ(catalogueReads, 1);
  EXPECT_EQ(failures.size(), 1);
  // A failed catalogue read ends the refresh there; the model is not asked to refresh from it.
  EXPECT_FALSE(model->calls.contains(u"refresh"_s));
  // Russian, German and the entry for adding a language are still on offer.
  EXPECT_EQ(popover->property("targetItems").toStringList().size(), 3);
}

void Shot(QQuickItem& popover, const QString& name) {
  QQuickWindow window;
  window.setColor(Qt::transparent);
  QmlSurfaces::HostFitted(window, popover);
  SubtitleSnapshot(window, name);
  // The window dies at the end of this function. The popover gives up both its visual parent and
  // its QObject parent, so it is not destroyed with the window and can be drawn again.
  popover.setParentItem(nullptr);
  popover.setParent(nullptr);
}

TEST(SubtitleLanguagePopoverDrawing, DrawsEachReadinessInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    const auto model = std::make_shared<FakeLanguagesModel>();
    model->snapshot.Languages = {u"ru"_s, u"de"_s, u"uk"_s};
    model->snapshot.Rows = {{u"ru"_s, SummaryOf("ready")}, {u"de"_s, SummaryOf("needsDownload", 48000000)}, {u"uk"_s, SummaryOf("downloading")}};
    model->snapshot.Candidates = {{u"fr"_s, SummaryOf("needsDownload")}};
    // Declared before the controls, whose callbacks refer to it, so it is destroyed after them.
    Json look{{"languageMode", "both"}, {"sourceLanguages", {"en", "ru"}}, {"translationTarget", "ru"}};
    SubtitleLanguageControls::Wiring wiring;
    wiring.ReadLook = [&look] { return look; };
    wiring.AlignTarget = [&look](const QString& target) { look["translationTarget"] = target.toStdString(); };
    wiring.Languages = model;
    SubtitleLanguageControls controls(table, std::move(wiring));
    // One popover serves all three targets of a language. Three languages give nine pictures;
    // "language-popover-de-uk" is the German target in the Ukrainian interface.
    QQuickItem* popover = controls.Popover([] {});
    for (const char* target : {"ru", "de", "uk"}) {
      // Written straight into the look, past ChooseTarget, so the popover needs the Redraw before
      // it is drawn.
      look["translationTarget"] = target;
      controls.Redraw();
      Shot(*popover, u"language-popover-"_s + QString::fromLatin1(target) + u"-"_s + language);
    }
  }
  // One collector covers all nine drawings, so a warning from any of them fails the test.
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
