// The endurance run's verdicts on the program as it is wired, each shown failing when what it
// checks breaks: a floating overlay that loses its no-activate style on its shows, and a
// combination that another program holds.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtGui/QWindow>

#include <memory>

#include "CommandLine/EnduranceRun.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "test_files.h"

namespace endurance_checks_fail {

class EnduranceVerdicts : public DeskTest {
 protected:
  void TearDown() override {
    EnduranceRun::ReleaseKept();
    if (shell) shell->Dispose();
    shell.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }

  // The shell as the program wires it for these switches, with the report into this test's file.
  void Start(QStringList arguments) {
    arguments << QStringLiteral("--out") << Report();
    ASSERT_EQ(EnduranceRun::Configure(arguments), QString());
    shell = std::make_unique<AppShell>(Program::Features(arguments, shell));
    shell->Start();
  }
  QString Report() const { return folder.filePath(QStringLiteral("report.txt")); }
  QString Text() const { return QString::fromUtf8(ReadBytes(Report())); }
  QString WaitFor(const QString& line) const {
    QElapsedTimer waited;
    waited.start();
    while (!Text().contains(line) && waited.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    return Text();
  }

  QTemporaryDir folder;
  std::unique_ptr<AppShell> shell;
};

// The cycles count the watchdog's repairs from their own start: none is the good verdict, one is
// the toolkit's first show, and a style lost on every show is the fault the run exists to find.
TEST_F(EnduranceVerdicts, TheCyclesVerdictTellsHowOftenTheOverlayLostItsStyle) {
  enum class Drops { Never, Once, EveryShow };
  struct Case {
    Drops drops;
    const char* repairs;
    QString verdict;
  };
  const Case cases[] = {
      {Drops::Never, "0", QStringLiteral("стиль не терялся ни разу")},
      {Drops::Once, "1", QStringLiteral("стиль потерян один раз, на первом показе — там окно создаёт Avalonia; так и задумано")},
      {Drops::EveryShow, "3", QStringLiteral("стиль терялся не только на первом показе: обход через ShowWindow перестал работать")},
  };
  for (const Case& c : cases) {
    Start({QStringLiteral("--soak"), QStringLiteral("3")});
    // The overlay's window exists once it was shown; Windows then drops the style as the case says.
    shell->ToggleOverlay();
    shell->ToggleOverlay();
    QWindow* window = shell->Overlays().WindowOf(QStringLiteral("meetingSummaryConfirmation"));
    ASSERT_NE(window, nullptr);
    const HWND handle = NativeMethods::WindowHandleOf(*window);
    if (c.drops == Drops::Once) driver.DropNoActivate(handle);
    if (c.drops == Drops::EveryShow) {
      driver.DropNoActivate(handle);
      QObject::connect(window, &QWindow::visibleChanged, window, [this, handle](bool visible) {
        if (!visible) driver.DropNoActivate(handle);
      });
    }
    EnduranceRun::Run(*shell);
    const QString text = Text();
    EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("сторож вмешался раз"), QString::fromUtf8(c.repairs)) + u'\n'))
        << c.repairs << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  ") + c.verdict + u'\n')) << c.repairs << "\n" << text.toStdString();
    EXPECT_FALSE(shell->OverlayRunning());
    shell->Dispose();
    shell.reset();
  }
}

// Combinations held by another program before the start: the run's start line says the subtitles'
// does not stand, the keys check says so of the meeting's and does not count it.
TEST_F(EnduranceVerdicts, ACombinationAnotherProgramHoldsIsReportedAsNotStanding) {
  driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, 'S');
  driver.HoldComboAsOtherApp(MOD_CONTROL | MOD_ALT, 'M');
  Start({QStringLiteral("--settle"), QStringLiteral("250")});
  EnduranceRun::Run(*shell);
  EXPECT_TRUE(Text().contains(EnduranceRun::Labelled(QStringLiteral("сочетание субтитров"), QStringLiteral("не встало")) + u'\n'))
      << Text().toStdString();
  shell->Dispose();
  shell.reset();

  Start({QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--keys")});
  EnduranceRun::ShowLive(*shell);
  const QString text = WaitFor(QStringLiteral("сочетаний стоит"));
  EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("meeting"), QStringLiteral("НЕ ВСТАЛО — занято другой программой")) +
                            u'\n'))
      << text.toStdString();
  EXPECT_EQ(shell->Combos().Registered().count(QStringLiteral("meeting")), 0u);
  const qsizetype standing = text.count(QStringLiteral(" — встало\n"));
  EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("сочетаний стоит"), QString::number(standing)) + u'\n'))
      << text.toStdString();
}

}  // namespace endurance_checks_fail

