#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include <malloc.h>

#include <memory>
#include <typeinfo>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/SurfaceParade.h"
#include "CommandLine/SurfaceSnapshot.h"
#include "Foundation/Strings.h"
#include "Foundation/WindowsHotkeyDefaults.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Windows/MessagePump.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

const QString kEnduranceSurface = QStringLiteral("meetingSummaryConfirmation");

QString EnduranceSize(const QWindow& window) {
  return QString::number(window.width()) + QStringLiteral("×") + QString::number(window.height());
}

QString EnduranceFailure(const std::exception& failure) {
  return QString::fromLatin1(typeid(failure).name()) + QStringLiteral(": ") + QString::fromUtf8(failure.what());
}

void EnduranceRound(int sleepMs) {
  MessagePump::PumpOnce();
  QCoreApplication::processEvents();
  if (sleepMs > 0) QThread::msleep(static_cast<unsigned long>(sleepMs));
}

// What a live check leaves on screen stays until the program quits.
OverlayPresenter* KeptUntilQuit(std::unique_ptr<OverlayPresenter> presenter) {
  OverlayPresenter* kept = presenter.release();
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                   [kept] { delete kept; });
  return kept;
}

QString EnduranceBounds(OverlayPresenter& presenter, const OverlaySurface& surface) {
  const std::optional<OverlayPresenter::Bounds> bounds = presenter.ActualBounds(surface);
  if (!bounds) return {};
  return QStringLiteral("%1,%2 размером %3×%4").arg(bounds->X).arg(bounds->Y).arg(bounds->Width).arg(bounds->Height);
}

// The ordinary cycle's overlay: the shell's toggle, then what the shell, the presenter, the toolkit
// and the screen say about it four seconds later.
void ShowOrdinaryOverlay(AppShell& shell) {
  const EnduranceRun::Switches& settings = EnduranceRun::Settings();
  EnduranceRun::Head(QStringLiteral("Плашка из обычного цикла"));
  try {
    shell.ToggleOverlay();
  } catch (const std::exception& failure) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), EnduranceFailure(failure));
    return;
  }
  std::function<int()> frames = [] { return 0; };
  if (SummaryConfirmationWindow* window = shell.OverlayConfirmation()) {
    frames = SurfaceParade::Frames(window->Window());
    EnduranceRun::Line(QStringLiteral("Avalonia считает видимым"), window->Window().isVisible());
    EnduranceRun::Line(QStringLiteral("размер по мнению Avalonia"), EnduranceSize(window->Window()));
  }
  QPointer<AppShell> alive(&shell);
  QTimer::singleShot(4000, &shell, [alive, frames, settings] {
    AppShell& shell = *alive;
    const OverlaySurface surface = OverlaySurface::Named(kEnduranceSurface);
    OverlayPresenter& presenter = shell.Overlays();
    EnduranceRun::Line(QStringLiteral("оболочка считает показанной"), shell.OverlayRunning());
    EnduranceRun::Line(QStringLiteral("presenter считает показанной"), presenter.IsShown(surface));
    EnduranceRun::Line(QStringLiteral("показов средствами Avalonia"), static_cast<long long>(presenter.WindowsPrepared()));
    EnduranceRun::Line(QStringLiteral("сторож чинил стиль раз"), static_cast<long long>(presenter.NoActivateRestored()));
    EnduranceRun::Line(QStringLiteral("окно стоит"), EnduranceBounds(presenter, surface));
    QWindow* window = presenter.WindowOf(kEnduranceSurface);
    const HWND handle = window != nullptr ? NativeMethods::WindowHandleOf(*window) : nullptr;
    if (handle != nullptr) {
      EnduranceRun::Line(QStringLiteral("кто на экране в этой точке"), SurfaceSnapshot::WhoIsOnTop(handle));
      if (settings.Shot) {
        EnduranceRun::Line(QStringLiteral("кадров отрисовано"), static_cast<long long>(frames()));
        EnduranceRun::Line(QStringLiteral("что нарисовало окно"),
                           SurfaceSnapshot::Take(handle, *settings.Shot + QStringLiteral(".window.bmp")));
        EnduranceRun::Line(QStringLiteral("что видно на экране"), SurfaceSnapshot::TakeFromScreen(handle, *settings.Shot));
      }
    }
    if (settings.Flag(QStringLiteral("--second"))) {
      EnduranceRun::Head(QStringLiteral("Вторая плашка, свой представитель, тот же процесс"));
      OverlayPresenter* second = KeptUntilQuit(std::make_unique<OverlayPresenter>([](const QString& made) {
        EnduranceRun::Mark(QStringLiteral("СОЗДАЁТСЯ второе окно"));
        return OverlayWindow::Of(std::make_unique<SummaryConfirmationWindow>(made));
      }));
      try {
        second->Show(surface, OverlayPresentation::Named(QStringLiteral("floating")));
      } catch (const std::exception& failure) {
        EnduranceRun::Line(QStringLiteral("показать не вышло"), EnduranceFailure(failure));
        return;
      }
      if (settings.Flag(QStringLiteral("--gc"))) {
        malloc_trim(0);
        EnduranceRun::Line(QStringLiteral("сборка мусора"), QStringLiteral("позвана сразу после показа"));
      }
      QWindow* secondWindow = second->WindowOf(kEnduranceSurface);
      const std::function<int()> secondFrames = SurfaceParade::Frames(*secondWindow);
      QTimer::singleShot(4000, secondWindow, [second, secondWindow, secondFrames, settings] {
        EnduranceRun::Line(QStringLiteral("показов средствами Avalonia"), static_cast<long long>(second->WindowsPrepared()));
        EnduranceRun::Line(QStringLiteral("кадров отрисовано"), static_cast<long long>(secondFrames()));
        if (const HWND secondHandle = NativeMethods::WindowHandleOf(*secondWindow)) {
          EnduranceRun::Line(QStringLiteral("что нарисовало окно"),
                             SurfaceSnapshot::Take(secondHandle, settings.Shot.value_or(QStringLiteral("second")) +
                                                                     QStringLiteral(".second.bmp")));
        }
        EnduranceRun::Note(QStringLiteral("плашка остаётся на экране; закройте приложение, когда посмотрите"));
      });
      return;
    }
    EnduranceRun::Note(QStringLiteral("плашка остаётся на экране; закройте приложение, когда посмотрите"));
  });
}

