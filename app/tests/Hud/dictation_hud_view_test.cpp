// The capsule HUD view: which elements show for each call of the shell, its width rules and its
// drawing offscreen. Every state is also written as a PNG into "hud-snapshots" beside the test
// program, for a person to look at.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAccessible>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cmath>
#include <functional>
#include <memory>

#include "Hud/DictationHudView.h"
#include "Hud/HudLevelIndicator.h"
#include "Hud/HudQml.h"
#include "Hud/fake_languages_model.h"
#include "Hud/signal_record.h"

namespace {

using namespace Qt::StringLiterals;
using G = HudControlGroup;

// Draws the view offscreen at its natural width on a grey-blue desktop and keeps the picture.
QImage HudSnapshot(DictationHudView& view, const QString& name) {
  QQuickWindow window;
  window.setColor(QColor(0x6A, 0x7F, 0x99));
  QQuickItem* capsule = view.Capsule();
  // The capsule is only lent to this local window; it still belongs to the view.
  capsule->setParentItem(window.contentItem());
  // The result is dropped; the call is made for its effect on the layout, before the implicit
  // sizes are read below.
  view.NaturalWidth();
  // The margin of 10 on each side leaves pixel (0, 0) in the window's colour, which
  // DrawsOnTheDesktop takes as its reference.
  capsule->setPosition({10, 10});
  capsule->setSize({capsule->implicitWidth(), capsule->implicitHeight()});
  // Rounds up so that a fractional size loses no edge: a capsule 200.4 wide gives 201 + 20 = 221.
  window.resize(static_cast<int>(std::ceil(capsule->implicitWidth())) + 20, static_cast<int>(std::ceil(capsule->implicitHeight())) + 20);
  window.show();
  const QImage image = window.grabWindow();
  // Detaches the capsule while the window still exists. The view outlives the window, and the
  // pause test goes on using it after its picture.
  capsule->setParentItem(nullptr);
  const QString folder = QCoreApplication::applicationDirPath() + u"/hud-snapshots"_s;
  QDir().mkpath(folder);
  // The file is a by-product: the tests judge the returned image, not whether the save worked.
  image.save(folder + u"/"_s + name + u".png"_s);
  return image;
}

// Takes the top left pixel as bare desktop and stops at the first pixel that differs. It therefore
// needs a picture whose corner the capsule leaves free, as HudSnapshot makes it.
bool DrawsOnTheDesktop(const QImage& image) {
  const QRgb desktop = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != desktop) return true;
    }
  }
  return false;
}

// Starts from the default appearance, so the mode, preset and close settings keep their defaults
// unless the caller changes them afterwards.
HudAppearance WithStyle(const QString& style) {
  HudAppearance appearance = HudAppearance::Default();
  appearance.LevelStyle = style;
  return appearance;
}

// Gives each test a fresh view with English strings and a clock that moves only when the test
// changes it. Most checks read the QML items by object name, without showing a window.
class DictationHudViewTest : public ::testing::Test {
 protected:
  DictationHudViewTest() : view(Strings::For(u"en"_s)) {
    // The view reads the fixture's counter through this function, so a test passes time by adding
    // to now instead of waiting.
    view.Now = [this] { return now; };
  }

  // isVisible also takes the parents into account: an item inside a hidden parent counts as not
  // shown, even if its own flag is set.
  bool Shown(const QString& name) const { return view.Element(name)->isVisible(); }

  // The elements of the row that show, by name, in the row's order.
  QStringList ShownRow() const {
    QStringList names;
    for (QQuickItem* child : view.Element(u"Row"_s)->childItems()) {
      // Children without an object name are left out, so an unnamed helper item in the row does
      // not disturb the expected lists.
      if (child->isVisible() && !child->objectName().isEmpty()) names.append(child->objectName());
    }
    return names;
  }