namespace endurance_checks_fail {

// The hold keeps the program's summary confirmation on screen and snapshots it five ways; the
// stay-alive run then reports at once and every "--every" minutes; a hover settings file the
// program cannot read is set aside and said, and the settle time still reaches the file.
TEST_F(EnduranceVerdicts, TheHoldSnapshotsTheOverlayAndTheLongRunReportsAsItGoes) {
  const QString hover = AppFolders::Root() + QStringLiteral("/hover-settings.json");
  WriteBytes(hover, "{ not json");
  const QString shot = folder.filePath(QStringLiteral("hold.bmp"));
  Start({QStringLiteral("--hold"), QStringLiteral("1.2"), QStringLiteral("--hours"), QStringLiteral("0.0004"), QStringLiteral("--every"),
         QStringLiteral("0.004"), QStringLiteral("--settle"), QStringLiteral("250"), QStringLiteral("--shot"), shot});
  EnduranceRun::Run(*shell);
  const QString text = Text();
  const QRegularExpression picture(QStringLiteral(" \\(\\d+×\\d+, есть картинка, цветов \\d+\\+\\)\n"));
  for (const auto& [label, file] : {std::pair{"1. что нарисовало окно", ""}, std::pair{"2. после InvalidateVisual", ".invalidate.bmp"},
                                    std::pair{"3. после Show() Avalonia", ".avalonia.bmp"}}) {
    const QString path = shot + QString::fromUtf8(file);
    const QString line = EnduranceRun::Labelled(QString::fromUtf8(label), path);
    const qsizetype at = text.indexOf(line);
    ASSERT_GE(at, 0) << label << "\n" << text.toStdString();
    EXPECT_TRUE(picture.match(text, at + line.size(), QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
        << label << "\n" << text.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 54) << label;
  }
  EXPECT_TRUE(QFileInfo::exists(shot + QStringLiteral(".screen.bmp")));
  for (const QString& line :
       {QStringLiteral("\n  файл был испорчен и отставлен в ") + hover + QStringLiteral(".broken; взято умолчание ядра\n"),
        EnduranceRun::Labelled(QStringLiteral("перечитали из файла"), QStringLiteral("250")) + u'\n',
        QStringLiteral("=== Поверхность «meetingSummaryConfirmation» на экране 1 с ===\n"),
        EnduranceRun::Labelled(QStringLiteral("кто на экране в этой точке"), QStringLiteral("мы, в точке ")),
        QStringLiteral("=== Жизнь 0") + QLocale::system().decimalPoint() + QStringLiteral("0 ч ===\n"),
        EnduranceRun::Labelled(QStringLiteral("конец"), QStringLiteral("управляемая "))}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }
  EXPECT_TRUE(text.contains(EnduranceRun::Labelled(QStringLiteral("выбранный пресет"), QString())));
  // 1.44 s with a line every 0.24 s, the first at once.
  const QRegularExpression lived(QStringLiteral("\n  \\d\\d:\\d\\d {29} управляемая \\d+ КБ, приватная \\d+ КБ, дескрипторов \\d+, "
                                                "стиль чинён 0, значок ставлен заново 0\n"));
  qsizetype lines = 0;
  for (auto match = lived.globalMatch(text); match.hasNext(); match.next()) ++lines;
  EXPECT_GE(lines, 4) << text.toStdString();
  EXPECT_LE(lines, 8) << text.toStdString();
  EXPECT_FALSE(shell->OverlayRunning()) << "the hold takes the overlay down again";
  QFile::remove(hover);
  QFile::remove(hover + QStringLiteral(".broken"));
}

}  // namespace endurance_checks_fail

namespace endurance_checks_fail {

// A report line's value: what follows the label's column, or none when no line has the label.
std::optional<QString> ValueOf(const QString& text, const QString& label) {
  const QString start = EnduranceRun::Labelled(label, QString());
  for (const QString& line : text.split(u'\n')) {
    if (line.startsWith(start)) return line.mid(start.size());
  }
  return std::nullopt;
}

// "<path> (W×H, есть картинка, цветов N+)" of a snapshot that drew a picture into an existing file.
void ExpectPicture(const std::optional<QString>& value, const QString& path) {
  ASSERT_TRUE(value.has_value()) << path.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(path) +
                                 QStringLiteral(" \\(\\d+×\\d+, (есть картинка, )?цветов \\d+\\+\\)$"))
                  .match(*value)
                  .hasMatch())
      << value->toStdString();
  EXPECT_GT(QFileInfo(path).size(), 54) << path.toStdString();
}

