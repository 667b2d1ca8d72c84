#include <benchmark/benchmark.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>

#include <algorithm>
#include <memory>

#include "offscreen_application.h"

#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Reports/BugReportWindow.h"
#include "Web/ScreenshotImage.h"
#include "Windows/DpapiSecretStore.h"

namespace {

QByteArray ScreenshotPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// An 8K screenshot: a photograph-like one (noise, whose preparation walks the whole JPEG ladder)
// or a plain one (flat colours with a few lines, small enough as PNG to keep its full size).
const QByteArray& LargeScreenshot(bool photograph) {
  static const QByteArray photo = [] {
    QImage image(7680, 4320, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | (noise.generate() & 0xFFFFFFu);
    }
    return ScreenshotPng(image);
  }();
  static const QByteArray plain = [] {
    QImage image(7680, 4320, QImage::Format_RGB32);
    image.fill(QColor(0xF5, 0xF7, 0xF9));
    for (int y = 40; y < image.height(); y += 64) {
      for (int x = 80; x < image.width() - 80; ++x) image.setPixel(x, y, 0xFF202935u);
    }
    return ScreenshotPng(image);
  }();
  return photograph ? photo : plain;
}

}  // namespace

// The argument: 1 for the photograph, 0 for the plain screenshot.
// What a dropped screenshot costs the thread that prepares it: decoded, encoded as PNG, then
// shrunk down the ladder to the report's limit.
static void BM_ScreenshotDroppedPrepared(benchmark::State& state) {
  const QByteArray& dropped = LargeScreenshot(state.range(0) == 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScreenshotImage::Prepare(ScreenshotPng(QImage::fromData(dropped)), 0));
  }
}
BENCHMARK(BM_ScreenshotDroppedPrepared)->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The longest the interface thread goes without running its events, from the drop of that
// screenshot on the bug report form to its thumbnail: the counter "longestPauseMs".
static void BM_ScreenshotDropLongestPause(benchmark::State& state) {
  EnsureOffscreenApplication();
  QTemporaryDir data;
  const QByteArray& dropped = LargeScreenshot(state.range(0) == 1);
  // The form sends nothing here: a sender over cookies of its own is all its session needs.
  SessionCookieStore cookies(std::make_unique<DpapiSecretStore>(data.path()), QUrl(QStringLiteral("https://hunt.invalid")));
  auto http = std::make_shared<PelkoHttp>(nullptr, &cookies);
  double longest = 0;
  for (auto _ : state) {
    auto session = std::make_unique<ReportsSession>(
        std::make_shared<HuntClient>(http, [] { return true; }),
        std::make_shared<HuntStateStore>(data.filePath(QStringLiteral("hunt-state.json"))), [] { return true; },
        [] { return true; }, [] { return std::int64_t{1800000000}; },
        [] { return std::pair(QStringLiteral("1.2.3"), QStringLiteral("Desk 10")); });
    BugReportWindow window(Strings::For(QStringLiteral("en"), QStringLiteral(PELKO_STRINGS_FOLDER)), std::move(session),
                           true, true, {});
    window.Show();
    QCoreApplication::processEvents();
    QElapsedTimer since;
    since.start();
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { longest = std::max(longest, static_cast<double>(since.restart())); });
    beat.start(1);
    QQuickItem* picker = window.Root()->findChild<QQuickItem*>(QStringLiteral("ScreenshotPicker"));
    QMetaObject::invokeMethod(picker, "imageDropped", Q_ARG(QVariant, QVariant(dropped)));
    while (window.Form().Session().Draft.Screenshots.isEmpty()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The beat after the thumbnail was drawn counts the drawing too.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents);
    beat.stop();
    window.Close();
  }
  state.counters["longestPauseMs"] = longest;
}
BENCHMARK(BM_ScreenshotDropLongestPause)->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
