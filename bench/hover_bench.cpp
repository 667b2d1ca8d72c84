#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <memory>

#include "offscreen_application.h"

#include "Translation/DictationTranslator.h"
#include "Translation/HoverTranslation.h"
#include "Translation/ServiceHealth.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Windows/UiaTextReader.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "offscreen_application.h"

// From the pointer at rest over a fake application's text to the panel showing its text, with the
// program's hover flow, reader and panel: reading on the UI thread, shortening, the source
// language, the failure wording and the panel's show. No translation model is installed, so the
// translator answers at once and the figure is what the flow costs beyond the engine's own time.
static void BM_HoverPointerStopToPanelText(benchmark::State& state) {
  EnsureOffscreenApplication();
  desk::Desktop::Reset();
  desk::Driver driver;
  const desk::App app = driver.Notepad();
  driver.SetWindowRect(app.window, {0, 0, 1000, 600});
  desk::FieldSpec spec;
  spec.text = u"Доброго ранку, як справи сьогодні?";
  spec.rect = {100, 100, 900, 120};
  driver.AddField(app.window, spec);

  QTemporaryDir folder;
  ServiceHealth health([] { return 1.0e9; });
  DictationTranslator translator({folder.filePath(QStringLiteral("program")), folder.filePath(QStringLiteral("models"))}, &health);
  UiaTextReader reader;
  const Strings strings = Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER));
  HoverPanelWindow panel(strings);
  QObject queue;
  HoverTranslation::Choices choices;
  choices.Target = [](const std::optional<QString>&) { return QStringLiteral("en"); };
  choices.Source = [](const QString&) { return QStringLiteral("uk"); };
  auto feature = std::make_shared<HoverTranslation>(
      &reader, &translator, strings,
      [&queue](std::function<void()> action) { QMetaObject::invokeMethod(&queue, std::move(action), Qt::QueuedConnection); },
      [&panel] { return &panel; }, std::move(choices));
  for (auto _ : state) {
    feature->ShowUnderCursor(140, 110, false);
    while (feature->Busy.load()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  if (feature->LastSource.isEmpty()) state.SkipWithError("nothing was read under the pointer");
}
BENCHMARK(BM_HoverPointerStopToPanelText)->UseRealTime()->Unit(benchmark::kMillisecond);