  // Declared before the view and so destroyed after it: the clock function can read it for as long
  // as the view lives.
  std::int64_t now = 1000;
  DictationHudView view;
};

TEST_F(DictationHudViewTest, ANewViewShowsTheListeningCaptionTheLevelAndTheStopButton) {
  // The panel names groups while the row names items: Status appears there as StatusViewport,
  // Close as Stop. Both are checked because a group can be planned without its item showing.
  EXPECT_EQ(view.Panel(), (HudPanel{G::Status, G::Level, G::Close}));
  EXPECT_EQ(ShownRow(), (QStringList{u"StatusViewport"_s, u"Level"_s, u"Stop"_s}));
  EXPECT_EQ(view.Element(u"Status"_s)->property("text").toString(), u"Listening…"_s);
  EXPECT_EQ(view.Element(u"Stop"_s)->property("toolTip").toString(), u"Stop dictation"_s);
  EXPECT_FALSE(Shown(u"DraftViewport"_s));
  EXPECT_EQ(DictationHudView::NullTextReading().Read(10, 20), UiaTextReader::TextUnderPoint{});

  view.ShowIndicator(true, false);
  view.ShowMode(u"translatedDictation"_s);
  view.ShowInsertedCount(3);
  view.ShowTermPreset(u"Medicine"_s);
  // Each call above adds its own item, and the preset brings its divider along. The order is the
  // row's own, not that of the calls: the count was set before the preset but also stands after
  // the level.
  EXPECT_EQ(ShownRow(), (QStringList{u"IndicatorSlot"_s, u"Mode"_s, u"StatusViewport"_s, u"Level"_s, u"Count"_s,
                                     u"PresetDivider"_s, u"TermPreset"_s, u"Stop"_s}));
  EXPECT_TRUE(Shown(u"ListeningDot"_s));
  EXPECT_FALSE(Shown(u"Loading"_s));
  EXPECT_EQ(view.CountText(), u"3"_s);
  EXPECT_EQ(view.Element(u"Mode"_s)->property("toolTip").toString(), u"Dictation with translation"_s);
}

TEST_F(DictationHudViewTest, AModeCaptionHidesWithTheModeButtonButOtherStatusStays) {
  HudAppearance noMode = HudAppearance::Default();
  noMode.ShowsModeButton = false;
  view.ApplyAppearance(noMode);
  // A new view's status is still a mode caption, so it goes away together with the mode button.
  EXPECT_FALSE(Shown(u"StatusViewport"_s));
  // This flag is what tells the two kinds of status apart. Once it is false, the viewport shows
  // although the appearance still has no mode button.
  view.StatusIsModeCaption = false;
  view.ShowMarquee(u"Recognising…"_s);
  view.Rebuild();
  EXPECT_TRUE(Shown(u"StatusViewport"_s));
}

TEST_F(DictationHudViewTest, ModeClicksCycleAndSecretaryOffersTwoChoices) {
  const auto chosen = Record<QString>(&view, &DictationHudView::ModeChosen);
  // Narrows the cycle to plain and translated dictation. From plain, three clicks give translated,
  // plain, translated, so the tooltip below ends on translation.
  view.SecretaryModes = true;
  view.ShowMode(u"plainDictation"_s);
  // Emits the button's signal directly, which needs neither a window nor a mouse event.
  for (int click = 0; click < 3; ++click) QMetaObject::invokeMethod(view.Element(u"Mode"_s), "clicked");
  ASSERT_EQ(chosen->size(), 3);
  EXPECT_EQ((*chosen)[0], u"translatedDictation"_s);
  EXPECT_EQ((*chosen)[1], u"plainDictation"_s);
  EXPECT_EQ(view.Element(u"Mode"_s)->property("toolTip").toString(), u"Secretary: dictation with translation"_s);
  view.ShowMode(u"promptDictation"_s);
  EXPECT_EQ(view.Element(u"Mode"_s)->property("toolTip").toString(), u"Secretary: dictation with translation"_s)
      << "a mode outside the list is ignored";
}

