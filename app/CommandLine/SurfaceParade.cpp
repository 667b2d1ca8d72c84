/*
 * Puts the overlay surfaces on screen one after another, then measures them together after a
 * delay. Run creates the object, ties its end to the application's and calls Start, which makes
 * the windows, shows them and arms a timer; the timer calls Measure, which writes one line per
 * shown surface and then calls `done`. Surfaces without a window or whose showing throws get their
 * line during Start and are left out of the measurement.
 */
#include "CommandLine/SurfaceParade.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "CommandLine/SurfaceSnapshot.h"
#include "Shell/Surfaces/SurfaceCatalog.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

QString ParadeColumns(const QString& surface, const QString& presentation) {
  // Two spaces, 28 for the surface, one space and 10 for the presentation make 41 characters.
  // leftJustified does not cut, so a longer name pushes the rest of its line to the right.
  return QStringLiteral("  ") + surface.leftJustified(28, u' ') + u' ' + presentation.leftJustified(10, u' ');
}

}  // namespace

SurfaceParade::SurfaceParade(std::optional<QString> shot, Writer write, std::function<void()> done)
    : shot_(std::move(shot)), write_(std::move(write)), done_(std::move(done)) {}

// Defined here and not in the header, where OverlayPresenter is only declared: destroying the
// unique pointers needs the complete type.
SurfaceParade::~SurfaceParade() = default;

SurfaceParade* SurfaceParade::Run(const Strings& strings, const std::optional<QString>& shot, Writer write,
                                  std::function<void()> done, SurfaceWindows::Factories factories) {
  auto* parade = new SurfaceParade(shot, std::move(write), std::move(done));
  // The parade has no parent, so this connection ends it. The QPointer turns null when someone has
  // deleted the parade earlier, and deleting null does nothing.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                   [alive = QPointer<SurfaceParade>(parade)] { delete alive.data(); });
  parade->Start(strings, std::move(factories));
  return parade;
}

std::function<int()> SurfaceParade::Frames(QWindow& window) {
  auto count = std::make_shared<int>(0);
  if (auto* quick = qobject_cast<QQuickWindow*>(&window)) {
    // The counter is shared by this slot and the returned function, so the count can still be read
    // after the window is gone. With the window as context the slot runs in the window's thread
    // even if a render thread emits frameSwapped, which is why a plain int will do.
    QObject::connect(quick, &QQuickWindow::frameSwapped, quick, [quick, count] {
      ++*count;
      // Asks for the next frame at once; a scene where nothing changes would otherwise stop
      // rendering and the count would stand still.
      quick->update();
    });
    quick->update();
  }
  return [count] { return *count; };
}

void SurfaceParade::Start(const Strings& strings, SurfaceWindows::Factories factories) {
  const SurfaceCatalog catalog = SurfaceCatalog::Ask(true, true, false);
  const SurfaceWindows windows(&strings, std::move(factories));
  write_(QString());
  write_(QStringLiteral("=== Поверхности, названные ядром ==="));
  write_(QStringLiteral("  всего: ") + QString::number(catalog.Surfaces.Surfaces.size()));
  if (const QStringList unknown = windows.Unknown(catalog); !unknown.isEmpty()) {
    write_(QStringLiteral("  ОКНА, КОТОРЫХ ЯДРО НЕ ЗНАЕТ: ") + unknown.join(QStringLiteral(", ")));
  }
  const QStringList missing = windows.Missing(catalog);
  write_(QStringLiteral("  окон ещё нет: ") + QString::number(missing.size()) + QStringLiteral(" — ") +
         missing.join(QStringLiteral(", ")));

  for (const QString& surface : catalog.Surfaces.Surfaces) {
    const QString presentation = catalog.HowToShow(surface);
    const QString columns = ParadeColumns(surface, presentation);
    OverlayWindow made = windows.Make(surface);
    if (!made) {
      write_(columns + QStringLiteral(" окна ещё нет"));
      continue;
    }
    // Taken before `made` is moved from in the next line; the pointer does not own the window.
    QWindow* window = made.Window;
    // std::function accepts only callables that can be copied. Through the shared pointer the
    // lambda can be copied while the window itself is moved out of it.
    auto handOver = std::make_shared<OverlayWindow>(std::move(made));
    auto presenter = std::make_unique<OverlayPresenter>([handOver](const QString&) { return std::move(*handOver); });
    try {
      presenter->Show(OverlaySurface::Named(surface), OverlayPresentation::Named(presentation));
    } catch (const std::exception& failure) {
      write_(columns + QStringLiteral(" не показана: ") + QString::fromUtf8(failure.what()));
      continue;
    }
    write_(columns + QStringLiteral(" показана, жду замера"));
    // Reached only when Show has not thrown, so counting starts after the showing. The presenter
    // is stored as well, or it would be destroyed at the end of this pass of the loop.
    shown_.push_back({surface, presentation, Frames(*window), window});
    presenters_.push_back(std::move(presenter));
  }
  write_(QStringLiteral("  замер через ") + QString::number(MeasureAfterSeconds) +
         QStringLiteral(" с назначен, поверхностей под замером ") + QString::number(shown_.size()));
  // With `this` as context the timer does not fire once the parade has been deleted. It is armed
  // even when nothing was shown, so `done` still gets its call.
  QTimer::singleShot(MeasureAfterSeconds * 1000, this, &SurfaceParade::Measure);
}

void SurfaceParade::Measure() {
  write_(QString());
  write_(QStringLiteral("=== Через ") + QString::number(MeasureAfterSeconds) + QStringLiteral(" с после показа ==="));
  // A shot of "run" and a surface "x" give "run.x.bmp"; without a shot the file is
  // "surface.x.bmp".
  const QString base = shot_.value_or(QStringLiteral("surface"));
  for (const Shown& entry : shown_) {
    const HWND handle = NativeMethods::WindowHandleOf(*entry.Window);
    const QString snapshot = handle == nullptr
                                 ? QStringLiteral("дескриптора нет")
                                 : SurfaceSnapshot::Take(handle, base + u'.' + entry.Surface + QStringLiteral(".bmp"));
    write_(ParadeColumns(entry.Surface, entry.Presentation) + QStringLiteral(" кадров ") +
           QStringLiteral("%1").arg(entry.Frames(), 4) + QStringLiteral("; ") + snapshot);
  }
  if (done_) done_();
}
