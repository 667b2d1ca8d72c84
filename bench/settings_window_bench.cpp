#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "offscreen_application.h"

#include "Foundation/CoreBridge/SettingsSections.h"
#include "Settings/SettingsWindow.h"

// From asking for the settings window, opened on a section, to its first drawn frame: the stores
// read, the core's sections, the sidebar, the page's blocks and the QML drawing them. The argument
// is the section's place in the core's list: the last one, and the dictation section, whose page
// is the fullest.
static void BM_SettingsWindowOpenToFirstFrame(benchmark::State& state) {
  EnsureOffscreenApplication();
  QTemporaryDir data;
  const Strings strings = Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER));
  const QString section = CoreBridge::SettingsSections().at(static_cast<std::size_t>(state.range(0))).Section;
  for (auto _ : state) {
    auto window = std::make_unique<SettingsWindow>(strings, section, SettingsWindow::Places{data.path(), nullptr});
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
BENCHMARK(BM_SettingsWindowOpenToFirstFrame)->Arg(7)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