TEST_F(DictationHudViewTest, TermPresetTitleIsCompactedBeyondTenCharacters) {
  // Ten characters are the longest title kept whole. With eleven, the first nine stay and the
  // ellipsis makes ten again, while the tooltip keeps the full title.
  view.ShowTermPreset(u"Cardiology"_s);
  EXPECT_EQ(view.Element(u"TermPreset"_s)->property("text").toString(), u"Cardiology"_s);
  view.ShowTermPreset(u"Cardiologys"_s);
  EXPECT_EQ(view.Element(u"TermPreset"_s)->property("text").toString(), u"Cardiolog…"_s);
  EXPECT_EQ(view.Element(u"TermPreset"_s)->property("toolTip").toString(), u"Terms: Cardiologys"_s);
}

TEST_F(DictationHudViewTest, PositiveLevelsAreThrottledButSilencePasses) {
  auto* level = qobject_cast<HudLevelIndicator*>(view.Element(u"Level"_s));
  view.ShowLevel(0.4);
  // The clock goes from 1000 to 1050, too soon after the 0.4, so the 0.8 is dropped and the target
  // stays.
  now += 50;
  view.ShowLevel(0.8);
  EXPECT_EQ(level->TargetLevel(), 0.4);
  // Zero is let through at the same instant; if it were held back too, the indicator would go on
  // showing sound after speech had stopped.
  view.ShowLevel(0);
  EXPECT_EQ(level->TargetLevel(), 0);
  // At 1150 enough time has passed, and a positive level is taken again.
  now += 100;
  view.ShowLevel(0.8);
  EXPECT_EQ(level->TargetLevel(), 0.8);
}

TEST_F(DictationHudViewTest, AScreenReaderReadsTheLevelWithItsBoundsAndCannotSetIt) {
  view.ApplyAppearance(HudAppearance::Default());
  // Puts the capsule into a window, so that the level has a parent chain for accessibility to
  // walk.
  QQuickWindow window;
  view.Capsule()->setParentItem(window.contentItem());
  QAccessibleInterface* level = QAccessible::queryAccessibleInterface(view.Element(u"Level"_s));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->role(), QAccessible::ProgressBar);
  EXPECT_EQ(level->text(QAccessible::Name), Strings::For(u"en"_s).get_Item(u"settings.dictation.appearance.level"_s));
  EXPECT_TRUE(level->state().readOnly);
  ASSERT_NE(level->parent(), nullptr);
  // Checks the link in both directions: the level knows its parent, and that parent finds the
  // level again. indexOfChild gives -1 for an unknown child.
  EXPECT_GE(level->parent()->indexOfChild(level), 0) << "the capsule lists the level among its children";
  QAccessibleValueInterface* value = level->valueInterface();
  ASSERT_NE(value, nullptr);
  // The value interface was fetched before this call, so the checks below also show that it reads
  // the live level and not a copy.
  view.ShowLevel(0.4);
  EXPECT_EQ(value->minimumValue().toDouble(), 0);
  EXPECT_EQ(value->maximumValue().toDouble(), 1);
  EXPECT_EQ(value->currentValue().toDouble(), 0.4);
  // The attempt to write is ignored: the value read back is still 0.4.
  value->setCurrentValue(0.9);
  EXPECT_EQ(value->currentValue().toDouble(), 0.4);
  // The window is local and the view is a fixture member, so the capsule leaves the window before
  // the window goes.
  view.Capsule()->setParentItem(nullptr);
}

