/*
 * Checks EnduranceRun first as plain functions, from switches, JSON and counts to values and
 * report lines, and then as real runs on the desk. Read only turns arguments into Switches, while
 * Configure stores them for the Run that follows, so the shell tests call Configure first and
 * afterwards read the report file. The language test goes one level up, to Program::Read, which
 * decides whether a run starts at all. The parade of surfaces needs no configuration: it takes its
 * window factories directly and hands its lines to a callback while the test pumps events.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <csignal>

#include <algorithm>
#include <memory>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/SurfaceParade.h"
#include "Entry/Program.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/AppShell.h"
#include "Shell/QuitSignals.h"
#include "Shell/Surfaces/SurfaceCatalog.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/desk_fixture.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

// Each word stays one argument, inner spaces included, which the " 2.5 " case relies on.
QStringList Args(std::initializer_list<const char*> words) {
  QStringList arguments;
  for (const char* word : words) arguments.append(QString::fromUtf8(word));
  return arguments;
}

TEST(EnduranceRunTest, ReadsTheSwitchesByTheirValueRules) {
  struct Case {
    const char* name;
    QStringList arguments;
    EnduranceRun::Switches expected;
  };
  // Each expected value starts from the defaults and changes only the named fields. The whole
  // struct is compared, so a switch that also disturbed another field would fail its case.
  EnduranceRun::Switches cycles;
  cycles.Soak = 100;
  cycles.Live = 5;
  // White space around a number is dropped, and a leading minus does not make "-3" a switch: the
  // negative count is read as it stands.
  EnduranceRun::Switches padded;
  padded.Hold = 2.5;
  padded.Soak = -3;
  // The word after --shot is used twice, as the shot's name and as a flag, because flags are
  // gathered without regard to the switch before them.
  EnduranceRun::Switches shotTakesSwitch;
  shotTakesSwitch.Shot = QStringLiteral("--fps");
  shotTakesSwitch.Flags = {QStringLiteral("--fps")};
  // With --lang given twice, "uk" stays and the later "en" has no effect.
  EnduranceRun::Switches firstOccurrence;
  firstOccurrence.Hours = 0.01;
  firstOccurrence.Every = 0.1;
  firstOccurrence.Lang = QStringLiteral("uk");
  // A value that does not parse leaves the default instead of failing. "1.5" is no whole number,
  // so --soak drops it just as --settle drops "soon".
  const Case cases[] = {
      {"nothing: the defaults", {}, {}},
      {"the live delay beside cycles", Args({"--soak", "100", "--live", "5"}), cycles},
      {"white space and signs", Args({"--hold", " 2.5 ", "--soak", "-3"}), padded},
      {"a word is no number and counts as absent", Args({"--settle", "soon", "--soak", "1.5"}), {}},
      {"a last switch has no value", Args({"--refine"}), {}},
      {"a switch after a value switch is its value and a flag too", Args({"--shot", "--fps"}), shotTakesSwitch},
      {"the first occurrence counts", Args({"--hours", "0.01", "--every", "0.1", "--lang", "uk", "--lang", "en"}),
       firstOccurrence},
  };
  for (const Case& c : cases) EXPECT_EQ(EnduranceRun::Read(c.arguments), c.expected) << c.name;
}

TEST(EnduranceRunTest, TheModeIsOnOnlyForWorkThatRuns) {
  struct Case {
    const char* name;
    QStringList arguments;
    bool on;
  };
  // Zero means different things here: no cycles is no work, so --soak 0 stays off, while --live 0
  // is a check without delay and turns the mode on. A flag such as --hud only picks the live check
  // and starts nothing by itself.
  const Case cases[] = {
      {"nothing", {}, false},
      {"a check's flag without --live", Args({"--hud"}), false},
      {"a settle time alone", Args({"--settle", "300"}), true},
      {"a settle time that does not parse", Args({"--settle", "x"}), false},
      {"zero cycles", Args({"--soak", "0"}), false},
      {"a fraction of an hour", Args({"--hours", "0.01"}), true},
      {"the parade", Args({"--surfaces"}), true},
      {"a live check after no delay", Args({"--live", "0"}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(EnduranceRun::Read(c.arguments).On(), c.on) << c.name;
}

TEST(EnduranceRunTest, ReportLinesAndTheTextsItReads) {
  // A line is two spaces, the label padded to 34 columns, one space and the value. "начало" has 6
  // letters, hence 28 spaces of padding.
  EXPECT_EQ(EnduranceRun::Labelled(QStringLiteral("начало"), QStringLiteral("x")),
            QStringLiteral("  начало") + QString(28, u' ') + QStringLiteral(" x"));
  // A label longer than the column is kept whole and pushes the value to the right.
  const QString longLabel(40, u'л');
  EXPECT_EQ(EnduranceRun::Labelled(longLabel, QStringLiteral("x")), QStringLiteral("  ") + longLabel + QStringLiteral(" x"));

  struct SettleCase {
    const char* json;
    std::optional<int> settle;
  };
  // Only a number in a top-level object counts. The same 300 as a text or inside an array gives no
  // value, as does text that is not JSON.
  const SettleCase settles[] = {
      {R"({"settleMilliseconds":300,"other":1})", 300}, {R"({"other":1})", std::nullopt},
      {"[300]", std::nullopt},                          {"not json", std::nullopt},
      {R"({"settleMilliseconds":"300"})", std::nullopt},
  };
  for (const SettleCase& c : settles) EXPECT_EQ(EnduranceRun::Settle(QString::fromUtf8(c.json)), c.settle) << c.json;

  struct FactsCase {
    const char* json;
    QStringList lines;
  };
  // Every item of the array gives a line, even a malformed one: a missing kind becomes "?", a
  // missing text stays empty, and the bare 7 gives "?: ". Anything but an array gives no lines.
  const FactsCase facts[] = {
      {R"([{"kind":"decision","text":"в понедельник"},{"text":"бюджет прежний"},{"kind":"task"},7])",
       {QStringLiteral("decision: в понедельник"), QStringLiteral("?: бюджет прежний"), QStringLiteral("task: "),
        QStringLiteral("?: ")}},
      {"[]", {}},
      {R"({"kind":"decision"})", {}},
      {"", {}},
  };
  for (const FactsCase& c : facts) {
    EXPECT_EQ(EnduranceRun::FactLines(QString::fromUtf8(c.json)), c.lines) << c.json;
    // The count must agree with the lines, malformed items included: the first case counts 4. An
    // object or an empty text counts 0.
    EXPECT_EQ(EnduranceRun::CountFacts(QString::fromUtf8(c.json)), QString::fromUtf8(c.json).startsWith(u'[') ? c.lines.size() : 0)
        << c.json;
  }

  // The verdict has three forms: no loss, exactly one, and more than one. A single loss is put
  // down to the first show, so only the second loss says that the style goes missing later too.
  EXPECT_EQ(EnduranceRun::CyclesVerdict(0), QStringLiteral("стиль не терялся ни разу"));
  EXPECT_TRUE(EnduranceRun::CyclesVerdict(1).startsWith(QStringLiteral("стиль потерян один раз, на первом показе")));
  EXPECT_TRUE(EnduranceRun::CyclesVerdict(2).startsWith(QStringLiteral("стиль терялся не только на первом показе")));
}

// The meetings whose summary confirmation window the overlay toggle shows.
struct EnduranceMeetings : ShellMeetings {
  // The strings and the callback are left unused, since the cycles only need a window that can be
  // shown and hidden.
  OverlayWindow SummaryConfirmationWindow(const Strings&, std::function<void()>) override {
    return OverlayWindow::Own(OverlayPresenter::DefaultWindow(QStringLiteral("meetingSummaryConfirmation")));
  }
};

class EnduranceShellTest : public DeskTest {
 protected:
  // The sink is set through a static call, so it is cleared here, or it would last into the next
  // test.
  void TearDown() override {
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }
  QTemporaryDir folder;
};

TEST_F(EnduranceShellTest, CyclesAndASettleTimeReportIntoTheOutFile) {
  const QString report = folder.filePath(QStringLiteral("report.txt"));
  // Must come before Run, which is given only the shell and takes its switches from here.
  ASSERT_EQ(EnduranceRun::Configure({QStringLiteral("--soak"), QStringLiteral("3"), QStringLiteral("--settle"),
                                     QStringLiteral("300"), QStringLiteral("--out"), report}),
            QString());
  ShellFeatures features;
  // Gives the shell's overlay toggle a window to show; the cycles count shows and hides of it.
  features.Meetings = std::make_shared<EnduranceMeetings>();
  AppShell shell(std::move(features));
  EnduranceRun::Run(shell);
  EXPECT_FALSE(shell.OverlayRunning()) << "every show was hidden again";

  const QString text = QString::fromUtf8(ReadBytes(report));
  // The settle time appears twice, once as written and once as read back from the file, so both
  // ways must give 300. The line end in the check below makes "0" mean exactly zero, not the start
  // of a longer number.
  for (const QString& line :
       {EnduranceRun::Labelled(QStringLiteral("записали выдержку"), QStringLiteral("300")),
        EnduranceRun::Labelled(QStringLiteral("перечитали из файла"), QStringLiteral("300")),
        QStringLiteral("=== Плашка: 3 показов и скрытий ==="),
        EnduranceRun::Labelled(QStringLiteral("сторож вмешался раз"), QStringLiteral("0")),
        QStringLiteral("  стиль не терялся ни разу"),
        EnduranceRun::Labelled(QStringLiteral("значок ставился заново раз"), QStringLiteral("0"))}) {
    EXPECT_TRUE(text.contains(line + u'\n')) << line.toStdString() << "\n" << text.toStdString();
  }
  // The memory and handle figures differ from run to run, so only the words around them are
  // checked.
  EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("память до / после"), QStringLiteral("управляемая "))));
  EXPECT_TRUE(text.contains(QStringLiteral(" КБ, дескрипторов "))) << text.toStdString();
  // The report is plain UTF-8 and starts with its text, without a byte order mark.
  EXPECT_FALSE(text.startsWith(QStringLiteral("\uFEFF")));
  // A missing folder is not created: Configure answers with a message before any cycle is run.
  EXPECT_NE(EnduranceRun::Configure({QStringLiteral("--soak"), QStringLiteral("1"), QStringLiteral("--out"),
                                     folder.filePath(QStringLiteral("no/such/report.txt"))}),
            QString());
}

TEST_F(EnduranceShellTest, TheLongRunsEndWhenTheProgramIsAskedToEnd) {
  ShellFeatures features;
  features.Meetings = std::make_shared<EnduranceMeetings>();
  AppShell shell(std::move(features));
  // As the program does: SIGTERM ends it the way the tray's quit does.
  QuitSignals quit([&shell] { shell.Dispose(); });
  // 0.02 hours are 72 seconds, well over the 10 seconds allowed below, so a run that ignored the
  // signal would fail on time.
  ASSERT_EQ(EnduranceRun::Configure({QStringLiteral("--hold"), QStringLiteral("60"), QStringLiteral("--hours"),
                                     QStringLiteral("0.02"), QStringLiteral("--out"), folder.filePath(QStringLiteral("report.txt"))}),
            QString());
  // The timer fires only if Run keeps processing events. QuitSignals has to exist by then, because
  // the default action of SIGTERM would end the whole test process.
  QTimer::singleShot(300, [] { raise(SIGTERM); });
  QElapsedTimer took;
  took.start();
  EnduranceRun::Run(shell);
  EXPECT_LT(took.elapsed(), 10000);
  // An early end must also be told in the report, so that a cut run does not read like a full one.
  EXPECT_TRUE(ReadBytes(folder.filePath(QStringLiteral("report.txt"))).contains("прервано"));
}

TEST(EnduranceRunTest, TheLanguageMustBeOneOfTheInterface) {
  // An empty language is refused too, not taken as absent. The refusal comes while the arguments
  // are read, before there is a shell, and its message lists the three accepted languages.
  for (const char* lang : {"../../../tmp/x", "xx", ""}) {
    const QStringList arguments{QStringLiteral("--surfaces"), QStringLiteral("--lang"), QString::fromUtf8(lang)};
    const Program::Launch launch = Program::Read(arguments);
    EXPECT_EQ(launch.LaunchMode, Program::Mode::Refused) << lang;
    EXPECT_TRUE(launch.Unknown.contains(QStringLiteral("is no interface language (uk, en, ru)"))) << launch.Unknown.toStdString();
  }
  EXPECT_EQ(Program::Read({QStringLiteral("--surfaces"), QStringLiteral("--lang"), QStringLiteral("uk")}).LaunchMode,
            Program::Mode::Endurance);
  // Without a run the language is not read.
  EXPECT_EQ(Program::Read({QStringLiteral("--lang"), QStringLiteral("xx")}).LaunchMode, Program::Mode::Tray);
}

class SurfaceParadeTest : public DeskTest {
 protected:
  QTemporaryDir folder;
};

TEST_F(SurfaceParadeTest, ShowsEverySurfaceWithAWindowAndMeasuresWhatItDrew) {
  QmlWarnings warnings;
  // The program's windows without the HUD's, and one the core does not know.
  SurfaceWindows::Factories factories = SurfaceWindows::ProgramFactories();
  // The core still names this surface, so the report has to list it among those without a window,
  // and its own line has to say so.
  factories.erase(QStringLiteral("dictationHUD"));
  // Any window would do here: the name is what the core does not know, and the report must call it
  // out as such.
  factories[QStringLiteral("zoomPanel")] = [](const Strings& strings) {
    return OverlayWindow::Of(std::make_unique<DictationHudWindow>(strings));
  };
  // Asked again by the test, so the total and each surface's way of being shown are compared with
  // the core's answer and not with fixed numbers.
  const SurfaceCatalog catalog = SurfaceCatalog::Ask(true, true, false);
  QStringList lines;
  bool done = false;
  const QString base = folder.filePath(QStringLiteral("shot"));
  // Run returns a plain pointer and the test takes it over. It has to live until `done` is set.
  // Declared after `lines` and `done`, it is destroyed before them, so its callbacks never refer
  // to dead variables.
  std::unique_ptr<SurfaceParade> parade(SurfaceParade::Run(
      Strings::For(QStringLiteral("ru")), base, [&lines](const QString& line) { lines.append(line); },
      [&done] { done = true; }, factories));
  QElapsedTimer waited;
  waited.start();
  // The parade moves on through the event loop, so events are pumped here. On a timeout the check
  // below prints the lines gathered so far.
  while (!done && waited.elapsed() < 30000) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  ASSERT_TRUE(done) << lines.join(u'\n').toStdString();
  const QString text = lines.join(u'\n');

  EXPECT_EQ(lines.value(1), QStringLiteral("=== Поверхности, названные ядром ==="));
  EXPECT_EQ(lines.value(2), QStringLiteral("  всего: ") + QString::number(catalog.Surfaces.Surfaces.size()));
  EXPECT_EQ(lines.value(3), QStringLiteral("  ОКНА, КОТОРЫХ ЯДРО НЕ ЗНАЕТ: zoomPanel"));
  EXPECT_TRUE(lines.value(4).startsWith(QStringLiteral("  окон ещё нет: "))) << lines.value(4).toStdString();
  EXPECT_TRUE(lines.value(4).contains(QStringLiteral("dictationHUD"))) << lines.value(4).toStdString();
  // The columns every surface's line starts with: two spaces, the name padded to 28, a space, and
  // the way it is shown padded to 10.
  const QString hud = QStringLiteral("  ") + QStringLiteral("dictationHUD").leftJustified(28, u' ') + u' ' +
                      catalog.HowToShow(QStringLiteral("dictationHUD")).leftJustified(10, u' ');
  EXPECT_TRUE(lines.contains(hud + QStringLiteral(" окна ещё нет"))) << text.toStdString();

  // Each surface has two lines with the same first columns: one when it is shown and a later one
  // with its measurement.
  for (const QString& surface : {QStringLiteral("subtitles"), QStringLiteral("meetingSummaryConfirmation")}) {
    const QString columns = QStringLiteral("  ") + surface.leftJustified(28, u' ') + u' ' +
                            catalog.HowToShow(surface).leftJustified(10, u' ');
    EXPECT_TRUE(lines.contains(columns + QStringLiteral(" показана, жду замера"))) << text.toStdString();
    const QString file = base + u'.' + surface + QStringLiteral(".bmp");
    // Searched by its beginning, because the frame count and the size that follow vary.
    const auto measured = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
      return line.startsWith(columns + QStringLiteral(" кадров "));
    });
    // Stops the test when no measurement came, since the checks below read through this iterator.
    ASSERT_NE(measured, lines.end()) << text.toStdString();
    EXPECT_TRUE(measured->contains(QStringLiteral("; ") + file + QStringLiteral(" ("))) << measured->toStdString();
    EXPECT_TRUE(measured->contains(QStringLiteral("есть картинка"))) << measured->toStdString();
    // The count is padded on the left, so this text with its spaces matches zero frames but not
    // 10. A window that was shown but never drew fails here.
    EXPECT_FALSE(measured->contains(QStringLiteral(" кадров    0;"))) << measured->toStdString();
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
  }
  EXPECT_TRUE(text.contains(QStringLiteral("=== Через 4 с после показа ===")));
  EXPECT_TRUE(warnings.Text().isEmpty()) << warnings.Text().toStdString();
}

}  // namespace
