/*
 * Measures how long the history window takes to open over well-filled stores. A temporary folder
 * is filled once through both stores, ahead of the timed loop; each iteration then builds a window
 * over them, shows it and turns the event loop until a frame is swapped. Taking the window down is
 * not timed.
 */
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "offscreen_application.h"

#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryWindow.h"
#include "Windows/Win32/Desk/Desktop.h"

namespace {

// 200 dictations and 50 meetings of twenty lines each, as the stores keep them.
void FillHistory(const TranscriptStore& transcripts, const MeetingStore& meetings) {
  for (int i = 0; i < 200; ++i) {
    transcripts.Add(QString::number(1700000000 + i * 60), QStringLiteral("history.source.dictation"),
                    QStringLiteral("Dictation number %1 about the quarterly budget and its owners").arg(i), std::nullopt,
                    std::nullopt, std::nullopt);
  }
  for (int m = 0; m < 50; ++m) {
    const QString id = meetings.Begin(QStringLiteral("Weekly sync %1").arg(m), QStringLiteral("Zoom"));
    for (int l = 0; l < 20; ++l) {
      meetings.AddLine(id, l % 2 == 0 ? QStringLiteral("me") : QStringLiteral("participants"),
                       QStringLiteral("Line %1 of the meeting, with a few words more").arg(l), l * 3.0 + 2.5,
                       QStringLiteral("en"), {}, {}, l * 3.0);
    }
    meetings.End(id, QStringLiteral("completed"));
  }
}

}  // namespace

// From asking for the history window, over 200 dictations and 50 meetings, to its first drawn
// frame: both stores read, the merged list with its rows, the newest entry shown.
static void BM_HistoryWindowOpenToFirstFrame(benchmark::State& state) {
  QTemporaryDir data;
  // Set before the application is created, so that a per-user data folder looked up from then on
  // lies in the temporary one.
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  EnsureOffscreenApplication();
  desk::Desktop::Reset();
  const Strings strings = Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER));
  const TranscriptStore transcripts(data.path() + QStringLiteral("/transcripts.json"));
  const MeetingStore meetings(data.path() + QStringLiteral("/recordings"));
  QDir().mkpath(data.path() + QStringLiteral("/recordings"));
  FillHistory(transcripts, meetings);
  for (auto _ : state) {
    auto window = std::make_unique<HistoryWindow>(strings, transcripts, std::nullopt, meetings);
    bool drawn = false;
    // Connected before Show so that the first frame is not missed. The handler writes to a local
    // declared after the window; the reset below ends the window, and this connection, while that
    // local still exists.
    QObject::connect(&window->Window(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    window->Show();
    while (!drawn) QCoreApplication::processEvents(QEventLoop::AllEvents);
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HistoryWindowOpenToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