TEST_F(DictationHudViewTest, AFloatingIndicatorDropsTheCapsuleBackground) {
  HudAppearance only = WithStyle(u"wave"_s);
  only.ShowsCloseButton = false;
  // This removes the status as well, since it is still a mode caption. Level is then the only
  // group left, and that makes the background fully transparent.
  only.ShowsModeButton = false;
  only.ShowsTermPreset = false;
  view.ApplyAppearance(only);
  EXPECT_EQ(view.Panel(), HudPanel{G::Level});
  EXPECT_EQ(view.Capsule()->property("color").value<QColor>().alpha(), 0);
  view.ApplyAppearance(WithStyle(u"bar"_s));
  // The alpha 0xBF is 191 of 255, black at about three quarters opacity.
  EXPECT_EQ(view.Capsule()->property("color").value<QColor>(), QColor(0, 0, 0, 0xBF));
}

TEST_F(DictationHudViewTest, PauseSliderRoundsToTheStepAndReportsOnlyChanges) {
  HudAppearance appearance = HudAppearance::Default();
  appearance.ShowsSecretaryPauseControl = true;
  view.ApplyAppearance(appearance);
  view.ShowPause({true, 1.5});
  ASSERT_TRUE(Shown(u"Pause"_s));
  HudSnapshot(view, u"secretary-pause"_s);
  EXPECT_EQ(view.PauseNow, 1.5);
  EXPECT_TRUE(view.Element(u"PauseValue"_s)->property("text").toString().startsWith(u"1.5"_s));
  // Recording starts after ShowPause, so the list holds only what the slider moves below cause.
  const auto chosen = Record<double>(&view, &DictationHudView::PauseChosen);
  QQuickItem* slider = view.Element(u"Pause"_s);
  const double step = slider->property("stepSize").toDouble();
  // With a step of zero both moves below would land on 1.5 and the rounding would not be tested.
  ASSERT_GT(step, 0);
  // Were the step 0.5, this would set 1.65, which rounds back to 1.5 and reports nothing; the
  // later move would set 1.9, which rounds to 2.0 and is reported once.
  slider->setProperty("value", 1.5 + step * 0.3);
  EXPECT_EQ(chosen->size(), 0) << "rounds back to the value shown";
  slider->setProperty("value", 1.5 + step * 0.8);
  ASSERT_EQ(chosen->size(), 1);
  // Compared with a tolerance because the rounded value comes from floating-point arithmetic.
  EXPECT_NEAR((*chosen)[0], 1.5 + step, 1e-9);
  view.ShowPause({false, 0});
  EXPECT_FALSE(Shown(u"Pause"_s));
  EXPECT_EQ(view.PauseNow, 0);
}

TEST_F(DictationHudViewTest, ALongStatusScrollsAndAShortOneStandsStill) {
  view.ShowMarquee(u"Short"_s);
  EXPECT_FALSE(view.IsStatusScrolling());
  view.ShowMarquee(QString(u"A status line far too long for its slot "_s).repeated(4));
  EXPECT_TRUE(view.IsStatusScrolling());
  EXPECT_TRUE(Shown(u"StatusRepeat"_s));
  // The slot stops growing at 280 however long the text is; the rest is reached by scrolling, with
  // StatusRepeat shown as well.
  EXPECT_EQ(view.Element(u"StatusViewport"_s)->implicitWidth(), 280);
  // A line break becomes a space, so a message of two lines still fits the one-line capsule.
  view.ShowMarquee(u"Two\nlines"_s);
  EXPECT_EQ(view.Element(u"Status"_s)->property("text").toString(), u"Two lines"_s);
}

