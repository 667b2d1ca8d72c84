/*
 * Answers single questions about dictation from two JSON texts, the dictation settings and the
 * subtitle look. Both are fetched through replaceable functions and parsed anew for each answer,
 * so nothing is cached here and a saved change shows in the next answer. Missing or unsuitable
 * fields mostly fall back to a default chosen by each method. Pauses and phrase limits also depend
 * on whether live recognition or a secretary run is on.
 */
#include "Shell/Dictation/DictationSettingsAnswers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "Dictation/SecretaryPause.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/LiveLatency.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Shell/AppShell.h"
#include "Windows/DictationSounds.h"

namespace {

using Json = nlohmann::json;

// The settings as an object; anything unreadable counts as an empty one.
Json Parsed(const QString& text) {
  // With exceptions off, broken text parses to a discarded value, which is not an object and so
  // ends as the empty one.
  Json parsed = Json::parse(text.toStdString(), nullptr, false);
  return parsed.is_object() ? parsed : Json::object();
}

// A whole number under `key`, 0 when absent or not a number.
int WholeNumber(const Json& settings, const char* key) {
  const auto found = settings.find(key);
  // A fraction is cut, not rounded: 2.7 gives 2.
  return found != settings.end() && found->is_number() ? found->get<int>() : 0;
}

// The subtitle look as an object; a look that cannot be read counts as an empty one.
Json ParsedLook(const std::function<QString()>& look) {
  // The try is for `look` itself, since Parsed already copes with broken text.
  try {
    return Parsed(look());
  } catch (const std::exception&) {
    return Json::object();
  }
}

}  // namespace

DictationSettingsAnswers::DictationSettingsAnswers()
    : Settings([] { return DictationSettingsStore().Load(); }),
      Look([] { return SubtitleAppearanceStore().Load(); }),
      InterfaceLanguage([] { return AppShell::InterfaceStrings().get_Language(); }) {}

std::optional<bool> DictationSettingsAnswers::DictationFlag(const QString& key) const {
  try {
    // Unlike Parsed, this parse throws on broken text, so the failure gets logged below instead of
    // passing for an unset flag.
    const Json settings = Json::parse(Settings().toStdString());
    const auto found = settings.find(key.toStdString());
    // The core writes an unset flag as null.
    if (found == settings.end() || found->is_null()) return std::nullopt;
    // A value that is not a boolean, such as the string "yes", throws here and ends as no answer
    // with a note.
    return found->get<bool>();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("настройки диктовки: поле «") + key + QStringLiteral("» не прочиталось — ") +
                 AppLog::Loggable(failure));
    return std::nullopt;
  }
}

bool DictationSettingsAnswers::ImprovesDictation() const {
  // On unless the settings say false: an unset, null or unreadable flag counts as true.
  return DictationFlag(QStringLiteral("repairsRecognisedText")).value_or(true);
}

std::optional<QString> DictationSettingsAnswers::termPreset() const {
  const Json look = ParsedLook(Look);
  const auto found = look.find("termPresetID");
  if (found == look.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

bool DictationSettingsAnswers::includesGeneral() const {
  const Json look = ParsedLook(Look);
  const auto found = look.find("includesGeneralTerms");
  // Only an explicit false excludes the general terms; an absent or non-boolean field includes
  // them.
  return found == look.end() || !found->is_boolean() || found->get<bool>();
}

QStringList DictationSettingsAnswers::SpokenLanguages() const {
  const Json look = ParsedLook(Look);
  const auto found = look.find("sourceLanguages");
  QStringList languages;
  if (found == look.end() || !found->is_array()) return languages;
  for (const Json& language : *found) {
    // Keeps the order and skips what is not a filled string: ["ru", "", 5, "en"] gives "ru", "en".
    // The order matters to TermLanguage, which takes the first.
    if (language.is_string() && !language.get<std::string>().empty()) {
      languages.append(QString::fromStdString(language.get<std::string>()));
    }
  }
  return languages;
}

QString DictationSettingsAnswers::TermLanguage() const {
  const QStringList spoken = SpokenLanguages();
  return spoken.isEmpty() ? InterfaceLanguage() : spoken.first();
}

double DictationSettingsAnswers::Silence() const {
  // Live recognition comes first and ignores the stored pause, even in a secretary run.
  if (LiveRecognition()) return LiveLatency::Effective(LiveLatency::Defaults(), std::nullopt, std::nullopt, false, false).SilenceSeconds;
  const QString settings = Settings();
  const QString defaults = CoreBridge::DictationSettingsDefault();
  if (SecretaryRuns()) return SecretaryPause::Effective(settings, defaults);
  // The user's own number, then the core's default. With neither there is no sensible pause to
  // return, hence the exception.
  if (auto seconds = SecretaryPause::Number(settings, "vadSilenceThresholdSeconds")) return *seconds;
  if (auto seconds = SecretaryPause::Number(defaults, "vadSilenceThresholdSeconds")) return *seconds;
  throw std::logic_error("в умолчаниях ядра нет поля vadSilenceThresholdSeconds");
}

std::optional<double> DictationSettingsAnswers::PanelPause() const {
  if (!SecretaryRuns() || !SecretaryPause::IsShown(Settings())) return std::nullopt;
  // Goes through Silence so that the panel shows the pause in force, including the live one.
  return Silence();
}

double DictationSettingsAnswers::Ceiling() const {
  if (!LiveRecognition()) return CeilingSeconds;
  const double phrase =
      LiveLatency::Effective(LiveLatency::Defaults(), std::nullopt, std::nullopt, false, false).MaxPhraseSeconds;
  // The live phrase limit can shorten the ceiling but never raise it above CeilingSeconds.
  return std::min(phrase, CeilingSeconds);
}

int DictationSettingsAnswers::PasteDelay() const { return WholeNumber(Parsed(Settings()), "pasteDelayMilliseconds"); }

int DictationSettingsAnswers::Attenuation() const {
  return WholeNumber(Parsed(Settings()), "playbackAttenuationPercent");
}

std::chrono::duration<double> DictationSettingsAnswers::StartSoundLength() const {
  QString sound = QStringLiteral("none");
  const Json settings = Parsed(Settings());
  // An absent or non-string field leaves "none", whose length is then asked for like any other
  // sound's.
  if (auto found = settings.find("soundForPlainDictation"); found != settings.end() && found->is_string()) {
    sound = QString::fromStdString(found->get<std::string>());
  }
  return DictationSounds::LengthOf(sound);
}

QString DictationSettingsAnswers::ApplyVoiceCommands(const QString& text) const {
  const Json settings = Parsed(Settings());
  const auto found = settings.find("voiceCommands");
  // An absent field is passed as no value, while a stored null is passed on as a JSON null.
  return CoreBridge::VoicePunctuationApply(text, found == settings.end() ? std::nullopt : std::optional<Json>(*found));
}

QString DictationSettingsAnswers::HoldVoiceCommands(const QString& text) const {
  try {
    // ApplyVoiceCommands lets exceptions through; here they cost only the commands, and the spoken
    // text is kept as it was.
    return ApplyVoiceCommands(text);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("надиктовка: голосовые команды не применились — ") + AppLog::Loggable(failure));
    return text;
  }
}
