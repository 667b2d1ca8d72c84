#pragma once

#include <QtCore/QMap>

#include "Foundation/CoreBridge.h"
#include "Foundation/Frame.h"

// Interface and presentation wrappers.
namespace CoreBridge {

// The interface languages the core knows, in order, and the fallback.
struct InterfaceLanguagesRecord {
  QStringList Languages;
  QString Fallback;
  bool operator==(const InterfaceLanguagesRecord&) const = default;
};

// The overlay surfaces and the ways one may be presented.
struct OverlaySurfacesRecord {
  QStringList Surfaces;
  QStringList Presentations;
  QStringList FloatingOnly;
  QStringList OrdinaryDialogs;
  bool operator==(const OverlaySurfacesRecord&) const = default;
};

struct Point {
  double X = 0;
  double Y = 0;
  bool operator==(const Point&) const = default;
};

// One step of the live subtitle model: the model's JSON text and the version it reached, if any.
struct SubtitleStep {
  QString Model;
  std::optional<std::int64_t> Version;
  bool operator==(const SubtitleStep&) const = default;
};

// The same step with the model parsed, for callers that keep it parsed between steps.
struct ParsedSubtitleStep {
  Json Model;
  std::optional<std::int64_t> Version;
};

// The summary of a meeting as shown: the user's edit when there is one, else the rendered
// summary; `NormalizedEdited` is the edit worth storing, none when there is none.
struct DisplayedSummaryRecord {
  std::optional<QString> Markdown;
  std::optional<QString> PlainText;
  std::optional<QString> NormalizedEdited;
  bool operator==(const DisplayedSummaryRecord&) const = default;
};

char* pelko_interface_languages();
char* pelko_menu_lists();
char* pelko_overlay_surfaces();
char* pelko_overlay_presentations(const std::string& request);
char* pelko_shortcut_label(const std::string& request);
char* pelko_elapsed_text(const std::string& request);
char* pelko_hud_origin(const std::string& request);
char* pelko_interface_language(const std::string& request);
char* pelko_subtitle_model_new(const std::string& request);
char* pelko_subtitle_model_apply(const std::string& request);
char* pelko_meeting_displayed_summary(const std::string& request);

InterfaceLanguagesRecord InterfaceLanguages();
// The tray menu's base list, in order.
QStringList MenuLists();
// The feature a menu role opens; empty when the core names none.
QString FeatureForMenuRole(const QString& role);
// Menu role to label key; members that are not texts are passed over.
QMap<QString, QString> MenuLabelKeys();
OverlaySurfacesRecord OverlaySurfaces();
// Surface to presentation; surfaces answered with null are left out.
QMap<QString, QString> OverlayPresentations(bool canFloatAboveOtherApps, bool canShowOrdinaryWindow, bool forceFallback);
// The label of a key combination; a null style sends none.
QString ShortcutLabel(const QStringList& keys, const QString& platform, const QString& style = QString());
QString ElapsedText(std::int32_t seconds, const QString& shape);
Point HudOrigin(const Frame& activeScreen, double width, double height, double bottomMargin,
                const std::optional<Frame>& saved);
// The interface language to use: the user's choice (null when none) when the core knows it, else
// the first preferred language it knows, else its fallback.
QString InterfaceLanguage(const QStringList& preferred, const QString& chosen);
// A fresh live subtitle model as the core's JSON text.
QString SubtitlesNew(const QString& languageMode, bool autoCleanup, const QString& translationTarget,
                     std::int32_t maxParagraphs);
// The model after one action. A model text that is not JSON is an argument error naming "model",
// raised before the core is called.
SubtitleStep SubtitlesApply(const QString& model, Json action);
// The same with the model parsed both ways: the core is sent the same request.
ParsedSubtitleStep SubtitlesApplyParsed(Json model, Json action);
// Null texts are sent as none.
DisplayedSummaryRecord MeetingDisplayedSummary(const QString& edited, const QString& renderedMarkdown,
                                               const QString& renderedPlainText);

}  // namespace CoreBridge