TEST_F(DictationHudViewTest, HeldWidthBeyondTheThresholdMakesTheViewRoomy) {
  view.ShowIndicator(true, false);
  HudAppearance symmetric = WithStyle(u"wave"_s);
  // Without the mode button the status caption goes too, which leaves the indicator, the level and
  // the stop button.
  symmetric.ShowsModeButton = false;
  symmetric.ShowsTermPreset = false;
  view.ApplyAppearance(symmetric);
  ASSERT_EQ(view.Panel(), (HudPanel{G::Indicator, G::Level, G::Close}));
  const double natural = view.LayOut();
  EXPECT_GT(natural, 0);
  // Two extra pixels are below the threshold for roomy, while 42 are beyond it and are split
  // evenly, 21 before the level and 21 before the stop button.
  view.LayOut(natural + 2);
  EXPECT_FALSE(view.IsRoomy());
  view.LayOut(natural + 42);
  EXPECT_TRUE(view.IsRoomy());
  EXPECT_EQ(view.Capsule()->property("levelMargin").toDouble(), 21) << "half the extra before the level";
  EXPECT_EQ(view.Capsule()->property("stopMargin").toDouble(), 21) << "half before the stop button";

  view.ApplyAppearance(WithStyle(u"bar"_s));
  // Measured again, because the new style and the returning mode button and status change the
  // natural width.
  const double barNatural = view.LayOut();
  view.LayOut(barNatural + 40);
  auto* level = qobject_cast<HudLevelIndicator*>(view.Element(u"Level"_s));
  // Only the sum is fixed. Take a status text 300 wide: its slot is naturally 280, so of the 40
  // extra it may take 20 and leave 20 to the bar, and 300 + 20 equals 40 + 280.
  EXPECT_EQ(level->ExtraWidth() + view.Element(u"StatusViewport"_s)->implicitWidth(),
            40 + std::min(280.0, view.Element(u"Status"_s)->implicitWidth()))
      << "the status takes what it needs, the bar the rest";
}

TEST_F(DictationHudViewTest, ADraftLineWiderThanItsViewportShowsItsEnd) {
  HudAppearance line = HudAppearance::Default();
  line.DraftPresentation = u"line"_s;
  view.ApplyAppearance(line);
  view.ShowDraft(true, u"short"_s, u" line"_s);
  EXPECT_TRUE(Shown(u"DraftViewport"_s));
  QQuickItem* viewport = view.Element(u"DraftViewport"_s);
  // No window lays the view out here, so the test sets the width itself; the draft's position and
  // fade follow from it.
  viewport->setWidth(120);
  EXPECT_EQ(view.Element(u"DraftText"_s)->x(), 0);
  EXPECT_EQ(view.Capsule()->property("draftFade").toDouble(), 0);
  view.ShowDraft(true, u"a confirmed beginning that keeps going"_s, u" and a tail"_s);
  // A negative x moves the text left, so its newest words at the right end stay in view.
  EXPECT_LT(view.Element(u"DraftText"_s)->x(), 0);
  // The fade is kept as a share of the viewport's width: 8 pixels of 120.
  EXPECT_DOUBLE_EQ(view.Capsule()->property("draftFade").toDouble(), 8.0 / 120);
  view.ShowDraft(false, std::nullopt);
  EXPECT_FALSE(Shown(u"DraftViewport"_s));
}

// The fade draws the source's left edge more transparent towards the left, column by column, with
// the renderer the tests use, which runs no shader.
TEST(LeftEdgeFade, TheLeftEdgeFadesOutColumnByColumn) {
  // Uses the HUD's own engine, since the scene imports the HUD's QML module. The white source
  // spans the whole width but is clipped to start at x 8, so whatever is light in columns 0 to 7
  // is drawn by the fade alone over black.
  QQmlComponent component(&HudQml::Engine());
  component.setData(R"(
    import QtQuick
    import Pelkovox.Hud
    Rectangle {
      width: 40; height: 10; color: "black"
      Item {
        x: 8; width: 32; height: 10; clip: true
        Rectangle { id: white; x: -8; width: 40; height: 10; color: "white" }
      }
      LeftEdgeFade { source: white; width: 8; height: 10 }
    })",
                    QUrl());
  // create() hands the object to the caller, so the pointer owns the scene and frees it when the
  // test ends.
  std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem*>(component.create()));
  ASSERT_NE(scene, nullptr) << component.errorString().toStdString();
  QQuickWindow window;
  window.resize(40, 10);
  scene->setParentItem(window.contentItem());
  window.show();
  window.grabWindow();  // the columns' pictures are taken in one frame and drawn from the next
  const QImage image = window.grabWindow();
  // Starts below zero so that a fully black first column still counts as an increase.
  int previous = -1;
  for (int x = 0; x < 8; ++x) {
    const int red = qRed(image.pixel(x, 5));
    EXPECT_GT(red, previous) << "column " << x;
    previous = red;
  }
  // Eight even steps from black to white would give about 16 in the first column and 239 in the
  // last, inside both bounds.
  EXPECT_LT(qRed(image.pixel(0, 5)), 32);
  EXPECT_GT(qRed(image.pixel(7, 5)), 224);
  // A column beyond the fade shows the source unchanged.
  EXPECT_EQ(qRed(image.pixel(20, 5)), 255);
}

