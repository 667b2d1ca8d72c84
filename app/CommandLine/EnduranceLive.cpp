/*
 * Runs the one live check that the switches ask for, or shows the ordinary overlay when they ask
 * for none. `ShowLive` goes through a fixed list, starts the first check that is on and returns.
 * The checks written out here show a window, wait a few seconds on a timer and then print what the
 * shell, the presenter, the window and the screen each say, so they need a running event loop.
 * `LinePlaced`, `Base` and `Snapshot` are the shared helpers for printing a window's place, naming
 * picture files and taking a picture.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <malloc.h>

#include <memory>
#include <stdexcept>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/EnduranceSurfaceChecks.h"
#include "CommandLine/SurfaceParade.h"
#include "CommandLine/SurfaceSnapshot.h"
#include "Foundation/Strings.h"
#include "Foundation/WindowsHotkeyDefaults.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Speech/FailureTypeName.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

const QString kLiveSurface = QStringLiteral("meetingSummaryConfirmation");

// A frames-per-second overlay in the window's top left corner, from its swapped frames, once a
// second; it lives as long as the window's content.
void AddFrameRate(QQuickWindow& window) {
  QQuickItem* content = window.contentItem();
  // The label has to be made by the engine that already runs the window's content, found through
  // its first child. A window without content, or with content not made from markup, has none and
  // is refused.
  QQmlEngine* engine = content->childItems().isEmpty() ? nullptr : qmlEngine(content->childItems().first());
  if (engine == nullptr) throw std::runtime_error("у окна нет движка разметки");
  QQmlComponent component(engine);
  component.setData("import QtQuick\nText { x: 4; y: 4; z: 1000; color: \"#FFFF00\"; font.pixelSize: 12 }", QUrl());
  auto* label = qobject_cast<QQuickItem*>(component.create());
  if (label == nullptr) throw std::runtime_error(component.errorString().toStdString());
  // Owned by the content through `setParent`, drawn in it through `setParentItem`; the counter and
  // the timer below hang on the label and end with it.
  label->setParent(content);
  label->setParentItem(content);
  auto frames = std::make_shared<int>(0);
  // `frameSwapped` can be emitted on the render thread. With the label as context the call is
  // queued to the label's thread, where the timer also reads the count, so a plain int is enough.
  QObject::connect(&window, &QQuickWindow::frameSwapped, label, [frames] { ++*frames; });
  auto* second = new QTimer(label);
  // Shows the swaps since the last tick and starts again from zero: 60 swaps in the second read as
  // 60. The label stays blank until the first tick.
  QObject::connect(second, &QTimer::timeout, label, [label, frames] {
    label->setProperty("text", QString::number(*frames) + QStringLiteral(" к/с"));
    *frames = 0;
  });
  second->start(1000);
}

void ShowFrameRate(QQuickWindow& window) {
  // A missing counter is only reported; the overlay check itself goes on.
  try {
    AddFrameRate(window);
    EnduranceRun::Line(QStringLiteral("счётчик кадров"), QStringLiteral("включён"));
  } catch (const std::exception& failure) {
    EnduranceRun::Line(QStringLiteral("счётчик кадров"), QStringLiteral("не включился: ") + EnduranceRun::Failure(failure));
  }
}

// The ordinary cycle's overlay: the shell's toggle, then what the shell, the presenter, the toolkit
// and the screen say about it four seconds later.
void ShowOrdinaryOverlay(AppShell& shell) {
  const EnduranceRun::Switches& settings = EnduranceRun::Settings();
  EnduranceRun::Head(QStringLiteral("Плашка из обычного цикла"));
  try {
    shell.ToggleOverlay();
  } catch (const std::exception& failure) {
    EnduranceRun::Line(QStringLiteral("показать не вышло"), EnduranceRun::Failure(failure));
    return;
  }
  // Used when the shell has no confirmation window or the counter does not start; the report then
  // prints 0 frames.
  std::function<int()> frames = [] { return 0; };
  if (SummaryConfirmationWindow* window = shell.OverlayConfirmation()) {
    // Added before the frames are counted and the size is printed.
    if (settings.Flag(QStringLiteral("--fps"))) ShowFrameRate(window->Window());
    try {
      frames = SurfaceParade::Frames(window->Window());
    } catch (const std::exception& failure) {
      EnduranceRun::Line(QStringLiteral("счётчик кадров"), QStringLiteral("не завёлся: ") + FailureTypeName(failure));
    }
    EnduranceRun::Line(QStringLiteral("Avalonia считает видимым"), window->Window().isVisible());
    EnduranceRun::Line(QStringLiteral("размер по мнению Avalonia"), EnduranceRun::Size(window->Window()));
  }
  QPointer<AppShell> alive(&shell);
  // The switches are copied into the callback, and the shell is watched through a QPointer as well
  // as being the timer's context.
  QTimer::singleShot(4000, &shell, [alive, frames, settings] {
    if (!alive) return;
    AppShell& shell = *alive;
    const OverlaySurface surface = OverlaySurface::Named(kLiveSurface);
    OverlayPresenter& presenter = shell.Overlays();
    // The shell and the presenter are asked separately, so a disagreement between them shows up as
    // two different answers.
    EnduranceRun::Line(QStringLiteral("оболочка считает показанной"), shell.OverlayRunning());
    EnduranceRun::Line(QStringLiteral("presenter считает показанной"), presenter.IsShown(surface));
    EnduranceRun::Line(QStringLiteral("показов средствами Avalonia"), static_cast<long long>(presenter.WindowsPrepared()));
    EnduranceRun::Line(QStringLiteral("сторож чинил стиль раз"), static_cast<long long>(presenter.NoActivateRestored()));
    EnduranceRun::LinePlaced(presenter, surface);
    QWindow* window = presenter.WindowOf(kLiveSurface);
    const HWND handle = window != nullptr ? NativeMethods::WindowHandleOf(*window) : nullptr;
    if (handle != nullptr) {
      EnduranceRun::Line(QStringLiteral("кто на экране в этой точке"), SurfaceSnapshot::WhoIsOnTop(handle));
      // Pictures are taken only when `--shot` gave a path. The screen goes to that path itself and
      // the window's own drawing beside it: `a.bmp` for the screen, `a.bmp.window.bmp` for the
      // window.
      if (settings.Shot) {
        EnduranceRun::Line(QStringLiteral("кадров отрисовано"), static_cast<long long>(frames()));
        EnduranceRun::Line(QStringLiteral("что нарисовало окно"),
                           SurfaceSnapshot::Take(handle, *settings.Shot + QStringLiteral(".window.bmp")));
        EnduranceRun::Line(QStringLiteral("что видно на экране"), SurfaceSnapshot::TakeFromScreen(handle, *settings.Shot));
      }
    }
    if (settings.Flag(QStringLiteral("--second"))) {
      EnduranceRun::Head(QStringLiteral("Вторая плашка, свой представитель, тот же процесс"));
      // A second presenter with its own factory, which marks in the log the moment its window is
      // created. It shows the same surface name while the first overlay is still up.
      OverlayPresenter* second = EnduranceRun::KeptUntilQuit(std::make_unique<OverlayPresenter>([](const QString& made) {
        EnduranceRun::Mark(QStringLiteral("СОЗДАЁТСЯ второе окно"));
        return OverlayWindow::Of(std::make_unique<SummaryConfirmationWindow>(made));
      }));
      try {
        second->Show(surface, OverlayPresentation::Named(QStringLiteral("floating")));
      } catch (const std::exception& failure) {
        EnduranceRun::Line(QStringLiteral("показать не вышло"), EnduranceRun::Failure(failure));
        return;
      }
      if (settings.Flag(QStringLiteral("--gc"))) {
        // `malloc_trim` gives free heap memory back to the system. It is called right after the
        // show, so the frames and the picture four seconds later come from after it.
        malloc_trim(0);
        EnduranceRun::Line(QStringLiteral("сборка мусора"), QStringLiteral("позвана сразу после показа"));
      }
      QWindow* secondWindow = second->WindowOf(kLiveSurface);
      const std::function<int()> secondFrames = SurfaceParade::Frames(*secondWindow);
      // Tied to the second window, so nothing is printed if that window is gone by then. The raw
      // `second` pointer relies on `KeptUntilQuit`.
      QTimer::singleShot(4000, secondWindow, [second, secondWindow, secondFrames, settings] {
        EnduranceRun::Line(QStringLiteral("показов средствами Avalonia"), static_cast<long long>(second->WindowsPrepared()));
        EnduranceRun::Line(QStringLiteral("кадров отрисовано"), static_cast<long long>(secondFrames()));
        if (const HWND secondHandle = NativeMethods::WindowHandleOf(*secondWindow)) {
          EnduranceRun::Line(QStringLiteral("что нарисовало окно"),
                             SurfaceSnapshot::Take(secondHandle, EnduranceRun::Base(QStringLiteral("second")) +
                                                                     QStringLiteral(".second.bmp")));
        }
        EnduranceRun::Note(QStringLiteral("плашка остаётся на экране; закройте приложение, когда посмотрите"));
      });
      // Leaves here, because the closing note comes from the timer above; falling through would
      // print it twice, the first time four seconds early.
      return;
    }
    EnduranceRun::Note(QStringLiteral("плашка остаётся на экране; закройте приложение, когда посмотрите"));
  });
}

// Which default combinations stand, by the shell's registrations.
void ShowKeys(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Сочетания клавиш: какие встали"));
  const std::vector<WindowsHotkeyDefaults::Entry> defaults = WindowsHotkeyDefaults::All(false);
  // Counts only the entries that reach the last branch below. With 10 defaults, 1 refused and 2
  // without a shortcut, the closing lines say 10 and 7.
  long long standing = 0;
  for (const WindowsHotkeyDefaults::Entry& entry : defaults) {
    QString value;
    // A refusal is tested first, so a combination taken by another program is not reported as one
    // that is absent from the settings.
    if (shell.Combos().Refused().count(entry.Action) != 0) {
      value = QStringLiteral("НЕ ВСТАЛО — занято другой программой");
    } else if (const QString shortcut = shell.RegisteredShortcut(entry.Action); shortcut.isEmpty()) {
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

// The summary progress window driven through every state the core can report, with what it says.
void ShowSummaryProgress() {
  EnduranceRun::Head(QStringLiteral("Ход пересказа"));
  // Kept until quit, because the function returns at once and the states are played three seconds
  // later.
  auto* window = EnduranceRun::KeptUntilQuit(std::make_unique<SummaryProgressWindow>(Strings::For(EnduranceRun::Settings().Lang)));
  window->Window().show();
  QTimer::singleShot(3000, window, [window] {
    // Asks the window for its text straight after a state was set; the label names the state that
    // was just given.
    const auto said = [window](const char* label) { EnduranceRun::Line(QString::fromUtf8(label), window->Said()); };
    const auto offered = [window] {
      EnduranceRun::Line(QStringLiteral("кнопки"), window->Offered().join(QStringLiteral(", ")));
    };
    EnduranceRun::Line(QStringLiteral("Avalonia считает видимым"), window->Window().isVisible());
    window->Working(QStringLiteral("queued"), 0, 0, 0);
    said("в очереди");
    window->Working(QStringLiteral("extracting"), 3, 12, 0);
    said("разбираем");
    // The count is past the total on purpose, 99 of 12, to see what the window says for a number
    // out of range.
    window->Working(QStringLiteral("extracting"), 99, 12, 0);
    said("счёт зажат ядром");
    // A step name that the core does not use, to see the wording for an unknown step.
    window->Working(QStringLiteral("такого шага ядро не называло"), 1, 4, 0);
    said("шаг неизвестен");
    // Completed is tried with 0 and with 2, because the window is expected to word a full and a
    // partial result differently.
    window->Completed(0);
    said("готово");
    offered();
    window->Completed(2);
    said("готово наполовину");
    window->Failed(QStringLiteral("modelFailure"));
    said("сбой");
    offered();
    window->Failed(QStringLiteral("refusedContent"));
    said("отказ по содержанию");
    offered();
    // Taken last, so the picture shows the window in its refused-content state. Without `--shot`
    // it is named `summary-progress.bmp`.
    EnduranceRun::Line(QStringLiteral("снимок"),
                       EnduranceRun::Snapshot(&window->Window(),
                                              EnduranceRun::Base(QStringLiteral("summary-progress")) + QStringLiteral(".bmp")));
  });
}

}  // namespace

void EnduranceRun::LinePlaced(OverlayPresenter& presenter, const OverlaySurface& surface) {
  // No bounds means that the presenter has no place to tell for this surface; no line is printed
  // then.
  const std::optional<OverlayPresenter::Bounds> bounds = presenter.ActualBounds(surface);
  if (!bounds) return;
  Line(QStringLiteral("окно стоит"),
       QStringLiteral("%1,%2 размером %3×%4").arg(bounds->X).arg(bounds->Y).arg(bounds->Width).arg(bounds->Height));
}

// The `--shot` path wins over the word, so the callers' suffixes are added to whichever of the two
// it is.
QString EnduranceRun::Base(const QString& word) { return Settings().Shot.value_or(word); }

QString EnduranceRun::Snapshot(QWindow* window, const QString& path) {
  // A surface lays out what it was just told when it is next drawn, and its window then takes the
  // new height: drawn until the size stays, the snapshot shows the window the user sees.
  if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
    // A default QSize is -1×-1 and matches no real window, so at least one round is drawn.
    QSize drawn;
    // Say the window is 400×300 and grows to 400×340 once drawn: the first round records 300 and
    // draws, the second sees 340, records it and draws, the third finds no change and stops. Ten
    // rounds are the limit for a size that never settles.
    for (int round = 0; round < 10 && quick->size() != drawn; ++round) {
      drawn = quick->size();
      quick->grabWindow();
      // Delivers the resize that the drawing caused. Other waiting events and due timers run here
      // too, so a caller must expect its surroundings to change during the call.
      QCoreApplication::processEvents();
    }
  }
  // A null window skips the drawing above and ends as a line saying that there is no handle.
  const HWND handle = window != nullptr ? NativeMethods::WindowHandleOf(*window) : nullptr;
  return handle != nullptr ? SurfaceSnapshot::Take(handle, path) : QStringLiteral("дескриптора нет");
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
  // Checks that need only one call are looked up here by the same text as in the list above; the
  // rest have a branch of their own below. The lambdas hold references to the shell and are called
  // before this function returns.
  const QHash<QString, std::function<void()>> surfaceChecks = {
      {QStringLiteral("--matrix"), [&shell] { EnduranceSurfaceChecks::Matrix(shell); }},
      {QStringLiteral("--bare"), [] { EnduranceSurfaceChecks::Bare(); }},
      {QStringLiteral("--menu"), [&shell] { EnduranceSurfaceChecks::Menu(shell); }},
      {QStringLiteral("--hud"), [&shell] { EnduranceSurfaceChecks::Hud(shell); }},
      {QStringLiteral("--hover"), [&shell] { EnduranceSurfaceChecks::Hover(shell); }},
      {QStringLiteral("--history"), [&shell] { EnduranceSurfaceChecks::History(shell); }},
      {QStringLiteral("--subtitles"), [&shell] { EnduranceSurfaceChecks::Subtitles(shell); }},
      {QStringLiteral("--login"), [&shell] { EnduranceSurfaceChecks::Login(shell); }},
      {QStringLiteral("--settings-tour"), [&shell] { EnduranceSurfaceChecks::SettingsTour(shell); }},
      {QStringLiteral("--settings"), [&shell] { EnduranceSurfaceChecks::Settings(shell); }},
  };
  // Only the first check that is on runs: `--hud` together with `--keys` starts the first and
  // ignores the second, as it stands higher in the list.
  for (const auto& [check, on] : checks) {
    if (!on) continue;
    if (const auto found = surfaceChecks.find(check); found != surfaceChecks.end()) {
      found.value()();
    } else if (check == QStringLiteral("--keys")) {
      ShowKeys(shell);
    } else if (check == QStringLiteral("--secretary")) {
      RunSecretary(shell);
    } else if (check == QStringLiteral("--meeting")) {
      RunMeeting(shell);
    } else if (check == QStringLiteral("--refine")) {
      // The optional is known to hold a value, because the list turns this check on only when it
      // does; `--style` works the same way.
      Refine(shell, *settings.Refine);
    } else if (check == QStringLiteral("--style")) {
      RunStyled(shell, *settings.Style);
    } else if (check == QStringLiteral("--ask-model")) {
      AskModel(shell);
    } else if (check == QStringLiteral("--summarize")) {
      Summarize(shell);
    } else if (check == QStringLiteral("--summary-progress")) {
      ShowSummaryProgress();
    } else if (check == QStringLiteral("--prompt")) {
      Head(QStringLiteral("Голосовой промпт"));
      Line(QStringLiteral("голосовой промпт"), QStringLiteral("спрятан флагом — шаг пропущен"));
    } else {
      // Reached by a check that is in the list but has neither an entry in the table nor a branch
      // here, so a row added alone is reported instead of being passed over in silence.
      Note(QStringLiteral("проверки ") + check + QStringLiteral(" в программе ещё нет"));
    }
    return;
  }
  // Reached only when no switch in the list is on.
  ShowOrdinaryOverlay(shell);
}
