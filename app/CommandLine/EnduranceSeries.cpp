/*
 * Takes repeated snapshots of windows and compares two presenters on two surfaces, all on one-shot
 * timers, so the callers return at once. A series is a chain: each frame asks its getters for the
 * windows, writes their lines and arms the timer of the next. The comparison shows its surfaces
 * first, notes a counter and a window for each, and reports them together later. Shared pointers
 * held by the timers keep the state alive in between.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QWindow>

#include <algorithm>
#include <memory>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/EnduranceSurfaceChecks.h"
#include "CommandLine/SurfaceParade.h"
#include "CommandLine/SurfaceSnapshot.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Shell/AppShell.h"
#include "Windows/OverlayPresenter.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

// The state of one running series, owned by whichever timer is pending; it goes away when the last
// timer has run.
struct FrameSeries {
  QString Base;
  std::vector<std::pair<QString, EnduranceRun::WindowGetter>> Pairs;
  int Frame = 0;
};

void SeriesFrameAfter(std::shared_ptr<FrameSeries> series, double seconds);

void SeriesFrame(const std::shared_ptr<FrameSeries>& series) {
  // Checked on entry, so the last frame still arms one more timer, which stops here. With 12
  // frames the numbers run from 00 to 11; with 0 no frame is taken.
  if (series->Frame >= EnduranceRun::Settings().Frames) return;
  const QString number = QString::number(series->Frame).rightJustified(2, u'0');
  // Getters are called anew for each frame, so a window opened or replaced midway is found. The
  // suffix goes into both the label and the file name, so pairs of one series need different
  // suffixes.
  for (const auto& [suffix, window] : series->Pairs) {
    QWindow* shown = window();
    const HWND handle = shown != nullptr ? NativeMethods::WindowHandleOf(*shown) : nullptr;
    EnduranceRun::Line(QStringLiteral("кадр ") + number + suffix,
                       handle != nullptr ? SurfaceSnapshot::Take(handle, series->Base + suffix + u'.' + number +
                                                                             QStringLiteral(".bmp"))
                                         : QStringLiteral("окна нет"));
  }
  ++series->Frame;
  SeriesFrameAfter(series, EnduranceRun::Settings().Gap);
}

void SeriesFrameAfter(std::shared_ptr<FrameSeries> series, double seconds) {
  // 1.5 seconds become 1500 ms; a negative delay becomes 0.
  const int milliseconds = static_cast<int>(std::max(0.0, seconds * 1000));
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), [series] { SeriesFrame(series); });
}

const QString kMatrixFirst = QStringLiteral("meetingSummaryConfirmation");
const QString kMatrixSecond = QStringLiteral("hoverPanel");

}  // namespace

void EnduranceRun::Series(const QString& name, double firstSeconds, std::vector<std::pair<QString, WindowGetter>> pairs) {
  auto series = std::make_shared<FrameSeries>(FrameSeries{Base(name), std::move(pairs), 0});
  SeriesFrameAfter(std::move(series), Settings().First.value_or(firstSeconds));
}

// A null window still gets its row, with a counter that stays at 0, so the report keeps its shape.
void EnduranceRun::Watch(std::vector<Watched>& list, const QString& label, QWindow* window) {
  list.push_back({label, window != nullptr ? SurfaceParade::Frames(*window) : std::function<int()>([] { return 0; }),
                  window});
}

void EnduranceSurfaceChecks::Matrix(AppShell& shell) {
  EnduranceRun::Head(QStringLiteral("Четыре сочетания: два представителя × две поверхности"));
  const OverlayPresentation floating = OverlayPresentation::Named(QStringLiteral("floating"));
  auto rows = std::make_shared<std::vector<EnduranceRun::Watched>>();
  const auto confirmation = [&shell]() -> QWindow* {
    SummaryConfirmationWindow* window = shell.OverlayConfirmation();
    return window != nullptr ? &window->Window() : nullptr;
  };
  shell.Overlays().Show(OverlaySurface::Named(kMatrixFirst), floating);
  EnduranceRun::Watch(*rows, QStringLiteral("AppShell × первая"), confirmation());
  shell.Overlays().Show(OverlaySurface::Named(kMatrixSecond), floating);
  EnduranceRun::Watch(*rows, QStringLiteral("AppShell × вторая"), confirmation());

  // Filled by the factory below when the presenter builds a window. Both are weak, so a window
  // destroyed before the report reads as null.
  auto made = std::make_shared<std::pair<QPointer<QWindow>, QPointer<QWindow>>>();
  // Kept until quit because the report comes four seconds after this function has returned and
  // still needs the presenter's windows.
  OverlayPresenter* fresh = EnduranceRun::KeptUntilQuit(std::make_unique<OverlayPresenter>([made](const QString& surface) {
    OverlayWindow window = OverlayWindow::Of(std::make_unique<SummaryConfirmationWindow>(surface));
    (surface == kMatrixFirst ? made->first : made->second) = window.Window;
    return window;
  }));
  fresh->Show(OverlaySurface::Named(kMatrixFirst), floating);
  fresh->Show(OverlaySurface::Named(kMatrixSecond), floating);
  EnduranceRun::Watch(*rows, QStringLiteral("свежий × первая"), made->first);
  EnduranceRun::Watch(*rows, QStringLiteral("свежий × вторая"), made->second);

  QTimer::singleShot(4000, QCoreApplication::instance(), [rows] {
    const QString base = EnduranceRun::Base(QStringLiteral("m"));
    for (const EnduranceRun::Watched& row : *rows) {
      // The hash puts digits into the file name in place of the label's Cyrillic letters, spaces
      // and ×.
      const QString file = base + u'.' + QString::number(qHash(row.Label)) + QStringLiteral(".bmp");
      EnduranceRun::Line(row.Label, QStringLiteral("кадров ") + QString::number(row.Frames()) + QStringLiteral("; ") +
                                        EnduranceRun::Snapshot(row.Window, file));
    }
  });
}