TEST_F(DictationHudViewTest, ClicksReachTheShell) {
  const auto stop = Record<bool>(&view, &DictationHudView::StopAsked);
  const auto style = Record<QString>(&view, &DictationHudView::StyleChosen);
  QMetaObject::invokeMethod(view.Element(u"Stop"_s), "clicked");
  EXPECT_EQ(stop->size(), 1);
  view.ShowChoices({u"friendly"_s, u"custom"_s}, u"friendly"_s);
  EXPECT_TRUE(Shown(u"Styles"_s));
  EXPECT_TRUE(Shown(u"Divider"_s));
  // The chips report through a signal of the capsule that carries the style's name, so the test
  // sends that signal instead of looking for a chip item.
  QMetaObject::invokeMethod(view.Capsule(), "styleChipPressed", Q_ARG(QString, u"custom"_s));
  ASSERT_EQ(style->size(), 1);
  EXPECT_EQ(view.SelectedStyle(), u"custom"_s);
  int noticeClicks = 0;
  view.ShowLanguageNotice(u"German is not installed"_s, u"download"_s, [&] { ++noticeClicks; });
  EXPECT_EQ(view.Element(u"LanguageNoticeText"_s)->property("text").toString(), u"German is not installed · download"_s);
  QMetaObject::invokeMethod(view.Element(u"LanguageNotice"_s), "clicked");
  EXPECT_EQ(noticeClicks, 1);
  // The notice stands last before Stop, after the language chips whose trouble it tells.
  const QList<QQuickItem*> row = view.Element(u"Row"_s)->childItems();
  // Gives the position among all children of the row, hidden ones included, so the order can be
  // checked whether or not the language chips show. A name that is not found gives the row's size.
  const auto at = [&row](const QString& name) {
    return std::find_if(row.begin(), row.end(), [&name](QQuickItem* item) { return item->objectName() == name; }) - row.begin();
  };
  EXPECT_EQ(at(u"LanguageNotice"_s) + 1, at(u"Stop"_s));
  EXPECT_GT(at(u"LanguageNotice"_s), at(u"Languages"_s));
}

