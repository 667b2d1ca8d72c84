/*
 * Runs the live checks of EnduranceRun against an AppShell and judges them by the report they
 * write. A test hands its switches to Start, which adds a zero live delay and a report path in the
 * fixture's temporary folder, configures the run and calls ShowLive. The first lines are written
 * during that call; the rest come while WaitFor pumps the event loop, so most tests wait for a
 * late line and then look for the others. The configuration and the exit code sit behind static
 * calls, shared by all tests of the process, which is why Start configures anew each time and
 * TearDown lets go of what a run kept.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtQuick/QQuickWindow>

#include <map>
#include <memory>

#include "CommandLine/EnduranceRun.h"
#include "Entry/Program.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/Strings.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Speech/TranscriptTimeline.h"
#include "Web/LoginWindow.h"
#include "Windows/desk_fixture.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

// A settings window that shows each section with the blocks the test gives it, in a window that
// draws a plain colour.
class BlockCountingSettings : public ShellSettingsWindow {
 public:
  // The size is part of the expected report: the settings tests look for 300×200 in the size and
  // snapshot lines, so both must change together.
  explicit BlockCountingSettings(std::map<QString, int> blocks) : blocks_(std::move(blocks)) {
    window_.setColor(QColor(40, 90, 160));
    window_.resize(300, 200);
  }
  void Show(const QString& section) override { current_ = section; }
  // Notes the request as section/tab, for example "dictation/appearance", then goes through Show
  // so that CurrentSection and BlockCount answer for the same section.
  void ShowTab(const QString& section, const QString& tab) override {
    tabs << section + u'/' + tab;
    Show(section);
  }
  void ShowWindow() override { window_.show(); }
  void BringToForeground() override {}
  // Only announces the closing; the window itself is neither hidden nor destroyed here.
  void Close() override { Q_EMIT Closed(); }
  QString CurrentSection() const override { return current_; }
  // The pointer is lent: the window is a member and goes away with this object.
  QWindow* NativeWindow() override { return &window_; }
  void ApplySmartKeyboardAvailability() override {}
  // A section missing from the map counts 5 blocks, so a test names only the sections that matter
  // to it. With {{thin, 1}} the thin section gives 1 and the others give 5.
  int BlockCount() const override {
    const auto found = blocks_.find(current_);
    return found != blocks_.end() ? found->second : 5;
  }

  // Public, so that a test can compare the requests it caused, in their order.
  QStringList tabs;

 private:
  std::map<QString, int> blocks_;
  QString current_;
  QQuickWindow window_;
};

class EnduranceLiveTest : public DeskTest {
 protected:
  // The test body's shell, a local, is already destroyed here. What the run still keeps goes next,
  // then the timeline's sink, and the desk last, because the kept windows belong on it. The sink
  // is set by a static call and would otherwise carry over into the next test.
  void TearDown() override {
    EnduranceRun::ReleaseKept();
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }

  // Reads the switches with the report into this test's file, and starts the live check.
  void Start(AppShell& shell, QStringList arguments) {
    // The added switches come after the test's own. As the first occurrence of a switch counts, a
    // test that passes its own --out would move the report away from Report(). A list must not end
    // in a switch still waiting for its value, or that switch takes --live.
    arguments << QStringLiteral("--live") << QStringLiteral("0") << QStringLiteral("--out") << Report();
    // Configure answers with an empty text on success and a message on failure. A failed ASSERT
    // leaves only this helper, not the test that called it; the live check is then not started and
    // the test fails on its later expectations too.
    ASSERT_EQ(EnduranceRun::Configure(arguments), QString());
    EnduranceRun::ShowLive(shell);
  }
  QString Report() const { return folder.filePath(QStringLiteral("report.txt")); }
  QString Text() const { return QString::fromUtf8(ReadBytes(Report())); }
  // The report once it holds `line`, or as it is after `limitMs`.
  QString WaitFor(const QString& line, int limitMs = 15000) const {
    QElapsedTimer waited;
    waited.start();
    // Reads the whole report again on each pass. Running out of time is no failure here, so
    // callers still have to check the returned text.
    while (!Text().contains(line) && waited.elapsed() < limitMs) {
      // The checks go on in this thread's event loop; sleeping alone would leave the report as it
      // is.
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    return Text();
  }
  // Gives a base name without an ending. The checks add their own: ".bmp" for a single snapshot,
  // ".bare.bmp" for the bare window, ".00.bmp" for a frame and the section's name for the tour.
  QString Shot(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  // Features whose settings window is the counting one. `made` receives a borrowed pointer when
  // the shell asks for the window and stays as it was until then. The variable it points to must
  // outlive the shell, so tests declare it first.
  static ShellFeatures WithSettings(std::map<QString, int> blocks, BlockCountingSettings** made) {
    ShellFeatures features;
    features.MakeSettingsWindow = [blocks, made](const Strings&, const QString& section) {
      auto window = std::make_unique<BlockCountingSettings>(blocks);
      // The asked section is set before the window is handed over, so it is already right the
      // first time the shell asks for it.
      window->Show(section);
      *made = window.get();
      // Ownership goes to the caller. The raw pointer has to be taken before this move, which
      // leaves `window` null.
      return std::unique_ptr<ShellSettingsWindow>(std::move(window));
    };
    return features;
  }

  // Each test gets a new fixture and so a new folder, removed with its report and snapshots. Cases
  // looping inside one test share the folder.
  QTemporaryDir folder;
};

TEST_F(EnduranceLiveTest, TheFirstCheckAskedForRunsAndTheOthersDoNot) {
  struct Case {
    const char* name;
    QStringList arguments;
    QString head;
    QString absent;
  };
  // The choice follows a fixed rank, not the order of the switches: --hud stands first in its case
  // and the menu still wins. With no check named, as with --section alone, the ordinary HUD check
  // runs.
  const Case cases[] = {
      {"the menu comes before the HUD", {QStringLiteral("--hud"), QStringLiteral("--menu")},
       QStringLiteral("=== Своё меню значка ==="), QStringLiteral("=== Плашка надиктовки ===")},
      {"the tour comes before the settings", {QStringLiteral("--settings"), QStringLiteral("--settings-tour")},
       QStringLiteral("=== Обход разделов настроек ==="), QStringLiteral("=== Окно настроек ===")},
      {"a section without the settings check is ignored", {QStringLiteral("--section"), QStringLiteral("dictation")},
       QStringLiteral("=== Плашка из обычного цикла ==="), QStringLiteral("=== Окно настроек ===")},
  };
  for (const Case& c : cases) {
    BlockCountingSettings* settings = nullptr;
    AppShell shell(WithSettings({}, &settings));
    Start(shell, c.arguments);
    // Read without waiting: the heading has to be written before ShowLive returns.
    const QString text = Text();
    EXPECT_TRUE(text.contains(c.head)) << c.name << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(c.absent)) << c.name << "\n" << text.toStdString();
  }
}

TEST_F(EnduranceLiveTest, AFrameSeriesTakesItsFramesAndEndsAtTheirNumber) {
  struct Case {
    const char* frames;
    QStringList lines;
    QStringList absent;
  };
  const Case cases[] = {
      {"0", {}, {QStringLiteral("кадр 00")}},
      {"2", {QStringLiteral("кадр 00"), QStringLiteral("кадр 01")}, {QStringLiteral("кадр 02")}},
  };
  for (const Case& c : cases) {
    BlockCountingSettings* settings = nullptr;
    AppShell shell(WithSettings({}, &settings));
    // The base name differs by case, so frames of one case cannot pass for those of another. Frame
    // 01 of the case "2" is series2.01.bmp.
    const QString base = Shot("series") + QString::fromUtf8(c.frames);
    Start(shell, {QStringLiteral("--settings"), QStringLiteral("--clean"), QStringLiteral("--first"), QStringLiteral("0"),
                  QStringLiteral("--gap"), QStringLiteral("0.1"), QStringLiteral("--frames"), QString::fromUtf8(c.frames),
                  QStringLiteral("--shot"), base});
    // Long enough for one frame more than asked for.
    WaitFor(QStringLiteral("кадр 02"), 800);
    // A passing case uses the full 800 ms above, because frame 02 must not come in either of them.
    const QString text = Text();
    for (const QString& line : c.lines) {
      // The last two characters of the line are the frame's number and also the file's. The
      // expected text stops after the picture's size and leaves what follows unchecked.
      EXPECT_TRUE(text.contains(EnduranceRun::Labelled(line, base + u'.' + line.right(2) + QStringLiteral(".bmp (300×200, "))))
          << c.frames << "\n" << text.toStdString();
      EXPECT_TRUE(QFileInfo::exists(base + u'.' + line.right(2) + QStringLiteral(".bmp"))) << line.toStdString();
    }
    for (const QString& line : c.absent) EXPECT_FALSE(text.contains(line)) << c.frames << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Avalonia считает видимым"))) << "a series replaces the measurement";
  }
}

// The keys check tells what the shell registered: the voice prompt's combination is in the default
// table but never registered, so the shell has no combination to show for it.
TEST_F(EnduranceLiveTest, TheKeysCheckReportsTheVoicePromptAsHavingNoCombination) {
  AppShell shell;
  // The combinations are registered by a started shell, so this comes before the check that
  // reports them.
  shell.Start();
  Start(shell, {QStringLiteral("--keys")});
  const QString line = EnduranceRun::Labelled(QStringLiteral("promptDictation"), QStringLiteral("сочетания в настройках нет"));
  const QString text = WaitFor(line);
  EXPECT_TRUE(text.contains(line)) << text.toStdString();
  // Asks the shell's own table too, so that the report's "no combination" is not the only witness.
  EXPECT_EQ(shell.Combos().Registered().count(QStringLiteral("promptDictation")), 0u);
  EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("copyLastDictation"), QStringLiteral("Ctrl+Alt+V — встало"))))
      << text.toStdString();
}

TEST_F(EnduranceLiveTest, TheBareWindowIgnoresTheSeries) {
  AppShell shell;
  Start(shell, {QStringLiteral("--bare"), QStringLiteral("--clean"), QStringLiteral("--steps"), QStringLiteral("3"),
                QStringLiteral("--shot"), Shot("bare")});
  // The note closes the check's report; once it is there, the step and snapshot lines looked for
  // below must be there as well.
  const QString note = QStringLiteral("  зелёное с надписью — ломает наш код; белое и пусто — наш код ни при чём");
  const QString text = WaitFor(note);
  for (const QString& line :
       {QStringLiteral("=== Голое окно Avalonia, без нашего кода ==="),
        EnduranceRun::Labelled(QStringLiteral("шаг 1"), QStringLiteral("свойства плашки: без рамки, не в панели задач, без активации")),
        EnduranceRun::Labelled(QStringLiteral("шаг 2"), QStringLiteral("WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW")),
        EnduranceRun::Labelled(QStringLiteral("шаг 3"), QStringLiteral("SetWindowPos: место, размер, поверх всех")),
        EnduranceRun::Labelled(QStringLiteral("что видно на экране"), Shot("bare") + QStringLiteral(".bare.bmp (500×375, ")),
        note}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }
  // --steps 3 ends the steps at the third.
  EXPECT_FALSE(text.contains(QStringLiteral("шаг 4")));
  // --clean goes with a frame series in the settings check; here it must bring no frame lines.
  EXPECT_FALSE(text.contains(QStringLiteral("кадр "))) << text.toStdString();
}

TEST_F(EnduranceLiveTest, ASectionOfOneBlockFailsTheTour) {
  const std::vector<CoreBridge::SettingsSection> sections = CoreBridge::SettingsSections();
  // The first and the last section play opposite parts below, so they must be two different ones.
  ASSERT_GE(sections.size(), 2u);
  const QString thin = sections.back().Section;
  const QString full = sections.front().Section;
  BlockCountingSettings* settings = nullptr;
  AppShell shell(WithSettings({{thin, 1}}, &settings));
  Start(shell, {QStringLiteral("--settings-tour"), QStringLiteral("--shot"), Shot("tour")});
  // The last section's verdict is awaited, with twice the usual time, since the tour visits every
  // section before it sums up.
  const QString text = WaitFor(QStringLiteral("    НЕ показано  ") + thin, 30000);
  // The full section is not in the map, so it counts 5 and is called filled, while the thin one
  // with 1 block is called empty. The section's name is padded to 16 columns before its count.
  for (const QString& line :
       {EnduranceRun::Labelled(full.leftJustified(16, u' ') + QStringLiteral(" блоков  5"),
                               Shot("tour") + u'.' + full + QStringLiteral(".bmp (300×200, ")),
        EnduranceRun::Labelled(QStringLiteral("разделов пройдено"), QString::number(sections.size())),
        QStringLiteral("\n  ИТОГ:\n"), QStringLiteral("    показано     ") + full + QStringLiteral(" наполнен\n"),
        QStringLiteral("    НЕ показано  ") + thin + QStringLiteral(" пуст\n")}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }
  // One empty section is enough for a failing exit code, although the others were filled.
  EXPECT_EQ(EnduranceRun::ExitCode(), 1);
}

TEST_F(EnduranceLiveTest, TheSettingsCheckOpensTheAskedTabAndCountsItsBlocks) {
  BlockCountingSettings* settings = nullptr;
  AppShell shell(WithSettings({{QStringLiteral("dictation"), 7}}, &settings));
  Start(shell, {QStringLiteral("--settings"), QStringLiteral("--section"), QStringLiteral("dictation"), QStringLiteral("--tab"),
                QStringLiteral("appearance"), QStringLiteral("--shot"), Shot("settings")});
  const QString text = WaitFor(QStringLiteral("снимок"));
  // The pointer is filled only when the shell makes the window; without this stop the next line
  // would read through null.
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->tabs, QStringList{QStringLiteral("dictation/appearance")});
  for (const QString& line : {EnduranceRun::Labelled(QStringLiteral("Avalonia считает видимым"), QStringLiteral("True")),
                              EnduranceRun::Labelled(QStringLiteral("размер"), QStringLiteral("300×200")),
                              EnduranceRun::Labelled(QStringLiteral("открыт раздел"), QStringLiteral("dictation")),
                              EnduranceRun::Labelled(QStringLiteral("блоков в разделе"), QStringLiteral("7")),
                              EnduranceRun::Labelled(QStringLiteral("снимок"), Shot("settings") + QStringLiteral(".bmp (300×200, "))}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }
  EXPECT_EQ(EnduranceRun::ExitCode(), 0);
}

// With the program's own windows: a section asked without a tab is shown on its own, and a sign-in
// window the user closes before it is looked at is said to be gone.
TEST_F(EnduranceLiveTest, TheProgramsSettingsSectionAndAClosedSignInWindowAreTold) {
  struct Case {
    const char* name;
    QStringList arguments;
    QString said;
  };
  const Case cases[] = {
      {"a section without a tab", {QStringLiteral("--settings"), QStringLiteral("--section"), QStringLiteral("about")},
       EnduranceRun::Labelled(QStringLiteral("открыт раздел"), QStringLiteral("about"))},
      {"the sign-in window closed at once", {QStringLiteral("--login")},
       EnduranceRun::Labelled(QStringLiteral("окно входа"), QStringLiteral("не появилось"))},
  };
  for (const Case& c : cases) {
    // The cases share one report path. With the old file gone, whatever WaitFor finds was written
    // by this case.
    QFile::remove(Report());
    std::unique_ptr<AppShell> shell;
    // Features takes the shell pointer while it is still empty, and the next line fills it. The
    // pointer is declared first so that it outlives the features made with it.
    ShellFeatures features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    Start(*shell, c.arguments);
    // Closes the window after Start and before any events are pumped, so the check's later look
    // finds it gone. An unset SignIn and a null window are both passed over.
    if (LoginWindow* login = features.Looks.SignIn ? features.Looks.SignIn() : nullptr) login->Window().close();
    const QString text = WaitFor(c.said);
    // The line end is part of the match, so a longer value starting with the same text does not
    // count.
    EXPECT_TRUE(text.contains(c.said + u'\n')) << c.name << "\n" << text.toStdString();
    // The order matters: first what the run kept, then the shell, then the services, which are
    // reached through the features and so need them still filled. The features are emptied last.
    EnduranceRun::ReleaseKept();
    shell->Dispose();
    shell.reset();
    features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    // Objects left to deleteLater wait for an event loop, and this test never enters one with
    // exec. Sending the events by hand destroys them before the next case builds its windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(EnduranceLiveTest, TheLoginCheckTellsEachOutcomeAndAnUnknownOne) {
  // Made before the window, so that it also hears warnings from the loading of its QML. The test
  // expects none at its end.
  QmlWarnings warnings;
  // The expected messages are looked up in the same Russian strings the window uses, so rewording
  // one does not break the test.
  const Strings strings = Strings::For(QStringLiteral("ru"));
  auto login = std::make_unique<LoginWindow>(strings);
  login->Window().show();
  ShellFeatures features;
  // Lends the test's own window. The lambda holds a reference to `login`, which is declared before
  // the shell and therefore outlives it.
  features.Looks.SignIn = [&login] { return login.get(); };
  AppShell shell(std::move(features));
  Start(shell, {QStringLiteral("--login"), QStringLiteral("--shot"), Shot("login")});
  const QString text = WaitFor(QStringLiteral("снимок"));
  // The last pair is the unknown outcome: it must show the "unavailable" message, not stay blank
  // or keep the one before.
  for (const QString& line :
       {QStringLiteral("=== Вход в аккаунт ==="),
        EnduranceRun::Labelled(QStringLiteral("пока идём"), strings.get_Item(QStringLiteral("login.working"))),
        EnduranceRun::Labelled(QStringLiteral("пароль не тот"), strings.get_Item(QStringLiteral("login.error.credentials"))),
        EnduranceRun::Labelled(QStringLiteral("слишком часто"), strings.get_Item(QStringLiteral("login.error.rateLimited"))),
        EnduranceRun::Labelled(QStringLiteral("исход неизвестен"), strings.get_Item(QStringLiteral("login.error.unavailable")))}) {
    EXPECT_TRUE(text.contains(line + u'\n')) << line.toStdString() << "\n" << text.toStdString();
  }
  // The snapshot shows the window as laid out after the last outcome, whose text made it taller.
  const QSize size = login->Window().size();
  EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("снимок"), Shot("login") + QStringLiteral(".bmp (%1×%2, ")
                                                                                                  .arg(size.width())
                                                                                                  .arg(size.height()))))
      << text.toStdString();
  EXPECT_TRUE(warnings.Text().isEmpty()) << warnings.Text().toStdString();
}

}  // namespace
