#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "offscreen_application.h"

#include "Onboarding/OnboardingWindow.h"

// A first start's wizard, from asking for it with no saved progress to its first drawn frame: the
// core's steps and progress, the frame, the account page with its form and Google button, and the
// QML drawing them. The speech model stays out: the installer answers that nothing is downloaded.
static void BM_OnboardingFirstStartToFirstFrame(benchmark::State& state) {
  EnsureOffscreenApplication();
  QTemporaryDir data;
  const Strings strings = Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER));
  OnboardingWindow::Environment environment;
  environment.Microphone = [] { return PermissionState::Granted; };
  environment.Model = [] { return RecognitionModelInstaller::Snapshot{QStringLiteral("notDownloaded"), 0, 0, false, {}}; };
  environment.VadPresent = [] { return true; };
  environment.SignedInBefore = [] { return false; };
  for (auto _ : state) {
    OnboardingStore store(data.filePath(QStringLiteral("onboarding.txt")));
    store.Reset();
    auto window = std::make_unique<OnboardingWindow>(strings, store, environment);
    bool drawn = false;
    QObject::connect(&window->Window(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    window->Open();
    while (!drawn) QCoreApplication::processEvents(QEventLoop::AllEvents);
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OnboardingFirstStartToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