TEST_F(DictationHudViewTest, LanguageChipsShowInTranslatedDictationAndPickTheTarget) {
  using HudLanguageChips::ChipState;
  const auto target = Record<QString>(&view, &DictationHudView::TargetChosen);
  // The chips are set while plain dictation is on: they are kept but stay hidden until the mode
  // changes.
  view.ShowMode(u"plainDictation"_s);
  view.ShowChoices({}, QString(), {{u"de"_s, ChipState::Ready, {}}, {u"fr"_s, ChipState::Missing, 5}}, u"de"_s);
  EXPECT_FALSE(Shown(u"Languages"_s));
  view.ShowMode(u"translatedDictation"_s);
  EXPECT_TRUE(Shown(u"Languages"_s));
  EXPECT_TRUE(Shown(u"Divider"_s)) << "languages without styles show the divider while not roomy";
  const QVariantList chips = view.Capsule()->property("languageChips").toList();
  // Two languages and the add chip at the end.
  ASSERT_EQ(chips.size(), 3);
  EXPECT_EQ(chips[0].toMap()[u"text"_s].toString(), u"DE"_s);
  EXPECT_TRUE(chips[0].toMap()[u"selected"_s].toBool());
  // A missing language shows "!" in place of its code; the tooltip then has to name it.
  EXPECT_EQ(chips[1].toMap()[u"text"_s].toString(), u"!"_s);
  EXPECT_EQ(chips[1].toMap()[u"toolTip"_s].toString(), u"French: needs a download"_s);
  EXPECT_EQ(chips[2].toMap()[u"kind"_s].toString(), u"add"_s);
  // A language that still needs a download can be chosen as the target all the same.
  QMetaObject::invokeMethod(view.Capsule(), "languageChipPressed", Q_ARG(QString, u"fr"_s));
  ASSERT_EQ(target->size(), 1);
  EXPECT_EQ((*target)[0], u"fr"_s);

  view.ShowChoices({}, QString(), {}, QString());
  const QVariantList alone = view.Capsule()->property("languageChips").toList();
  ASSERT_EQ(alone.size(), 1) << "with no language chosen the add chip still offers the first one";
  EXPECT_EQ(alone[0].toMap()[u"kind"_s].toString(), u"add"_s);
  EXPECT_TRUE(Shown(u"Languages"_s));
}

// The add chip and a missing language's chip open their menus from the capsule; choosing an item runs
// the model's operation for that language.
TEST_F(DictationHudViewTest, TheLanguageChipsMenusRunTheModelsOperations) {
  using HudLanguageChips::ChipState;
  auto model = std::make_shared<FakeLanguagesModel>();
  CoreBridge::TranslationLanguageSummary candidate;
  candidate.Readiness.Kind = u"needsDownload"_s;
  // Shown in the menu as 1536 / 1024 = 1.50 KB.
  candidate.Readiness.Bytes = 1536;
  model->snapshot.Candidates.insert(u"it"_s, candidate);
  view.LanguagesModel = model;
  view.ShowMode(u"translatedDictation"_s);
  view.ShowChoices({}, QString(), {{u"de"_s, ChipState::Ready, {}}, {u"fr"_s, ChipState::Missing, 5}}, u"de"_s);

  // Expects a menu with exactly one entry, checks its text and triggers it. A failed ASSERT leaves
  // only this lambda, so the test itself goes on.
  const auto chooseOnly = [](QMenu* menu, const QString& text) {
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), text);
    menu->actions()[0]->trigger();
    // Closes the menu so that the next look at the active popup cannot find this one again.
    menu->close();
  };
  // The call returns with the menu still open, which is why it can be fetched as the active popup
  // right after.
  QMetaObject::invokeMethod(view.Capsule(), "addChipPressed", Q_ARG(double, 10), Q_ARG(double, 20));
  chooseOnly(qobject_cast<QMenu*>(QApplication::activePopupWidget()),
             HudLanguageChips::LanguageName(Strings::For(u"en"_s), u"it"_s) + u"  1.50 KB"_s);
  QMetaObject::invokeMethod(view.Capsule(), "languageChipMenuAsked", Q_ARG(QString, u"fr"_s), Q_ARG(double, 10), Q_ARG(double, 20));
  chooseOnly(qobject_cast<QMenu*>(QApplication::activePopupWidget()), u"Download  5 bytes"_s);
  EXPECT_EQ(view.OpenRecoveryMenu(u"de"_s, {}), nullptr) << "a ready language has no recovery menu";
  // Checks the operations with their languages and their order; opening a menu adds no entry of
  // its own.
  EXPECT_EQ(model->calls, (QStringList{u"add it"_s, u"download fr"_s}));

  // From here on the view has no model to offer languages from, but the menu must still open.
  view.LanguagesModel.reset();
  QMenu* alone = view.OpenAddMenu({});
  ASSERT_EQ(alone->actions().size(), 1);
  EXPECT_FALSE(alone->actions()[0]->isEnabled()) << "without a model the add menu only names itself";
  alone->close();
}

