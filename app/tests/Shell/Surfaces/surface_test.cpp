/*
 * Checks that the surfaces the core names and the windows the program can make agree, and that the
 * overlay toggle keeps the shell and its tray in step. The catalog supplies the names and their
 * presentations; the window table is compared with it in both directions, for names without a
 * factory and for factories without a name. The toggle tests run a whole shell whose meetings
 * feature supplies the overlay's window, or an empty one to make the toggle fail.
 */
#include <QtGui/QWindow>

#include "Foundation/SystemFailureException.h"
#include "Shell/AppShell.h"
#include "Shell/Surfaces/SurfaceWindows.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/desk_fixture.h"

namespace {

TEST(SurfaceCatalogTest, EverySurfaceTheCoreKnowsHasAPresentationAndOthersAreNamedInTheError) {
  const SurfaceCatalog catalog = SurfaceCatalog::Ask(true, true, false);
  ASSERT_FALSE(catalog.Surfaces.Surfaces.isEmpty());
  for (const QString& surface : catalog.Surfaces.Surfaces) {
    EXPECT_TRUE(catalog.Surfaces.Presentations.contains(catalog.HowToShow(surface))) << surface.toStdString();
  }
  EXPECT_EQ(AppShell::PresentationFor(QStringLiteral("dictationHUD")), catalog.HowToShow(QStringLiteral("dictationHUD")));
  try {
    // Differs from the known name only in its first capital, so names are matched by exact case.
    catalog.HowToShow(QStringLiteral("DictationHUD"));
    FAIL() << "no failure";
  } catch (const std::out_of_range& failure) {
    EXPECT_EQ(QString::fromUtf8(failure.what()),
              QStringLiteral("surface: ядро не знает поверхности «DictationHUD»; известны: ") +
                  catalog.Surfaces.Surfaces.join(QStringLiteral(", ")));
  }
}

TEST(SurfaceWindowsTest, MissingAndUnknownKeepTheirSourcesOrder) {
  const Strings strings = AppShell::InterfaceStrings();
  EXPECT_THROW(SurfaceWindows(nullptr), std::invalid_argument);

  SurfaceCatalog catalog;
  // Deliberately not alphabetical: subtitles stands before hoverPanel, and Missing has to report
  // them in that order.
  catalog.Surfaces.Surfaces = {QStringLiteral("subtitles"), QStringLiteral("dictationHUD"), QStringLiteral("hoverPanel"),
                               QStringLiteral("promptPopup")};
  SurfaceWindows::Factories factories = SurfaceWindows::ProgramFactories();
  // Added before assistant but reported after it: Unknown follows the table's key order, not the
  // order of insertion.
  factories[QStringLiteral("zoomPanel")] = [](const Strings&) { return OverlayWindow{}; };
  factories[QStringLiteral("assistant")] = [](const Strings&) { return OverlayWindow{}; };
  for (const char* made : {"hoverPanel", "wordLookup", "pinnedTranslation", "subtitles", "transcriptionCompact", "endCountdown",
                           "meetingSummaryConfirmation", "meetingOverlay"}) {
    factories.erase(QString::fromLatin1(made));
  }
  const SurfaceWindows windows(&strings, factories);
  // dictationHUD and promptPopup keep their factories, so only two of the four catalog names are
  // missing.
  EXPECT_EQ(windows.Missing(catalog), QStringList({QStringLiteral("subtitles"), QStringLiteral("hoverPanel")}));
  EXPECT_EQ(windows.Unknown(catalog), QStringList({QStringLiteral("assistant"), QStringLiteral("zoomPanel")}));
  // A name without a factory gives an empty window, not an exception, so callers must test the
  // result.
  EXPECT_FALSE(windows.Make(QStringLiteral("hoverPanel")));

  // The program's own table: every window it has is one the core knows.
  const SurfaceWindows program(&strings);
  const SurfaceCatalog core = SurfaceCatalog::Ask(true, true, false);
  EXPECT_TRUE(program.Unknown(core).isEmpty());
  EXPECT_EQ(program.Missing(core), QStringList()) << "a window for every surface the core names";
  for (const char* made : {"dictationHUD", "promptPopup", "hoverPanel", "pinnedTranslation", "wordLookup", "subtitles",
                           "transcriptionCompact", "meetingOverlay"}) {
    EXPECT_FALSE(program.Missing(core).contains(QString::fromLatin1(made))) << made;
  }
}

// The meetings whose summary confirmation window the overlay toggle shows.
struct SurfaceMeetings : ShellMeetings {
  // Set to false, this makes the meetings return an empty window, which the toggle treats as a
  // failure.
  bool hasWindow = true;
  OverlayWindow SummaryConfirmationWindow(const Strings&, std::function<void()>) override {
    return hasWindow ? OverlayWindow::Own(OverlayPresenter::DefaultWindow(QStringLiteral("meetingSummaryConfirmation")))
                     : OverlayWindow{};
  }
};

class OverlayToggleTest : public DeskTest {
 protected:
  void TearDown() override {
    // The sink is static and would outlast the test, so it is cleared before the desk is taken
    // down.
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }
  // Shared with the shell, so a test can still change hasWindow through this pointer.
  std::shared_ptr<SurfaceMeetings> meetings = std::make_shared<SurfaceMeetings>();
  ShellFeatures Features() {
    ShellFeatures features;
    features.Meetings = meetings;
    return features;
  }
};

TEST_F(OverlayToggleTest, TheToggleFlipsTheTraysRunningFlag) {
  AppShell shell(Features());
  // The third step shows that the overlay can be started again after being stopped.
  for (bool expected : {true, false, true}) {
    shell.ToggleOverlay();
    EXPECT_EQ(shell.OverlayRunning(), expected);
    EXPECT_EQ(shell.Tray().Running(), expected);
  }
}

TEST_F(OverlayToggleTest, WithoutMeetingsTheToggleFailsAndStaysOff) {
  meetings->hasWindow = false;
  AppShell shell(Features());
  // The exception must leave both flags as they were; a tray showing a running overlay with no
  // window would be wrong.
  EXPECT_THROW(shell.ToggleOverlay(), SystemFailureException);
  EXPECT_FALSE(shell.OverlayRunning());
  EXPECT_FALSE(shell.Tray().Running());
}

}  // namespace
