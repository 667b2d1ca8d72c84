// The HUD appearance lessons on the real preview: presets, draft presentations and level styles on
// the lesson's own copy of the appearance, the width and scale controls, reset, the pages' own
// controls, and the live draft's word chips.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "Demonstrations/DemoHudLesson.h"
#include "Hud/HudAppearance.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// Drives a lesson through its QML view and then reads both the lesson's values and the controls by
// object name. Lessons are locals of each test, so they are gone by TearDown, and a QML warning
// raised while they are destroyed is still before the check.
class DemoHudLessonTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // Searches the whole tree below the view and gives null for an unknown name, so renaming an
  // object in QML must be followed here.
  static QQuickItem* In(const DemoHudLesson& lesson, const QString& name) { return lesson.View()->findChild<QQuickItem*>(name); }
  // Calls the view's "chosen" by name with the control and the id picked, without a click. The
  // name and the argument types are resolved at run time, so they have to stay in step with the
  // QML.
  static void Choose(DemoHudLesson& lesson, const QString& control, const QString& id) {
    QMetaObject::invokeMethod(lesson.View(), "chosen", Q_ARG(QString, control), Q_ARG(QString, id));
  }
  static QStringList SegmentIds(const DemoHudLesson& lesson, const QString& name) {
    QStringList ids;
    for (const QVariant& item : In(lesson, name)->property("items").toList()) ids << item.toMap()[u"id"_s].toString();
    return ids;
  }

  QmlWarnings warnings;
  DemoLessonKit kit{{}, Strings::For(u"en"_s)};
};

TEST_F(DemoHudLessonTest, PresetsReplaceTheWholeAppearanceAndLaterChoicesKeepThem) {
  DemoHudLesson lesson(kit, u"hud"_s);
  EXPECT_EQ(lesson.Appearance(), HudAppearance::Default());
  // Gives the presets below something to overwrite: after "minimal" the draft presentation must be
  // the default one again, not "chips".
  Choose(lesson, u"draft"_s, u"chips"_s);
  Choose(lesson, u"preset"_s, u"compact"_s);
  EXPECT_EQ(lesson.Appearance().LevelStyle, u"wave"_s);
  EXPECT_TRUE(lesson.Appearance().ShowsRecordingDot);
  Choose(lesson, u"preset"_s, u"minimal"_s);
  EXPECT_EQ(lesson.Appearance().LevelStyle, u"ribbon"_s);
  EXPECT_FALSE(lesson.Appearance().ShowsRecordingDot);
  EXPECT_FALSE(lesson.Appearance().ShowsCloseButton);
  EXPECT_EQ(lesson.Appearance().DraftPresentation, HudAppearance::Default().DraftPresentation);
  EXPECT_FALSE(In(lesson, u"RecordingDotBox"_s)->property("checked").toBool());

  // A single choice after a preset changes its own field only: the ribbon and the preset's colour
  // stay, and "minimal" remains the chosen preset.
  Choose(lesson, u"draft"_s, u"line"_s);
  EXPECT_EQ(lesson.Appearance().LevelStyle, u"ribbon"_s);
  EXPECT_EQ(lesson.Appearance().IndicatorColor, u"#4CC098"_s);
  EXPECT_EQ(lesson.PresetId(), u"minimal"_s);
  // The preview has to draw the same appearance that the lesson holds, otherwise the controls
  // would change nothing on screen.
  EXPECT_EQ(lesson.Preview().HostedView().Appearance(), lesson.Appearance());
}

