// A held dictation on the desk, from the key's release to the paste keys sent into a fake Notepad,
// with the toy transducer (the session opens its recogniser itself, so there is no recogniser of
// no cost to put in its place). The iteration time is the finish road's own work: the release to
// the keys, less the speech-tail wait and the recognition done after the release. Counters:
// "total_ms" the whole release-to-keys time, "tail_wait_ms" the speech-tail grace the capture
// waits on purpose, "recognize_ms" the recogniser's time after the release.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include "Dictation/DictationSession.h"
#include "Foundation/CoreBridge/DictationAudio.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/WindowsTextInserter.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"

namespace {

using State = DictationSession::State;

// Runs the event loop until the condition holds; false after half a minute.
template <class Condition>
bool PumpUntil(Condition done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 30'000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

void HeldDictationReleaseToPaste(benchmark::State& state) {
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "pelkovox_speech_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
  }
  QTemporaryDir profile;
  ToyModelFolder model;
  desk::Desktop::Reset();
  desk::Driver driver;
  driver.SetProfile((profile.path() + QStringLiteral("/profile")).toStdString());
  const auto microphone = driver.AddMicrophone(u"USB Mic");
  driver.SetDefault(microphone);
  const auto field = driver.AddField(driver.Notepad().window, {});
  UiaTextReader reader;
  WindowsTextInserter inserter(&reader);

  DictationSession::Collaborators with;
  with.OpenCapture = [&] {
    return std::shared_ptr<SampleCapture>(WasapiSourceListing::Open(
        AudioSource::InputDevice{QString::fromStdU16String(microphone), QStringLiteral("USB Mic")}));
  };
  with.Inserter = &inserter;
  with.ModelFolder = [&] { return model.Path(); };
  with.SilenceThreshold = [] { return 0.75; };
  with.Threads = [] { return 1; };
  DictationSession session(std::move(with));
  QElapsedTimer sinceRelease;
  double keysSentMs = 0;
  int insertions = 0;
  QObject::connect(&session, &DictationSession::Changed, [&](State now) {
    if (now == State::Idle) keysSentMs = static_cast<double>(sinceRelease.nsecsElapsed()) / 1e6;
  });
  QObject::connect(&session, &DictationSession::ExternalInsertCompleted, [&] { ++insertions; });

  auto speech = ReadWav(QStringLiteral(PELKO_SPEECH_AUDIO_60S));
  speech.resize(24000);
  const double graceMs = CoreBridge::CaptureTailConstants().GraceSeconds * 1000;
  double totalMs = 0, recognizeMs = 0;
  std::int64_t press = 1'000'000;
  for (auto _ : state) {
    driver.SetFieldText(field, u"");
    driver.Speak(microphone, speech);
    session.Press(false, QStringLiteral("hotkey"), press);
    const auto usage = session.CurrentContext().Usage;
    QElapsedTimer speaking;
    speaking.start();
    if (!PumpUntil([&] { return session.CurrentState() == State::Recording && speaking.elapsed() > 2000; })) {
      state.SkipWithError("the dictation did not record");
      break;
    }
    const double recognizedBefore = usage->FinishedStages().Recognize;
    const int inserted = insertions;
    sinceRelease.start();
    session.Release(press + 2500);
    if (!PumpUntil([&] { return insertions > inserted; })) {
      state.SkipWithError("nothing was inserted");
      break;
    }
    const double recognizedAfterMs = (usage->FinishedStages().Recognize - recognizedBefore) * 1000;
    totalMs += keysSentMs;
    recognizeMs += recognizedAfterMs;
    state.SetIterationTime((keysSentMs - graceMs - recognizedAfterMs) / 1000);
    press += 10'000;
  }
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["total_ms"] = totalMs / runs;
  state.counters["tail_wait_ms"] = graceMs;
  state.counters["recognize_ms"] = recognizeMs / runs;
}

}  // namespace

BENCHMARK(HeldDictationReleaseToPaste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