// One picture per state of the HUD; each must draw something.
TEST(DictationHudView, EveryStateDrawsOffscreen) {
  const auto atLevel = [](const QString& style) {
    return [style](DictationHudView& v) {
      // The style is captured by value: the returned function runs later, when atLevel's argument
      // is gone.
      v.ApplyAppearance(WithStyle(style));
      v.ShowLevel(0.7);
    };
  };
  const struct {
    const char* name;
    std::function<void(DictationHudView&)> setUp;
  } states[] = {
      {"new", [](DictationHudView&) {}},
      {"listening", [](DictationHudView& v) {
         v.ShowIndicator(true, false);
         v.ShowMode(u"plainDictation"_s);
         v.ShowLevel(0.6);
       }},
      {"preparing", [](DictationHudView& v) {
         v.StatusIsModeCaption = false;
         v.ShowMarquee(u"Preparing…"_s);
         v.ShowIndicator(false, true);
       }},
      {"secretary", [](DictationHudView& v) {
         HudAppearance appearance = HudAppearance::Default();
         appearance.ShowsSecretaryPauseControl = true;
         v.ApplyAppearance(appearance);
         v.SecretaryModes = true;
         v.ShowIndicator(true, false);
         v.ShowMode(u"translatedDictation"_s);
         v.ShowInsertedCount(12);
         v.ShowTermPreset(u"Cardiology terms"_s);
         v.ShowPause({true, 2});
       }},
      {"styles", [](DictationHudView& v) {
         v.ShowChoices({u"none"_s, u"friendly"_s, u"professional"_s, u"custom"_s}, u"friendly"_s);
       }},
      {"languages", [](DictationHudView& v) {
         using HudLanguageChips::ChipState;
         v.ShowMode(u"translatedDictation"_s);
         v.ShowChoices({}, QString(), {{u"de"_s, ChipState::Ready, {}}, {u"fr"_s, ChipState::Downloading, {}}, {u"es"_s, ChipState::Failed, {}}}, u"de"_s);
       }},
      {"notice", [](DictationHudView& v) {
         v.ShowLanguageNotice(u"German is not installed"_s, u"download"_s, nullptr);
       }},
      {"draft-line", [](DictationHudView& v) {
         HudAppearance appearance = HudAppearance::Default();
         appearance.DraftPresentation = u"line"_s;
         v.ApplyAppearance(appearance);
         v.ShowDraft(true, u"Dear team, the meeting "_s, u"is moved to"_s);
       }},
      {"wave-floating", [](DictationHudView& v) {
         HudAppearance only = WithStyle(u"wave"_s);
         only.ShowsCloseButton = only.ShowsModeButton = only.ShowsTermPreset = false;
         only.IndicatorColor = u"#4FC3F7"_s;
         only.IndicatorGlow = 0.8;
         v.ApplyAppearance(only);
         v.ShowLevel(0.8);
       }},
      {"bars", atLevel(u"bars"_s)},
      {"dots", atLevel(u"dots"_s)},
      {"ribbon", atLevel(u"ribbon"_s)},
  };
  for (const auto& state : states) {
    // Every state gets a view of its own, so nothing set by one row shows in the next picture.
    DictationHudView view(Strings::For(u"en"_s));
    state.setUp(view);
    const QImage image = HudSnapshot(view, QString::fromLatin1(state.name));
    ASSERT_FALSE(image.isNull()) << state.name;
    // The picture includes the margins of 20 in all, so at a scale of 1 the capsule itself must be
    // wider than 20.
    EXPECT_GT(image.width(), 40) << state.name;
    EXPECT_TRUE(DrawsOnTheDesktop(image)) << state.name;
  }
}

}  // namespace
