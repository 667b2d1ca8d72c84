/*
 * Runs the harness's measured stages one after another on the UI thread and returns when they are
 * over. The starting figures and the hover delay are printed first; then come the hold, the cycles
 * and the hours, each only when its switch is above 0. The stages block the thread, so their loops
 * pump events themselves, and a request to quit can dispose the shell inside one. That is why
 * disposal is asked about again before the later stages and the closing figures.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/SurfaceParade.h"
#include "CommandLine/SurfaceSnapshot.h"
#include "Foundation/Strings.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Shell/AppShell.h"
#include "Windows/MessagePump.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

const QString kEnduranceSurface = QStringLiteral("meetingSummaryConfirmation");

// One turn of a blocking loop: native messages, Qt's events, then the sleep that keeps the loop
// from spinning. The cycles pass 0, so no pause is added to their timing.
void EnduranceRound(int sleepMs) {
  MessagePump::PumpOnce();
  QCoreApplication::processEvents();
  if (sleepMs > 0) QThread::msleep(static_cast<unsigned long>(sleepMs));
}

}  // namespace

void EnduranceRun::Run(AppShell& shell) {
  const Switches& settings = Settings();
  // The parade takes the whole run: hold, cycles and hours are skipped even when their switches
  // are given.
  if (settings.Surfaces) {
    SurfaceParade::Run(Strings::For(settings.Lang), settings.Shot, &EnduranceRun::Note, {});
    return;
  }
  Line(QStringLiteral("начало"), Memory());
  const QString subtitles = shell.Shortcut(QStringLiteral("startStop"));
  Line(QStringLiteral("сочетание субтитров"), subtitles.isEmpty() ? QStringLiteral("не встало") : subtitles);
  HoverSettingsStore& hover = shell.HoverSettings();
  Line(QStringLiteral("файл настроек"), hover.Path());
  const std::optional<int> stored = Settle(hover.Load());
  Line(QStringLiteral("выдержка из настроек"), stored ? QString::number(*stored) : QStringLiteral("поля нет"));
  // The shell's start may have met the broken file before this store did.
  std::optional<QString> aside = hover.SetAsideBrokenFile();
  if (!aside) aside = HoverSetAside();
  if (aside) {
    Note(QStringLiteral("файл был испорчен и отставлен в ") + *aside + QStringLiteral("; взято умолчание ядра"));
  }
  // Tested for presence and not for value, so a given 0 is written too. The value is read back
  // through a new store on the same path, which shows what a fresh reader gets.
  if (settings.Settle) {
    shell.SaveSettle(*settings.Settle);
    Line(QStringLiteral("записали выдержку"), static_cast<long long>(*settings.Settle));
    const std::optional<int> reread = Settle(HoverSettingsStore(hover.Path()).Load());
    Line(QStringLiteral("перечитали из файла"), reread ? QString::number(*reread) : QStringLiteral("поля нет"));
  }
  if (settings.Hold > 0) Hold(shell);
  // The hold pumps events and may have met a request to quit, so the next stages start only on a
  // shell that still stands.
  if (settings.Soak > 0 && !shell.IsDisposed()) Cycles(shell);
  if (settings.Hours > 0 && !shell.IsDisposed()) Hours(shell);
  // Asked to end (SIGTERM) meanwhile, the run ends as the tray's quit ends the program.
  if (shell.IsDisposed()) {
    Note(QStringLiteral("прервано: программу попросили закончить"));
    return;
  }
  Line(QStringLiteral("конец"), Memory());
  Line(QStringLiteral("сторож чинил стиль раз"), static_cast<long long>(shell.Overlays().NoActivateRestored()));
  Line(QStringLiteral("значок ставился заново раз"), static_cast<long long>(shell.Tray().ReAdds()));
}

void EnduranceRun::Hold(AppShell& shell) {
  const Switches& settings = Settings();
  Head(QStringLiteral("Поверхность «") + kEnduranceSurface + QStringLiteral("» на экране ") +
       QLocale::system().toString(settings.Hold, 'f', 0) + QStringLiteral(" с"));
  shell.ToggleOverlay();
  QElapsedTimer held;
  held.start();
  // Moved by a fixed 1000 ms and not counted from the present moment, so late rounds do not add up
  // to a drift. A hold of 2.5 s ticks at about 1000 and 2000 ms and ends before 3000.
  qint64 nextTick = 1000;
  while (held.elapsed() < static_cast<qint64>(settings.Hold * 1000) && !shell.IsDisposed()) {
    EnduranceRound(30);
    if (held.elapsed() >= nextTick) {
      nextTick += 1000;
      if (SummaryConfirmationWindow* window = shell.OverlayConfirmation()) window->Tick();
    }
  }
  if (shell.IsDisposed()) return;
  if (SummaryConfirmationWindow* window = shell.OverlayConfirmation()) {
    QQuickWindow& drawn = window->Window();
    Line(QStringLiteral("выбранный пресет"), window->ChosenPreset());
    Line(QStringLiteral("выбранная подробность"), window->ChosenDetail());
    Line(QStringLiteral("размер по мнению Avalonia"), EnduranceRun::Size(drawn));
    const HWND handle = NativeMethods::WindowHandleOf(drawn);
    // The same window is taken as it stands, after a requested repaint and after another show, to
    // compare what each changes. Each `Settle(40)` sleeps 40 × 25 ms, about a second, while events
    // run and the window can redraw.
    if (settings.Shot && handle != nullptr) {
      const QString& path = *settings.Shot;
      Line(QStringLiteral("кто на экране в этой точке"), SurfaceSnapshot::WhoIsOnTop(handle));
      Line(QStringLiteral("1. что нарисовало окно"), SurfaceSnapshot::Take(handle, path));
      Line(QStringLiteral("1а. что видно на экране"), SurfaceSnapshot::TakeFromScreen(handle, path + QStringLiteral(".screen.bmp")));
      drawn.update();
      Settle(40);
      Line(QStringLiteral("2. после InvalidateVisual"), SurfaceSnapshot::Take(handle, path + QStringLiteral(".invalidate.bmp")));
      drawn.show();
      Settle(40);
      Line(QStringLiteral("3. после Show() Avalonia"), SurfaceSnapshot::Take(handle, path + QStringLiteral(".avalonia.bmp")));
    }
  }
  shell.ToggleOverlay();
}

void EnduranceRun::Cycles(AppShell& shell) {
  const int cycles = Settings().Soak;
  Head(QStringLiteral("Плашка: ") + QString::number(cycles) + QStringLiteral(" показов и скрытий"));
  const QString before = Memory();
  // The counter may already stand above 0, so the cycles report a difference: 3 before and 5 after
  // give 2.
  const int repairsBefore = shell.Overlays().NoActivateRestored();
  QElapsedTimer elapsed;
  elapsed.start();
  for (int cycle = 0; cycle < cycles; ++cycle) {
    // Two toggles bring the overlay back to its earlier state, so each cycle starts where the last
    // one did.
    shell.ToggleOverlay();
    shell.ToggleOverlay();
    EnduranceRound(0);
  }
  const double milliseconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
  const QString after = Memory();
  const int repairs = shell.Overlays().NoActivateRestored() - repairsBefore;
  const QLocale locale = QLocale::system();
  Line(QStringLiteral("заняло"), locale.toString(milliseconds / 1000, 'f', 1) + QStringLiteral(" с"));
  // 200 cycles in 5000 ms give 25.00 ms each, event turn included. A count below 2 divides by 1,
  // never by 0.
  Line(QStringLiteral("на один показ"), locale.toString(milliseconds / (cycles < 2 ? 1 : cycles), 'f', 2) + QStringLiteral(" мс"));
  Line(QStringLiteral("память до / после"), before + QStringLiteral(" / ") + after);
  Line(QStringLiteral("сторож вмешался раз"), static_cast<long long>(repairs));
  Note(CyclesVerdict(repairs));
}

void EnduranceRun::Hours(AppShell& shell) {
  const Switches& settings = Settings();
  Head(QStringLiteral("Жизнь ") + QLocale::system().toString(settings.Hours, 'f', 1) + QStringLiteral(" ч"));
  Note(QStringLiteral("значок стоит, клавиша работает — приложением можно пользоваться, прогон только меряет"));
  const QDateTime end = QDateTime::currentDateTime().addMSecs(static_cast<qint64>(settings.Hours * 3600 * 1000));
  // Due at once, so the first line comes right after the start. Later marks are counted from the
  // previous mark: with 15 minutes, a start at 10:00 gives 10:15 and 10:30, however late a round
  // notices them.
  QDateTime next = QDateTime::currentDateTime();
  while (QDateTime::currentDateTime() < end && !shell.IsDisposed()) {
    EnduranceRound(50);
    const QDateTime now = QDateTime::currentDateTime();
    if (now < next) continue;
    next = next.addMSecs(static_cast<qint64>(settings.Every * 60 * 1000));
    Line(now.toString(QStringLiteral("HH:mm")),
         Memory() + QStringLiteral(", стиль чинён ") + QString::number(shell.Overlays().NoActivateRestored()) +
             QStringLiteral(", значок ставлен заново ") + QString::number(shell.Tray().ReAdds()));
  }
}

