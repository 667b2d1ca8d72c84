/*
 * Reads the HUD's look from the dictation settings' JSON and writes single edits back. Reading is
 * lenient: unreadable text counts as an empty object, and a field that is missing or of the wrong
 * type is taken from the core's defaults. Writing is strict and throws on such text, so that an
 * edit cannot replace settings it failed to read. Both sides must agree on which keys leave the
 * geometry alone: KeepsGeometry lists them for edits, ChangesGeometry for comparisons.
 */
#include "Hud/HudAppearance.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "Foundation/CoreBridge/SettingsRecords.h"

namespace {

using Json = nlohmann::json;

// The core's default dictation settings, asked once per process (a static's first use is locked).
const Json& Defaults() {
  static const Json defaults = [] {
    // With exceptions off, a failed parse gives a discarded value, which is not an object and so
    // becomes an empty one.
    Json parsed = Json::parse(CoreBridge::DictationSettingsDefault().toStdString(), nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
  }();
  return defaults;
}

Json ObjectOrEmpty(const QString& text) {
  Json parsed = Json::parse(text.toStdString(), nullptr, false);
  return parsed.is_object() ? parsed : Json::object();
}

// The pointer leads into the object itself, so it must not outlive the object or a change to it.
const Json* Found(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The first source with a string wins, even an empty one; with none in either, the result is an
// empty string.
QString TextField(const Json& settings, const char* key) {
  for (const Json* source : {&settings, &Defaults()}) {
    const Json* value = Found(*source, key);
    if (value != nullptr && value->is_string()) return QString::fromStdString(value->get<std::string>());
  }
  return {};
}

bool TruthField(const Json& settings, const char* key) {
  for (const Json* source : {&settings, &Defaults()}) {
    const Json* value = Found(*source, key);
    if (value != nullptr && value->is_boolean()) return value->get<bool>();
  }
  return false;
}

// Not a number marks a field that neither source supplies, so callers must be ready for it.
double NumberField(const Json& settings, const char* key) {
  for (const Json* source : {&settings, &Defaults()}) {
    const Json* value = Found(*source, key);
    if (value != nullptr && value->is_number() && std::isfinite(value->get<double>())) return value->get<double>();
  }
  return std::nan("");
}

HudAppearance Read(const Json& settings) {
  // The values are matched to the struct's fields by position: a new field needs its line at the
  // same place here as in the declaration.
  return HudAppearance{
      TextField(settings, "hudDraftPresentation"),
      TruthField(settings, "showsHUDLevel"),
      TextField(settings, "hudLevelStyle"),
      TruthField(settings, "showsHUDModeButton"),
      TruthField(settings, "showsHUDTermPreset"),
      TruthField(settings, "showsSecretaryPauseControl"),
      TruthField(settings, "showsHUDRecordingDot"),
      TruthField(settings, "showsHUDCloseButton"),
      NumberField(settings, "hudScale"),
      TextField(settings, "hudRadarColor"),
      NumberField(settings, "hudRadarGlow"),
      TextField(settings, "hudChipBackgroundColor"),
      NumberField(settings, "hudChipBackgroundOpacity"),
  };
}

// NaN never equals itself, so with a plain comparison an appearance lacking a number would differ
// from its own copy and seem to change geometry each time.
bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Keys whose edits leave the HUD's size and layout alone, so the dragged width survives them.
bool KeepsGeometry(const QString& key) {
  // The first four keys match the fields ChangesGeometry evens out; "liveText" has no field in
  // HudAppearance.
  for (const char* kept : {"hudRadarColor", "hudRadarGlow", "hudChipBackgroundColor", "hudChipBackgroundOpacity", "liveText"}) {
    if (key == QLatin1String(kept)) return true;
  }
  return false;
}

}  // namespace

bool HudAppearance::operator==(const HudAppearance& other) const {
  // A field left out here would also go unnoticed by ChangesGeometry.
  return DraftPresentation == other.DraftPresentation && ShowsLevel == other.ShowsLevel && LevelStyle == other.LevelStyle &&
         ShowsModeButton == other.ShowsModeButton && ShowsTermPreset == other.ShowsTermPreset &&
         ShowsSecretaryPauseControl == other.ShowsSecretaryPauseControl && ShowsRecordingDot == other.ShowsRecordingDot &&
         ShowsCloseButton == other.ShowsCloseButton && SameNumber(Scale, other.Scale) && IndicatorColor == other.IndicatorColor &&
         SameNumber(IndicatorGlow, other.IndicatorGlow) && ChipBackgroundColor == other.ChipBackgroundColor &&
         SameNumber(ChipBackgroundOpacity, other.ChipBackgroundOpacity);
}

HudAppearance HudAppearance::Default() { return Read(Json::object()); }

HudAppearance HudAppearance::FromSettings(const QString& settingsText) { return Read(ObjectOrEmpty(settingsText)); }

double HudAppearance::PreferredWidth(const QString& settingsText) {
  const Json settings = ObjectOrEmpty(settingsText);
  // Looks in the given settings alone, without the defaults, so a missing width means automatic.
  const Json* width = Found(settings, "hudWidth");
  if (width == nullptr || !width->is_number()) return 0;
  const double value = width->get<double>();
  return std::isfinite(value) && value > 0 ? value : 0;
}

bool HudAppearance::ChangesGeometry(const HudAppearance& a, const HudAppearance& b) {
  // Gives b the colours of a and compares the rest, so a field added to the equality counts as
  // geometry unless it is evened out here too.
  HudAppearance colouredLikeA = b;
  colouredLikeA.IndicatorColor = a.IndicatorColor;
  colouredLikeA.IndicatorGlow = a.IndicatorGlow;
  colouredLikeA.ChipBackgroundColor = a.ChipBackgroundColor;
  colouredLikeA.ChipBackgroundOpacity = a.ChipBackgroundOpacity;
  return !(a == colouredLikeA);
}

HudAppearance HudAppearanceSession::Current(const std::function<QString()>& readSettings) const {
  // While held, the stored appearance is returned and readSettings is not called at all.
  return Held ? Appearance : HudAppearance::FromSettings(readSettings());
}

QString HudAppearanceEdit::Apply(const QString& settingsText, const QString& key, const Json& value) {
  // This parse throws on malformed text, unlike ObjectOrEmpty.
  Json settings = Json::parse(settingsText.toStdString());
  if (settings.is_null()) settings = Json::object();
  if (!settings.is_object()) throw std::invalid_argument("настройки диктовки должны быть объектом");
  settings[key.toStdString()] = value;
  // The dragged width's own write keeps it; an edit of a key that changes the geometry drops it.
  if (key != QLatin1String("hudWidth") && !KeepsGeometry(key)) settings["hudWidth"] = 0;
  // Clamping comes last, so it covers both the edited value and the reset width.
  return CoreBridge::DictationSettingsClamp(QString::fromStdString(settings.dump()));
}

bool HudAppearanceEdit::IsColor(const QString& text) {
  // The length test comes first so that text[0] exists. "#1a2B3c" passes and "#FFF" does not; the
  // ranges below admit ASCII digits and letters only.
  if (text.size() != 7 || text[0] != u'#') return false;
  for (qsizetype i = 1; i < 7; ++i) {
    const char16_t c = text[i].unicode();
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
  }
  return true;
}
