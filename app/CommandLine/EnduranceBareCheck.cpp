/*
 * Builds one test window up to the step number in the settings and reports what the screen shows
 * in its place three seconds later. `Bare` picks the route: a plain green window below step 6, the
 * program's presenter at step 9, and a real summary surface shown by hand for the rest. On the two
 * hand-made routes a higher number adds calls to those of the lower ones, so neighbouring runs can
 * be compared. The measuring runs from a timer, so `Bare` returns before the results are printed,
 * and what it creates is handed to `KeptUntilQuit` to outlast it.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>
#include <stdexcept>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/EnduranceSurfaceChecks.h"
#include "CommandLine/SurfaceParade.h"
#include "CommandLine/SurfaceSnapshot.h"
#include "Foundation/Strings.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Speech/FailureTypeName.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/Win32Constants.h"

namespace {

const QString kBareSurface = QStringLiteral("meetingSummaryConfirmation");

void AddBareStyles(HWND handle) {
  // The current bits are read and the two new ones OR-ed in, so the other extended styles stay and
  // a second call changes nothing.
  const LONG_PTR style = NativeMethods::GetWindowLongPtrW(handle, GWL_EXSTYLE);
  NativeMethods::SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_NOACTIVATE | static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));
}

// Three seconds later: what is on top at the window's centre and what the screen shows there.
void MeasureFromScreen(QWindow* window, const QString& note) {
  // The window is the timer's context object: if it is destroyed within the three seconds, the
  // callback is dropped and nothing is printed.
  QTimer::singleShot(3000, window, [window, note] {
    const QString base = EnduranceRun::Base(QStringLiteral("bare"));
    if (const HWND handle = NativeMethods::WindowHandleOf(*window)) {
      EnduranceRun::Line(QStringLiteral("кто на экране в этой точке"), SurfaceSnapshot::WhoIsOnTop(handle));
      EnduranceRun::Line(QStringLiteral("что видно на экране"),
                         SurfaceSnapshot::TakeFromScreen(handle, base + QStringLiteral(".bare.bmp")));
    } else {
      EnduranceRun::Line(QStringLiteral("кто на экране в этой точке"), QStringLiteral("дескриптора нет"));
    }
    EnduranceRun::Note(note);
  });
}

// Step 9: the program's presenter shows a real surface, without the shell around it.
void BareThroughPresenter() {
  // The timer below captures this plain pointer, so the presenter has to stay alive after the
  // function returns.
  OverlayPresenter* presenter = EnduranceRun::KeptUntilQuit(std::make_unique<OverlayPresenter>(
      [](const QString& surface) { return OverlayWindow::Of(std::make_unique<SummaryConfirmationWindow>(surface)); }));
  const OverlaySurface surface = OverlaySurface::Named(kBareSurface);
  presenter->Show(surface, OverlayPresentation::Named(QStringLiteral("floating")));
  EnduranceRun::Line(QStringLiteral("шаг 9"), QStringLiteral("показ через AvaloniaOverlayPresenter"));
  // A QPointer turns null if the window goes away before the report, which the timer checks before
  // it asks for a handle.
  QPointer<QWindow> window = presenter->WindowOf(kBareSurface);
  // Stands in when there is no window or the counter cannot start, so the report can call `frames`
  // without a test and prints 0.
  std::function<int()> frames = [] { return 0; };
  if (window == nullptr) {
    EnduranceRun::Line(QStringLiteral("счётчик кадров"), QStringLiteral("не считались"));
  } else {
    try {
      frames = SurfaceParade::Frames(*window);
      EnduranceRun::Line(QStringLiteral("счётчик кадров"), QStringLiteral("считаются"));
    } catch (const std::exception& failure) {
      EnduranceRun::Line(QStringLiteral("счётчик кадров"), QStringLiteral("счётчик не завёлся: ") + EnduranceRun::Failure(failure));
    }
  }
  // The application is the context here, not the window, because the window may be null and the
  // presenter's own counts are still worth printing then.
  QTimer::singleShot(3000, QCoreApplication::instance(), [presenter, surface, window, frames] {
    EnduranceRun::LinePlaced(*presenter, surface);
    EnduranceRun::Line(QStringLiteral("сторож чинил стиль раз"), static_cast<long long>(presenter->NoActivateRestored()));
    EnduranceRun::Line(QStringLiteral("показов средствами Avalonia"), static_cast<long long>(presenter->WindowsPrepared()));
    EnduranceRun::Line(QStringLiteral("кадров отрисовано"), static_cast<long long>(frames()));
    const HWND handle = window != nullptr ? NativeMethods::WindowHandleOf(*window) : nullptr;
    if (handle != nullptr) {
      const QString base = EnduranceRun::Base(QStringLiteral("bare"));
      EnduranceRun::Line(QStringLiteral("кто на экране в этой точке"), SurfaceSnapshot::WhoIsOnTop(handle));
      EnduranceRun::Line(QStringLiteral("что нарисовало окно"), SurfaceSnapshot::Take(handle, base + QStringLiteral(".window.bmp")));
      EnduranceRun::Line(QStringLiteral("что видно на экране"),
                         SurfaceSnapshot::TakeFromScreen(handle, base + QStringLiteral(".bare.bmp")));
    }
    EnduranceRun::Note(QStringLiteral("рисуется — виноват AppShell; пусто — виноват представитель"));
  });
}

// Lays the window's content out at its natural size, as a measure without limits does.
void MeasureUnlimited(QQuickWindow& window) {
  // `ensurePolished` runs a pending layout now instead of before the next frame. The direct
  // children go first, then the content item that holds them.
  for (QQuickItem* item : window.contentItem()->childItems()) item->ensurePolished();
  window.contentItem()->ensurePolished();
}

// Steps 6 to 8 and 10 up: a real surface shown by hand, the presenter's calls added one by one.
void BareSurface(int steps) {
  // Below step 8 the surface is built from the Russian strings and placed by hand; from step 8 on
  // it is built from its surface name, the way the presenter's factory at step 9 does it.
  auto* surface = steps < 8 ? new SummaryConfirmationWindow(Strings::For(QStringLiteral("ru")))
                            : new SummaryConfirmationWindow(kBareSurface);
  EnduranceRun::KeptUntilQuit(std::unique_ptr<SummaryConfirmationWindow>(surface));
  QQuickWindow& window = surface->Window();
  if (steps < 8) window.setPosition(600, 500);
  window.show();
  // From step 12 on this early layout is left out, because that step does it later, between
  // `ShowWindow` and `SetWindowPos`. Step 11 therefore lays out here only, and step 12 there only.
  if (steps >= 7 && steps <= 11) {
    MeasureUnlimited(window);
    EnduranceRun::Line(QStringLiteral("шаг 7"), QStringLiteral("surface.Measure(Size.Infinity) — как в ApplyBounds"));
  }
  if (steps >= 10) {
    if (const HWND handle = NativeMethods::WindowHandleOf(window)) {
      // The style goes on before `ShowWindow`, so the window already refuses activation when that
      // call and `SetWindowPos` reach it.
      AddBareStyles(handle);
      window.setFlag(Qt::WindowStaysOnTopHint, true);
      NativeMethods::ShowWindow(handle, SW_SHOWNOACTIVATE);
      if (steps >= 12) {
        MeasureUnlimited(window);
        EnduranceRun::Line(QStringLiteral("шаг 12"), QStringLiteral("Measure между показом и перестановкой"));
      }
      NativeMethods::SetWindowPos(handle, HWND_TOPMOST, 520, 160, 400, 315, SWP_NOACTIVATE);
      EnduranceRun::Line(QStringLiteral("шаг 10"), QStringLiteral("стиль + Topmost + ShowWindow + SetWindowPos, как у представителя"));
      if (steps >= 11) {
        // Read before the style is added again; after `AddBareStyles` the bit would be there in
        // any case and a loss could not be seen.
        const bool kept = (NativeMethods::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
        EnduranceRun::Line(QStringLiteral("стиль после перестановки"), kept ? QStringLiteral("на месте") : QStringLiteral("ПОТЕРЯН"));
        AddBareStyles(handle);
        EnduranceRun::Line(QStringLiteral("шаг 11"), QStringLiteral("стиль дописан второй раз, как это делает сторож"));
      }
    }
  }
  MeasureFromScreen(&window, QStringLiteral("рисуется — виноват наш показ; пусто — виновата сама поверхность"));
}

// Steps 0 to 5: a plain green window with one text, the overlay's properties added one by one.
void BareWindow(int steps) {
  auto* window = EnduranceRun::KeptUntilQuit(std::make_unique<QQuickWindow>());
  window->setColor(QColor(0, 128, 0));
  window->setGeometry(600, 500, 400, 300);
  // The window owns the engine, so the engine lives as long as the text that runs on it.
  auto* engine = new QQmlEngine(window);
  QQmlComponent component(engine);
  component.setData("import QtQuick\nText { anchors.centerIn: parent; text: \"проверка\"; font.pixelSize: 32; color: \"white\" }",
                    QUrl());
  auto* text = qobject_cast<QQuickItem*>(component.create());
  if (text == nullptr) throw std::runtime_error(component.errorString().toStdString());
  // Two different parents: `setParent` gives the window's content ownership of the text,
  // `setParentItem` puts it into the drawn scene. The `centerIn: parent` binding finds its target
  // only with the second.
  text->setParent(window->contentItem());
  text->setParentItem(window->contentItem());
  if (steps >= 1) {
    window->setFlags(window->flags() | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    // Equal minimum and maximum fix the size at 400×300.
    window->setMinimumSize(window->size());
    window->setMaximumSize(window->size());
    EnduranceRun::Line(QStringLiteral("шаг 1"), QStringLiteral("свойства плашки: без рамки, не в панели задач, без активации"));
  }
  if (steps >= 4) {
    window->setFlag(Qt::WindowStaysOnTopHint, true);
    EnduranceRun::Line(QStringLiteral("шаг 4"), QStringLiteral("window.Topmost = true (свойство Avalonia)"));
  }
  if (steps >= 5) {
    const int height = static_cast<int>(text->implicitHeight());
    // The minimum goes down first. With both limits at 300 and a text 40 high, the range goes from
    // 300–300 to 40–300 to 40–40; the other order would put the maximum below the minimum for a
    // moment.
    window->setMinimumHeight(height);
    window->setMaximumHeight(height);
    window->resize(window->width(), height);
    EnduranceRun::Line(QStringLiteral("шаг 5"), QStringLiteral("SizeToContent = Height, высота не задана"));
  }
  window->show();
  // Steps 2 and 3 work on the native handle and so follow `show`, while 4 and 5 set Qt properties
  // before it. A run with 5 steps therefore prints them in the order 1, 4, 5, 2, 3.
  if (const HWND handle = NativeMethods::WindowHandleOf(*window)) {
    if (steps >= 2) {
      AddBareStyles(handle);
      EnduranceRun::Line(QStringLiteral("шаг 2"), QStringLiteral("WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW"));
    }
    if (steps >= 3) {
      NativeMethods::SetWindowPos(handle, HWND_TOPMOST, 600, 500, 500, 375, SWP_NOACTIVATE);
      EnduranceRun::Line(QStringLiteral("шаг 3"), QStringLiteral("SetWindowPos: место, размер, поверх всех"));
    }
  }
  MeasureFromScreen(window, QStringLiteral("зелёное с надписью — ломает наш код; белое и пусто — наш код ни при чём"));
}

}  // namespace

void EnduranceSurfaceChecks::Bare() {
  const int steps = EnduranceRun::Settings().Steps;
  EnduranceRun::Head(steps < 6 ? QStringLiteral("Голое окно Avalonia, без нашего кода")
                               : QStringLiteral("Настоящая поверхность из XAML, показанная напрямую"));
  // Tested before the range below, which 9 would also match.
  if (steps == 9) {
    BareThroughPresenter();
  } else if (steps >= 6) {
    BareSurface(steps);
  } else {
    BareWindow(steps);
  }
}
