#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <memory>

#include "offscreen_application.h"

#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "History/HistoryWindow.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "Windows/Win32/Desk/Desktop.h"

namespace {

// A meeting of `lines` lines, both channels taking turns, as the store keeps it.
QString LongMeeting(const MeetingStore& meetings, std::int64_t lines) {
  const QString id = meetings.Begin(QStringLiteral("All-hands"), QStringLiteral("Zoom"));
  std::optional<nlohmann::json> record = meetings.Load(id);
  nlohmann::json& all = (*record)["lines"];
  for (std::int64_t l = 0; l < lines; ++l) {
    all.push_back({{"id", QStringLiteral("line-%1").arg(l).toStdString()},
                   {"channel", l % 2 == 0 ? "me" : "participants"},
                   {"originalText", QStringLiteral("Line %1 of the meeting, with a few words more about the plan").arg(l).toStdString()},
                   {"startOffset", static_cast<double>(l) * 3.0},
                   {"endOffset", static_cast<double>(l) * 3.0 + 2.5}});
  }
  meetings.Write(id, *record);
  return id;
}

struct Folder {
  Folder() {
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    EnsureOffscreenApplication();
    desk::Desktop::Reset();
    QDir().mkpath(data.path() + QStringLiteral("/recordings"));
  }
  QTemporaryDir data;
  Strings strings = Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER));
  MeetingStore meetings{data.path() + QStringLiteral("/recordings")};
};

}  // namespace

// One new line of a running meeting of `range(0)` lines, from the line heard to the meeting's
// window drawn with it: the record's read-change-write in the store, the record read back as the
// presentation reads it, the subtitles window shown the whole meeting and a frame drawn.
static void BM_LongMeetingNewLine(benchmark::State& state) {
  Folder folder;
  const QString id = LongMeeting(folder.meetings, state.range(0));
  SubtitlesWindow window(folder.strings);
  window.Window().show();
  window.ShowMeeting(*folder.meetings.Load(id), QStringLiteral("Ann"), QString());
  QCoreApplication::processEvents();
  double end = static_cast<double>(state.range(0)) * 3.0 + 2.5;
  for (auto _ : state) {
    end += 3.0;
    folder.meetings.AddLine(id, QStringLiteral("participants"), QStringLiteral("A new line heard just now"), end, {}, {},
                            {}, end - 2.5);
    window.ShowMeeting(*folder.meetings.Load(id), QStringLiteral("Ann"), QString());
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.Window().grabWindow());
  }
}
BENCHMARK(BM_LongMeetingNewLine)->Arg(100)->Arg(2000)->Arg(6000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The two halves of a new line: the store's write alone, and the meeting's window drawing a record
// that grew by one line (what the interface thread does).
static void BM_LongMeetingLineWritten(benchmark::State& state) {
  Folder folder;
  const QString id = LongMeeting(folder.meetings, state.range(0));
  double end = static_cast<double>(state.range(0)) * 3.0 + 2.5;
  for (auto _ : state) {
    end += 3.0;
    folder.meetings.AddLine(id, QStringLiteral("participants"), QStringLiteral("A new line heard just now"), end, {}, {},
                            {}, end - 2.5);
  }
}
BENCHMARK(BM_LongMeetingLineWritten)->Arg(100)->Arg(2000)->Arg(6000)->UseRealTime()->Unit(benchmark::kMillisecond);

static void BM_LongMeetingLineDrawn(benchmark::State& state) {
  Folder folder;
  nlohmann::json record = *folder.meetings.Load(LongMeeting(folder.meetings, state.range(0)));
  SubtitlesWindow window(folder.strings);
  window.Window().show();
  window.ShowMeeting(record, QStringLiteral("Ann"), QString());
  QCoreApplication::processEvents();
  std::int64_t line = state.range(0);
  for (auto _ : state) {
    record["lines"].push_back({{"id", QStringLiteral("line-%1").arg(line).toStdString()},
                               {"channel", "participants"},
                               {"originalText", "A new line heard just now"},
                               {"startOffset", static_cast<double>(line) * 3.0},
                               {"endOffset", static_cast<double>(line) * 3.0 + 2.5}});
    ++line;
    window.ShowMeeting(record, QStringLiteral("Ann"), QString());
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.Window().grabWindow());
  }
}
BENCHMARK(BM_LongMeetingLineDrawn)->Arg(100)->Arg(2000)->Arg(6000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Opening the history on a meeting of `range(0)` lines until its lines are drawn. Counters:
// "first_frame_ms", from the ask to the window's first frame; "longest_turn_ms", the longest the
// interface thread went without turning its event loop meanwhile, which is how long the program
// stood still.
static void BM_LongMeetingHistoryOpen(benchmark::State& state) {
  Folder folder;
  const QString id = LongMeeting(folder.meetings, state.range(0));
  const TranscriptStore transcripts(folder.data.path() + QStringLiteral("/transcripts.json"));
  double firstFrame = 0;
  double longestTurn = 0;
  for (auto _ : state) {
    QElapsedTimer sinceAsk;
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
      longestTurn = std::max(longestTurn, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
      sinceTurn.restart();
    });
    sinceAsk.start();
    sinceTurn.start();
    turns.start();
    auto window = std::make_unique<HistoryWindow>(folder.strings, transcripts, std::nullopt, folder.meetings);
    bool drawn = false;
    bool drawnShown = false;
    QObject::connect(&window->Window(), &QQuickWindow::frameSwapped, [&] {
      if (!drawn) firstFrame = std::max(firstFrame, static_cast<double>(sinceAsk.nsecsElapsed()) / 1e6);
      drawn = true;
      drawnShown = window->ShownMeeting() == id;
    });
    window->OpenMeeting(id);
    window->Show();
    while (!drawnShown) QCoreApplication::processEvents(QEventLoop::AllEvents);
    turns.stop();
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["first_frame_ms"] = firstFrame;
  state.counters["longest_turn_ms"] = longestTurn;
}
BENCHMARK(BM_LongMeetingHistoryOpen)->Arg(100)->Arg(2000)->Arg(6000)->UseRealTime()->Unit(benchmark::kMillisecond);
