#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "offscreen_application.h"

#include "Foundation/CoreBridge/SettingsSections.h"
#include "Settings/SettingsWindow.h"

// From asking for the settings window, opened on the last section of the sidebar, to its first
// drawn frame: the stores read, the core's sections, the sidebar, the page's blocks and the QML
// drawing them.
static void BM_SettingsWindowOpenToFirstFrame(benchmark::State& state) {
  EnsureOffscreenApplication();
  QTemporaryDir data;
  const Strings strings = Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER));
  const QString last = CoreBridge::SettingsSections().back().Section;
  for (auto _ : state) {
    auto window = std::make_unique<SettingsWindow>(strings, last, SettingsWindow::Places{data.path(), nullptr});
    bool drawn = false;
    QObject::connect(&window->Window(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    window->ShowWindow();
    while (!drawn) QCoreApplication::processEvents(QEventLoop::AllEvents);
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SettingsWindowOpenToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