// The ordinary cycle's overlay and a second presenter in the same process: what the shell, the
// presenter and the screen say of each, four seconds after each show.
TEST_F(EnduranceVerdicts, TheOrdinaryOverlayAndASecondPresenterTellWhatTheyShowed) {
  const QString shot = folder.filePath(QStringLiteral("ordinary"));
  Start({QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--fps"), QStringLiteral("--second"), QStringLiteral("--gc"),
         QStringLiteral("--shot"), shot});
  EnduranceRun::ShowLive(*shell);
  const QString end = QStringLiteral("  плашка остаётся на экране; закройте приложение, когда посмотрите\n");
  QString text = WaitFor(end);
  ASSERT_TRUE(text.contains(end)) << text.toStdString();
  const qsizetype second = text.indexOf(QStringLiteral("=== Вторая плашка, свой представитель, тот же процесс ==="));
  ASSERT_GT(second, 0) << text.toStdString();
  const QString first = text.left(second);
  const QString next = text.mid(second);
  for (const auto& [label, value] : {std::pair{"счётчик кадров", "включён"}, std::pair{"оболочка считает показанной", "True"},
                                     std::pair{"presenter считает показанной", "True"}, std::pair{"показов средствами Avalonia", "1"},
                                     std::pair{"сторож чинил стиль раз", "0"}}) {
    EXPECT_EQ(ValueOf(first, QString::fromUtf8(label)), QString::fromUtf8(value)) << label << "\n" << text.toStdString();
  }
  EXPECT_TRUE(ValueOf(first, QStringLiteral("окно стоит")).value_or(QString()).startsWith(QStringLiteral("520,160 размером ")))
      << text.toStdString();
  EXPECT_TRUE(ValueOf(first, QStringLiteral("кто на экране в этой точке")).value_or(QString()).startsWith(QStringLiteral("мы, в точке ")))
      << text.toStdString();
  EXPECT_GT(ValueOf(first, QStringLiteral("кадров отрисовано")).value_or(QString()).toInt(), 0) << text.toStdString();
  ExpectPicture(ValueOf(first, QStringLiteral("что нарисовало окно")), shot + QStringLiteral(".window.bmp"));
  ExpectPicture(ValueOf(first, QStringLiteral("что видно на экране")), shot);
  EXPECT_EQ(ValueOf(next, QStringLiteral("сборка мусора")), QStringLiteral("позвана сразу после показа"));
  EXPECT_EQ(ValueOf(next, QStringLiteral("показов средствами Avalonia")), QStringLiteral("1"));
  EXPECT_GT(ValueOf(next, QStringLiteral("кадров отрисовано")).value_or(QString()).toInt(), 0) << text.toStdString();
  ExpectPicture(ValueOf(next, QStringLiteral("что нарисовало окно")), shot + QStringLiteral(".second.bmp"));
  EXPECT_TRUE(next.contains(QStringLiteral("  ⏱ СОЗДАЁТСЯ второе окно"))) << "the second presenter made its own window";
}

