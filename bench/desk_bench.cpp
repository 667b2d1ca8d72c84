#include <benchmark/benchmark.h>

#include "Windows/WindowsHotkeys.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Desk/InputThread.h"
#include "Windows/Win32/Win32Constants.h"

// One key event through the desk's whole input pipeline, with the program's keyboard hooks
// installed: the hook thread's call, the listeners' decisions, key state, hotkeys, delivery.
static void BM_KeyThroughTheDeskWithTheProgramsHooks(benchmark::State& state) {
  desk::Desktop::Reset();
  desk::Driver driver;
  driver.Notepad();
  MessageWindow shell(QStringLiteral("Pelkovox.Shell"));
  WindowsHotkeys hotkeys(shell);
  auto dictation = hotkeys.RegisterDictation(KeyCombo{VK_SPACE, ComboWin}, [](bool, std::int64_t) {});
  auto escape = hotkeys.WatchEscape([] {});
  auto held = hotkeys.WatchHeld(ComboControl | ComboShift, [] {}, [] {});
  bool down = true;
  for (auto _ : state) {
    driver.InjectAsOtherApp('A', down, 0);
    desk::Desktop::Current().input().WaitIdle();
    down = !down;
  }
  hotkeys.Dispose();
}
BENCHMARK(BM_KeyThroughTheDeskWithTheProgramsHooks)->Repetitions(5)->ReportAggregatesOnly(true);