// Which default combinations stand, by the shell's registrations.
void ShowKeys(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Сочетания клавиш: какие встали"));
  const std::vector<WindowsHotkeyDefaults::Entry> defaults = WindowsHotkeyDefaults::All(false);
  long long standing = 0;
  for (const WindowsHotkeyDefaults::Entry& entry : defaults) {
    QString value;
    if (shell.Combos().Refused().count(entry.Action) != 0) {
      value = QStringLiteral("НЕ ВСТАЛО — занято другой программой");
    } else if (const QString shortcut = shell.Shortcut(entry.Action); shortcut.isEmpty()) {
      value = QStringLiteral("сочетания в настройках нет");
    } else {
      value = shortcut + QStringLiteral(" — встало");
      ++standing;
    }
    EnduranceRun::Line(entry.Action, value);
  }
  EnduranceRun::Line(QStringLiteral("действий у ядра"), static_cast<long long>(defaults.size()));
  EnduranceRun::Line(QStringLiteral("сочетаний стоит"), standing);
}

}  // namespace

void EnduranceRun::Run(AppShell& shell) {
  const Switches& settings = Settings();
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
  if (const std::optional<QString>& aside = hover.SetAsideBrokenFile()) {
    Note(QStringLiteral("файл был испорчен и отставлен в ") + *aside + QStringLiteral("; взято умолчание ядра"));
  }
  if (settings.Settle) {
    shell.SaveSettle(*settings.Settle);
    Line(QStringLiteral("записали выдержку"), static_cast<long long>(*settings.Settle));
    const std::optional<int> reread = Settle(HoverSettingsStore(hover.Path()).Load());
    Line(QStringLiteral("перечитали из файла"), reread ? QString::number(*reread) : QStringLiteral("поля нет"));
  }
  if (settings.Hold > 0) Hold(shell);
  if (settings.Soak > 0) Cycles(shell);
  if (settings.Hours > 0) Hours(shell);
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
  qint64 nextTick = 1000;
  while (held.elapsed() < static_cast<qint64>(settings.Hold * 1000)) {
    EnduranceRound(30);
    if (held.elapsed() >= nextTick) {
      nextTick += 1000;
      if (SummaryConfirmationWindow* window = shell.OverlayConfirmation()) window->Tick();
    }
  }
  if (SummaryConfirmationWindow* window = shell.OverlayConfirmation()) {
    QQuickWindow& drawn = window->Window();
    Line(QStringLiteral("выбранный пресет"), window->ChosenPreset());
    Line(QStringLiteral("выбранная подробность"), window->ChosenDetail());
    Line(QStringLiteral("размер по мнению Avalonia"), EnduranceSize(drawn));
    const HWND handle = NativeMethods::WindowHandleOf(drawn);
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
  const int repairsBefore = shell.Overlays().NoActivateRestored();
  QElapsedTimer elapsed;
  elapsed.start();
  for (int cycle = 0; cycle < cycles; ++cycle) {
    shell.ToggleOverlay();
    shell.ToggleOverlay();
    EnduranceRound(0);
  }
  const double milliseconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
  const QString after = Memory();
  const int repairs = shell.Overlays().NoActivateRestored() - repairsBefore;
  const QLocale locale = QLocale::system();
  Line(QStringLiteral("заняло"), locale.toString(milliseconds / 1000, 'f', 1) + QStringLiteral(" с"));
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
  QDateTime next = QDateTime::currentDateTime();
  while (QDateTime::currentDateTime() < end) {
    EnduranceRound(50);
    const QDateTime now = QDateTime::currentDateTime();
    if (now < next) continue;
    next = next.addMSecs(static_cast<qint64>(settings.Every * 60 * 1000));
    Line(now.toString(QStringLiteral("HH:mm")),
         Memory() + QStringLiteral(", стиль чинён ") + QString::number(shell.Overlays().NoActivateRestored()) +
             QStringLiteral(", значок ставлен заново ") + QString::number(shell.Tray().ReAdds()));
  }
}

void EnduranceRun::ShowLive(AppShell& shell) {
  const Switches& settings = Settings();
  // The checks in the order that picks one when several are asked for.
  const std::pair<QString, bool> checks[] = {
      {QStringLiteral("--matrix"), settings.Flag(QStringLiteral("--matrix"))},
      {QStringLiteral("--bare"), settings.Flag(QStringLiteral("--bare"))},
      {QStringLiteral("--menu"), settings.Flag(QStringLiteral("--menu"))},
      {QStringLiteral("--hud"), settings.Flag(QStringLiteral("--hud"))},
      {QStringLiteral("--hover"), settings.Flag(QStringLiteral("--hover"))},
      {QStringLiteral("--history"), settings.Flag(QStringLiteral("--history"))},
      {QStringLiteral("--prompt"), settings.Flag(QStringLiteral("--prompt"))},
      {QStringLiteral("--subtitles"), settings.Flag(QStringLiteral("--subtitles"))},
      {QStringLiteral("--secretary"), settings.Flag(QStringLiteral("--secretary"))},
      {QStringLiteral("--meeting"), settings.Flag(QStringLiteral("--meeting"))},
      {QStringLiteral("--login"), settings.Flag(QStringLiteral("--login"))},
      {QStringLiteral("--summary-progress"), settings.Flag(QStringLiteral("--summary-progress"))},
      {QStringLiteral("--refine"), settings.Refine.has_value()},
      {QStringLiteral("--style"), settings.Style.has_value()},
      {QStringLiteral("--ask-model"), settings.Flag(QStringLiteral("--ask-model"))},
      {QStringLiteral("--summarize"), settings.Flag(QStringLiteral("--summarize"))},
      {QStringLiteral("--keys"), settings.Flag(QStringLiteral("--keys"))},
      {QStringLiteral("--settings-tour"), settings.Flag(QStringLiteral("--settings-tour"))},
      {QStringLiteral("--settings"), settings.Flag(QStringLiteral("--settings"))},
  };
  for (const auto& [check, on] : checks) {
    if (!on) continue;
    if (check == QStringLiteral("--keys")) {
      ShowKeys(shell);
    } else {
      Note(QStringLiteral("проверки ") + check + QStringLiteral(" в программе ещё нет"));
    }
    return;
  }
  ShowOrdinaryOverlay(shell);
}
