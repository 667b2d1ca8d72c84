#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>

#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsTextInserter.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"

// A dictation of 200 characters pasted into a fake Notepad, from the call to the confirmed text,
// the desk's clock real. Every iteration includes the core's restore delay before the first
// check (reported as a counter); the rest is the program's and the desk's own cost: saving and
// restoring the clipboard, the keys through the input pipeline, the automation reads.
static void BM_PasteTwoHundredCharactersIntoNotepad(benchmark::State& state) {
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "pelkovox_desk_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
  }
  desk::Desktop::Reset();
  desk::Driver driver;
  const auto notepad = driver.Notepad();
  const auto field = driver.AddField(notepad.window, {});
  driver.SetClipboardText(u"the user's own text");
  UiaTextReader reader;
  WindowsTextInserter inserter(&reader);
  const QString text = QStringLiteral("Привет, это проверка вставки текста. ").repeated(6).left(200);
  for (auto _ : state) {
    state.PauseTiming();
    driver.SetFieldText(field, u"");
    state.ResumeTiming();
    if (QCoro::waitFor(inserter.InsertAsync(text, nullptr)) != TextInsertion::Inserted()) {
      state.SkipWithError("the paste was not confirmed");
      break;
    }
  }
  state.counters["restore_delay_ms"] = CoreBridge::PasteTiming().RestoreDelayMilliseconds;
}
BENCHMARK(BM_PasteTwoHundredCharactersIntoNotepad)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