// The short live checks of surfaces the program builds: the presenter matrix, the tray's own menu
// and the summary progress, each to its last line.
TEST_F(EnduranceVerdicts, TheShortSurfaceChecksMeasureWhatTheProgramShows) {
  {
    const QString shot = folder.filePath(QStringLiteral("m"));
    Start({QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--matrix"), QStringLiteral("--shot"), shot});
    EnduranceRun::ShowLive(*shell);
    const QString text = WaitFor(QStringLiteral("  свежий × вторая"));
    for (const char* label : {"AppShell × первая", "AppShell × вторая", "свежий × первая", "свежий × вторая"}) {
      const QRegularExpressionMatch row =
          QRegularExpression(QStringLiteral("^кадров (\\d+); (.+)$")).match(ValueOf(text, QString::fromUtf8(label)).value_or(QString()));
      ASSERT_TRUE(row.hasMatch()) << label << "\n" << text.toStdString();
      EXPECT_GT(row.captured(1).toInt(), 0) << label;
      const QString snapshot = row.captured(2);
      ExpectPicture(snapshot, snapshot.left(snapshot.indexOf(QStringLiteral(" ("))));
      EXPECT_TRUE(snapshot.startsWith(shot + u'.')) << snapshot.toStdString();
    }
    EnduranceRun::ReleaseKept();
    shell->Dispose();
    shell.reset();
  }
  {
    const QString shot = folder.filePath(QStringLiteral("menu"));
    Start({QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--menu"), QStringLiteral("--shot"), shot});
    EnduranceRun::ShowLive(*shell);
    const QString text = WaitFor(QStringLiteral("снимок с экрана"));
    EXPECT_EQ(ValueOf(text, QStringLiteral("Avalonia считает видимым")), QStringLiteral("True")) << text.toStdString();
    // The rows shown, each with its drawn height, are among the rows the menu's panel holds.
    const QStringList shown = ValueOf(text, QStringLiteral("состав")).value_or(QString()).split(QStringLiteral(" | "));
    EXPECT_GE(ValueOf(text, QStringLiteral("строк в меню")).value_or(QString()).toInt(), shown.size()) << text.toStdString();
    EXPECT_GT(shown.size(), 1) << text.toStdString();
    for (const QString& row : shown) {
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+@[1-9]\\d*$")).match(row).hasMatch()) << row.toStdString();
    }
    ExpectPicture(ValueOf(text, QStringLiteral("снимок")), shot + QStringLiteral(".bmp"));
    ExpectPicture(ValueOf(text, QStringLiteral("снимок с экрана")), shot + QStringLiteral(".screen.bmp"));
    shell->Dispose();
    shell.reset();
  }
  {
    const QString shot = folder.filePath(QStringLiteral("progress"));
    Start({QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--summary-progress"), QStringLiteral("--shot"), shot});
    EnduranceRun::ShowLive(*shell);
    const QString text = WaitFor(QStringLiteral("снимок"));
    // Every state the core can report is driven and said, in order, each with what the window says.
    qsizetype at = 0;
    for (const char* label : {"Avalonia считает видимым", "в очереди", "разбираем", "счёт зажат ядром", "шаг неизвестен", "готово",
                              "кнопки", "готово наполовину", "сбой", "кнопки", "отказ по содержанию", "кнопки"}) {
      const QString line = EnduranceRun::Labelled(QString::fromUtf8(label), QString());
      at = text.indexOf(line, at);
      ASSERT_GE(at, 0) << label << "\n" << text.toStdString();
      at += line.size();
      EXPECT_NE(text.mid(at, 1), QStringLiteral("\n")) << label << " is said with no text";
    }
    ExpectPicture(ValueOf(text, QStringLiteral("снимок")), shot + QStringLiteral(".bmp"));
  }
}

}  // namespace endurance_checks_fail

namespace endurance_checks_fail {

// A frame series of the window the check's action shows: the HUD of a dictation started by its
// action, and the subtitles panel; each frame a snapshot that holds a picture.
TEST_F(EnduranceVerdicts, AFrameSeriesSnapshotsTheWindowTheActionShowed) {
  driver.AddMicrophone(u"USB Mic");
  for (const char* check : {"--hud", "--subtitles"}) {
    const QString base = folder.filePath(QString::fromUtf8(check + 2));
    Start({QStringLiteral("--live"), QStringLiteral("0"), QString::fromUtf8(check), QStringLiteral("--clean"), QStringLiteral("--first"),
           QStringLiteral("1"), QStringLiteral("--gap"), QStringLiteral("0.2"), QStringLiteral("--frames"), QStringLiteral("2"),
           QStringLiteral("--shot"), base});
    EnduranceRun::ShowLive(*shell);
    const QString text = WaitFor(QStringLiteral("кадр 01"));
    for (const char* frame : {"00", "01"}) {
      ExpectPicture(ValueOf(text, QStringLiteral("кадр ") + QString::fromUtf8(frame)), base + u'.' + QString::fromUtf8(frame) + QStringLiteral(".bmp"));
    }
    EnduranceRun::ReleaseKept();
    shell->Dispose();
    shell.reset();
  }
}

}  // namespace endurance_checks_fail

namespace endurance_checks_fail {

// The bare-window steps that tell the toolkit's, the presenter's and the program's faults apart:
// the real surface through a fresh presenter, the real surface with the presenter's steps done by
// hand, and the plain window with every overlay property; each draws what it shows.
TEST_F(EnduranceVerdicts, TheBareStepsShowWhatEachWayOfShowingDraws) {
  struct Case {
    const char* steps;
    QStringList lines;
    const char* screenFile;
  };
  const Case cases[] = {
      {"9",
       {EnduranceRun::Labelled(QStringLiteral("счётчик кадров"), QStringLiteral("считаются")),
        EnduranceRun::Labelled(QStringLiteral("окно стоит"), QStringLiteral("520,160 размером ")),
        EnduranceRun::Labelled(QStringLiteral("сторож чинил стиль раз"), QStringLiteral("0\n")),
        EnduranceRun::Labelled(QStringLiteral("показов средствами Avalonia"), QStringLiteral("1\n")),
        QStringLiteral("  рисуется — виноват AppShell; пусто — виноват представитель\n")},
       ".bare.bmp"},
      {"12",
       {QStringLiteral("=== Настоящая поверхность из XAML, показанная напрямую ==="),
        EnduranceRun::Labelled(QStringLiteral("шаг 12"), QStringLiteral("Measure между показом и перестановкой")),
        EnduranceRun::Labelled(QStringLiteral("стиль после перестановки"), QStringLiteral("на месте\n")),
        EnduranceRun::Labelled(QStringLiteral("шаг 11"), QStringLiteral("стиль дописан второй раз, как это делает сторож")),
        QStringLiteral("  рисуется — виноват наш показ; пусто — виновата сама поверхность\n")},
       ".bare.bmp"},
      {"5",
       {EnduranceRun::Labelled(QStringLiteral("шаг 4"), QStringLiteral("window.Topmost = true (свойство Avalonia)")),
        EnduranceRun::Labelled(QStringLiteral("шаг 5"), QStringLiteral("SizeToContent = Height, высота не задана")),
        EnduranceRun::Labelled(QStringLiteral("кто на экране в этой точке"), QStringLiteral("мы, в точке ")),
        QStringLiteral("  зелёное с надписью — ломает наш код; белое и пусто — наш код ни при чём\n")},
       ".bare.bmp"},
  };
  for (const Case& c : cases) {
    const QString base = folder.filePath(QStringLiteral("bare") + QString::fromUtf8(c.steps));
    Start({QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--bare"), QStringLiteral("--steps"), QString::fromUtf8(c.steps),
           QStringLiteral("--shot"), base});
    EnduranceRun::ShowLive(*shell);
    const QString text = WaitFor(QStringLiteral("что видно на экране"));
    for (const QString& line : c.lines) EXPECT_TRUE(text.contains(line)) << c.steps << ": " << line.toStdString() << "\n" << text.toStdString();
    ExpectPicture(ValueOf(text, QStringLiteral("что видно на экране")), base + QString::fromUtf8(c.screenFile));
    EnduranceRun::ReleaseKept();
    shell->Dispose();
    shell.reset();
  }
}

}  // namespace endurance_checks_fail

namespace endurance_checks_fail {

// The history check lists what the history holds, filters it by kind, and visits the tabs of the
// first meeting: a record without sound has no sound tab, and with no summary offered (no local
// model) the summary tab stays on the lines.
TEST_F(EnduranceVerdicts, TheHistoryCheckCountsTheMeetingsAndVisitsTheirTabs) {
  const MeetingStore store;
  store.Begin(QStringLiteral("Планёрка"), QStringLiteral("Zoom"));
  store.Begin(QStringLiteral("Созвон"), QStringLiteral("Zoom"));
  const QString shot = folder.filePath(QStringLiteral("history"));
  Start({QStringLiteral("--live"), QStringLiteral("0"), QStringLiteral("--history"), QStringLiteral("--shot"), shot});
  EnduranceRun::ShowLive(*shell);
  const QString text = WaitFor(QStringLiteral("вкладка «raw»"));
  QDir(AppFolders::InRoot(QStringLiteral("recordings"))).removeRecursively();
  for (const auto& [label, value] : {std::pair{"Avalonia считает видимым", "True"}, std::pair{"из них встреч", "2"},
                                     std::pair{"из них надиктовок", "0"}, std::pair{"вкладка звука", "нет — записи без звука"},
                                     std::pair{"вкладка «summary»", "raw"}, std::pair{"вкладка «raw»", "raw"}}) {
    EXPECT_EQ(ValueOf(text, QString::fromUtf8(label)), QString::fromUtf8(value)) << label << "\n" << text.toStdString();
  }
  EXPECT_GE(ValueOf(text, QStringLiteral("записей в списке")).value_or(QString()).toInt(), 2) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("=== Встреча в истории ==="))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("вкладка «audio»"))) << text.toStdString();
  ExpectPicture(ValueOf(text, QStringLiteral("снимок")), shot + QStringLiteral(".bmp"));
  EXPECT_TRUE(QFileInfo::exists(shot + QStringLiteral(".summary.bmp")));
  EXPECT_TRUE(QFileInfo::exists(shot + QStringLiteral(".raw.bmp")));
}

}  // namespace endurance_checks_fail