TEST_F(DemoHudLessonTest, ALevelStyleTurnsTheIndicatorOnAndTheControlsFollowEveryChange) {
  DemoHudLesson lesson(kit, u"hud"_s);
  QMetaObject::invokeMethod(lesson.View(), "toggled", Q_ARG(QString, u"recordingDot"_s), Q_ARG(bool, true));
  EXPECT_TRUE(lesson.Appearance().ShowsRecordingDot);
  Choose(lesson, u"preset"_s, u"minimal"_s);
  // Picking a style must set ShowsLevel along with LevelStyle.
  Choose(lesson, u"level"_s, u"bars"_s);
  EXPECT_TRUE(lesson.Appearance().ShowsLevel);
  EXPECT_EQ(lesson.Appearance().LevelStyle, u"bars"_s);
  // The picker exposes only an index, so its id is read from the list the view holds.
  const QVariantList levels = lesson.View()->property("levels").toList();
  QQuickItem* picker = In(lesson, u"LevelStyle"_s);
  // An index of -1 means no selection and would read outside the list, so the test stops here.
  ASSERT_GE(picker->property("currentIndex").toInt(), 0);
  EXPECT_EQ(levels[picker->property("currentIndex").toInt()].toMap()[u"id"_s].toString(), u"bars"_s);

  // Whole numbers only; at the widest the preview holds the panel there.
  QMetaObject::invokeMethod(lesson.View(), "moved", Q_ARG(QString, u"width"_s), Q_ARG(double, 512.5));
  // 512.5 comes out as 512, not 513.
  EXPECT_EQ(lesson.Width(), 512);
  QMetaObject::invokeMethod(lesson.View(), "moved", Q_ARG(QString, u"width"_s), Q_ARG(double, 650.0));
  EXPECT_EQ(In(lesson, u"WidthLabel"_s)->property("text").toString(), u"650"_s);
  EXPECT_EQ(lesson.Width(), 650);
  QMetaObject::invokeMethod(lesson.View(), "moved", Q_ARG(QString, u"scale"_s), Q_ARG(double, 1.25));
  // Unlike the width, the scale keeps its fraction; its label shows it as a percentage, 1.25 as
  // 125.
  EXPECT_EQ(lesson.Appearance().Scale, 1.25);
  EXPECT_TRUE(In(lesson, u"ScaleLabel"_s)->property("text").toString().startsWith(u"125"_s));

  // Reset has to restore the appearance, the preset and the width, which is read apart from the
  // appearance. The controls are checked as well, since resetting the values alone would leave
  // them showing the old state.
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"reset"_s));
  EXPECT_EQ(lesson.Appearance(), HudAppearance::Default());
  EXPECT_EQ(lesson.PresetId(), u"classic"_s);
  EXPECT_EQ(lesson.Width(), 420);
  EXPECT_EQ(In(lesson, u"Presets"_s)->property("selected").toString(), u"classic"_s);
  EXPECT_EQ(In(lesson, u"WidthSlider"_s)->property("value").toDouble(), 420);
  EXPECT_EQ(In(lesson, u"WidthLabel"_s)->property("text").toString(), u"420"_s);
  EXPECT_EQ(In(lesson, u"RecordingDotBox"_s)->property("checked").toBool(), HudAppearance::Default().ShowsRecordingDot);
  EXPECT_EQ(In(lesson, u"ScaleSlider"_s)->property("value").toDouble(), HudAppearance::Default().Scale);
}

TEST_F(DemoHudLessonTest, EachPageOffersItsOwnControls) {
  DemoHudLesson hud(kit, u"hud"_s);
  // The "hud" page can hide the draft; "liveDictation" offers no such choice and starts with the
  // line.
  EXPECT_EQ(SegmentIds(hud, u"DraftChoice"_s), (QStringList{u"hidden"_s, u"line"_s, u"chips"_s}));
  DemoHudLesson live(kit, u"liveDictation"_s);
  EXPECT_EQ(SegmentIds(live, u"DraftChoice"_s), (QStringList{u"line"_s, u"chips"_s}));
  EXPECT_EQ(live.Appearance().DraftPresentation, u"line"_s);
  // The controls exist on these pages too, so visibility is tested and not presence. isVisible
  // also counts hidden parents, so a page may hide a whole row.
  EXPECT_FALSE(In(live, u"Presets"_s)->isVisible());
  DemoHudLesson indicators(kit, u"indicators"_s);
  EXPECT_FALSE(In(indicators, u"DraftChoice"_s)->isVisible());
  EXPECT_FALSE(In(indicators, u"ScaleSlider"_s)->isVisible());
  EXPECT_FALSE(In(indicators, u"RecordingDotBox"_s)->isVisible());
}

TEST_F(DemoHudLessonTest, TheChipsShowTheDraftOnlyWithTheChipsPresentation) {
  DemoHudLesson lesson(kit, u"liveDictation"_s);
  const DraftLine draft{u"one two"_s, u" three"_s};
  // Emitted by hand, so the test does not wait for the preview to play. This page starts with the
  // line, so the chips stay hidden and get no words.
  Q_EMIT lesson.Preview().DraftShown(draft);
  EXPECT_FALSE(lesson.Chips().Item()->isVisible());
  EXPECT_TRUE(lesson.Chips().Item()->property("chips").toList().isEmpty());
  Choose(lesson, u"draft"_s, u"chips"_s);
  // The draft is sent again under the new presentation: two kept words and one from the tail make
  // three chips.
  Q_EMIT lesson.Preview().DraftShown(draft);
  EXPECT_TRUE(lesson.Chips().Item()->isVisible());
  EXPECT_EQ(lesson.Chips().Item()->property("chips").toList().size(), 3);
  // Stopping the lesson must stop the preview's clock as well.
  lesson.Stop();
  EXPECT_FALSE(lesson.Preview().IsClockRunning());
}

}  // namespace
