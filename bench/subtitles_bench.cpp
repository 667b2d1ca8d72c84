#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickWindow>

#include "Subtitles/SubtitlesRun.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "offscreen_application.h"

// From a new word in the session's live text to the subtitles window drawing the line with its
// translation: the run's phrase step, the core's subtitle model, the transcript's bookkeeping, the
// translation's round trip through the pool and back, the window's rows and a frame drawn at
// once (grabbing it costs a little more than the screen's own frame). The
// translator answers at once, so the figure is what subtitles cost beyond recognition and
// translation. `range(0)` finished phrases come first, so the core sees a full tail.
static void BM_SubtitleWordToLineShown(benchmark::State& state) {
  EnsureOffscreenApplication();

  const Strings strings = Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER));
  SubtitlesWindow window(strings);
  window.ShowLook(18, 15, 1, QStringLiteral("both"), QStringLiteral("ru"), nullptr, nullptr);
  window.Window().show();
  QString live;
  SubtitlesRun run(
      [&window](const QString& model) { window.Show(model); }, {[] { return QString(); }, [&live] { return live; }, nullptr},
      QStringLiteral("ru"), false,
      [](const QString& text, const QString&, QString&) { return text.toUpper(); },
      [](std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); },
      [](const QString&) { return QStringLiteral("en"); });
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    run.ShowPhrase(QStringLiteral("an earlier phrase %1").arg(i), QStringLiteral("подтверждённое"));
    run.FinishPhrase();
  }
  while (!run.IsIdle()) QCoreApplication::processEvents(QEventLoop::AllEvents);

  int word = 0;
  for (auto _ : state) {
    if (++word % 20 == 0) live.clear();  // a phrase withdrawn now and then keeps lines short
    live += QStringLiteral(" word%1").arg(word);
    run.Pump();
    while (!run.IsIdle()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents();  // the posted scroll to the end
    benchmark::DoNotOptimize(window.Window().grabWindow());  // a drawn frame, rendered at once
  }
  if (window.LineCount() == 0) state.SkipWithError("no line was shown");
}
BENCHMARK(BM_SubtitleWordToLineShown)->Arg(0)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);
