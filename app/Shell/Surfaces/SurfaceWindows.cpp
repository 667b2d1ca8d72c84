/*
 * Keeps a table from surface name to window factory and makes a window on request with its own
 * copy of the localisation table. The same table is compared with the core's catalogue in both
 * directions: `Missing` finds surfaces without a factory, `Unknown` finds factories without a
 * surface.
 */
#include "Shell/Surfaces/SurfaceWindows.h"

#include <stdexcept>

#include "Hud/DictationHudWindow.h"
#include "Hud/PromptPopupWindow.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "Subtitles/Windows/TranscriptionCompactWindow.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Translation/Windows/WordLookupWindow.h"

namespace {

// Lets the constructor reject null inside its initialiser list, before the table is copied.
const Strings& Required(const Strings* strings) {
  if (strings == nullptr) throw std::invalid_argument("strings");
  return *strings;
}

}  // namespace

SurfaceWindows::SurfaceWindows(const Strings* strings) : SurfaceWindows(strings, ProgramFactories()) {}

SurfaceWindows::SurfaceWindows(const Strings* strings, Factories factories)
    : strings_(Required(strings)), factories_(std::move(factories)) {}

// The keys have to equal the core's surface names, case included. A misspelt key shows up in
// `Unknown`, and the surface it was meant for in `Missing`.
SurfaceWindows::Factories SurfaceWindows::ProgramFactories() {
  return {
      {QStringLiteral("dictationHUD"),
       [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<DictationHudWindow>(strings)); }},
      {QStringLiteral("promptPopup"), [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<PromptPopupWindow>(strings)); }},
      {QStringLiteral("hoverPanel"), [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<HoverPanelWindow>(strings)); }},
      {QStringLiteral("pinnedTranslation"),
       [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<PinnedTranslationWindow>(strings)); }},
      {QStringLiteral("wordLookup"), [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<WordLookupWindow>(strings)); }},
      {QStringLiteral("endCountdown"), [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<EndCountdownWindow>(strings)); }},
      {QStringLiteral("meetingSummaryConfirmation"),
       [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<SummaryConfirmationWindow>(strings)); }},
      {QStringLiteral("subtitles"), [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<SubtitlesWindow>(strings)); }},
      {QStringLiteral("meetingOverlay"),
       [](const Strings& strings) {
         // The same window class as "subtitles"; meeting mode is set before `Of` takes ownership
         // of the window.
         auto window = std::make_unique<SubtitlesWindow>(strings);
         window->ApplyMeetingMode(true);
         return OverlayWindow::Of(std::move(window));
       }},
      {QStringLiteral("transcriptionCompact"),
       [](const Strings& strings) { return OverlayWindow::Of(std::make_unique<TranscriptionCompactWindow>(strings)); }},
  };
}

// Nothing is cached: two calls with one name make two separate windows.
OverlayWindow SurfaceWindows::Make(const QString& surface) const {
  const auto found = factories_.find(surface);
  return found == factories_.end() ? OverlayWindow{} : found->second(strings_);
}

// With a catalogue of "subtitles" and "other" and the program's table, the result is "other"
// alone.
QStringList SurfaceWindows::Missing(const SurfaceCatalog& catalog) const {
  QStringList missing;
  for (const QString& surface : catalog.Surfaces.Surfaces) {
    if (factories_.count(surface) == 0) missing.append(surface);
  }
  return missing;
}

QStringList SurfaceWindows::Unknown(const SurfaceCatalog& catalog) const {
  QStringList unknown;
  // The map iterates in key order, so the result is sorted by name and not by the order of
  // `ProgramFactories`.
  for (const auto& entry : factories_) {
    if (!catalog.Surfaces.Surfaces.contains(entry.first, Qt::CaseSensitive)) unknown.append(entry.first);
  }
  return unknown;
}
