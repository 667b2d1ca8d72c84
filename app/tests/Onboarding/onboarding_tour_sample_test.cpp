// The tour's meeting page with its sample recording played by the desk's media engine: the row
// follows the player and goes with the page; without the file the page has no row.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>

#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/TourPager.h"
#include "Windows/desk_fixture.h"
#include "Windows/wav_bytes.h"
#include "await_task.h"
#include "onboarding_test_window.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Plays a generated recording on the tour's meeting page through the desk fixture's engine, with a
// manual clock that the tests advance themselves. ShowMeetingPage builds a new window around the
// given file and skips ahead until the meeting headline appears; the tests then read the button's
// text and the progress value. The window is a member, so TearDown can drop it and check the
// warnings before the desk itself is taken down.
class TourSampleTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    driver.UseManualClock();
  }
  void TearDown() override {
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  // The wizard with the tour in its body, moved on to its meeting page.
  void ShowMeetingPage(const QString& sample, const QString& language = u"en"_s) {
    OnboardingStore store(profile.filePath(u"onboarding.txt"_s));
    store.Save(u"usage"_s);
    OnboardingWindow::Environment environment = TestEnvironment();
    environment.MeetingSample = sample;
    // The new window is made before the old one is released, and every item found in the old one
    // is gone afterwards, so tests look their items up again.
    window = std::make_unique<OnboardingWindow>(Strings::For(language), store, environment);
    QQuickItem* body = window->Element(u"Body"_s);
    for (QQuickItem* child : body->childItems()) delete child;
    for (QQuickItem* block : OnboardingPages::Blocks(*window, u"tour"_s, PermissionState::Granted)) {
      block->setParent(body);
      block->setParentItem(body);
      block->setWidth(body->width());
    }
    // Without the meeting page the loop below could never reach its title. The assertion leaves
    // only this helper, not the calling test.
    ASSERT_TRUE(window->CurrentTourPager()->Pages().contains(TourPage::Meeting));
    const QString title = Strings::For(language).get_Item(u"onboarding.tour.meeting.title"_s);
    // Pages are told apart by their translated title, so the text must come from the same language
    // as the window.
    while (Drawn(u"Headline"_s)->property("text").toString() != title) {
      Click(Drawn(u"Skip"_s));
    }
  }
  QQuickItem* Drawn(const QString& name) const { return DrawnNamed(window->Element(u"Surface"_s), name); }
  QStringList Lines() const {
    QStringList lines;
    for (const QQuickItem* line : AllDrawnNamed(Drawn(u"TourBody"_s), u"TourLine"_s)) lines << line->property("text").toString();
    return lines;
  }
  // English only, so it suits pages opened with the default language.
  static QString Tr(const char* key) { return Strings::For(u"en"_s).get_Item(QString::fromLatin1(key)); }
  // How far the row shows the sample played after another half second on the desk's clock.
  double PlayedAfterHalfASecond() {
    driver.Advance(500);
    QQuickItem* bar = Drawn(u"SampleProgress"_s);
    const double before = bar->property("value").toDouble();
    // The bar is repainted from the event loop, not by Advance itself. If it never moves, the old
    // value is returned and the caller's comparison fails.
    EventsUntil([&] { return bar->property("value").toDouble() != before; });
    return bar->property("value").toDouble();
  }

  QmlWarnings warnings;
  std::unique_ptr<OnboardingWindow> window;
};

TEST_F(TourSampleTest, TheSampleRowFollowsItsPlayerAndGoesWithThePage) {
  // The file is never written, so the page must leave out both the row and the credit line and
  // begin with its first step.
  ShowMeetingPage(profile.filePath(u"none.m4a"_s));
  EXPECT_EQ(Drawn(u"SamplePlay"_s), nullptr) << "no file, no row";
  ASSERT_FALSE(Lines().isEmpty());
  EXPECT_EQ(Lines().first(), Tr("onboarding.tour.meeting.step1")) << "and no credit line";

  const QString sample = profile.filePath(u"meeting-sample.wav"_s);
  // Two seconds of tone make half a second on the clock a quarter of the bar: 0.5 / 2.0 = 0.25.
  WriteBytes(sample, ToneWav(2.0));
  ShowMeetingPage(sample);
  QQuickItem* play = Drawn(u"SamplePlay"_s);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(Lines().first(), Tr("onboarding.tour.meeting.credit"));
  EXPECT_EQ(play->property("text").toString(), Tr("onboarding.tour.meeting.play"));
  // A click before the file has loaded does not start it, so the click is repeated until the
  // button offers to pause. The wait stops right there, before another click could pause it again.
  ASSERT_TRUE(EventsUntil([&] {
    Click(play);
    return play->property("text").toString() == Tr("onboarding.tour.meeting.pause");
  })) << "plays once the file has loaded";
  EXPECT_NEAR(PlayedAfterHalfASecond(), 0.25, 0.02) << "the row's timer follows the player";
  Click(play);
  EXPECT_EQ(play->property("text").toString(), Tr("onboarding.tour.meeting.play"));
  // Had the sample gone on playing, this would bring the bar to 0.5.
  driver.Advance(500);
  QCoreApplication::processEvents();
  EXPECT_NEAR(Drawn(u"SampleProgress"_s)->property("value").toDouble(), 0.25, 0.02) << "paused";

  Click(Drawn(u"SkipAll"_s));
  QCoreApplication::processEvents();
  EXPECT_EQ(Drawn(u"SamplePlay"_s), nullptr) << "the tour moved the wizard on";
}

TEST_F(TourSampleTest, TheMeetingPageWithItsSampleDrawsInEachLanguage) {
  const QString sample = profile.filePath(u"meeting-sample.wav"_s);
  WriteBytes(sample, ToneWav(2.0));
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    // The file is written once and shared, while each language gets its own window; the snapshot
    // closes it.
    ShowMeetingPage(sample, language);
    OnboardingSnapshot(window->Window(), u"tour-meeting-sample-"_s + language);
  }
}

}  // namespace
