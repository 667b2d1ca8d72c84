/*
 * Backs the HUD's choices with the stored translation style and the subtitles' appearance, and
 * builds the language chips from the translation languages model. Stored makes one cached key for
 * the style and one for the target, then hands out closures that read and write them. A choice
 * updates the cached value first and the file second; the file's Saved event then makes both keys
 * read again, so writes from elsewhere are picked up too.
 */
#include "Shell/Dictation/ShellHudChoices.h"

#include <mutex>
#include <optional>

#include <QtCore/QObject>

#include "Foundation/AppLog.h"
#include "Foundation/CoreSettingsFile.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Translation/TranslationLanguagesModel.h"

std::vector<HudLanguageChips::Chip> ShellHudChoices::LanguageChips() const {
  // Without a model there are no chips, and the HUD then selects no target.
  if (!LanguagesModel) return {};
  return HudLanguageChips::Build(LanguagesModel->Snapshot(), LanguagesModel->PreparingLanguages());
}

namespace {

// One key of the stored translation style, read on first use and again after every write of the
// style file, by whichever part of the program (the languages card removing the target, say); a
// choice replaces it and stores it.
class StoredStyleKey {
 public:
  StoredStyleKey(const char* key, QString fallback, QString readFailure, QString writeFailure)
      : key_(key), fallback_(std::move(fallback)), readFailure_(std::move(readFailure)), writeFailure_(std::move(writeFailure)) {
    // follower_ is the context object, so a save announced on another thread is handled on the
    // thread that made the key.
    QObject::connect(&CoreSettingsFile::Events(), &SettingsFileEvents::Saved, &follower_, [this](const QString& path) {
      if (path != TranslationStyleStore().Path()) return;
      // Read before taking the lock, so a thread asking for a cached value does not wait for the
      // disk.
      const QString stored = Read();
      const std::lock_guard guard(lock_);
      value_ = stored;
    });
  }

  QString Value() {
    const std::lock_guard guard(lock_);
    // The first read happens under the lock, so threads asking at the same time cause a single
    // read and get the same value.
    if (!value_) value_ = Read();
    return *value_;
  }

  // The store is written outside the lock: its write raises the re-read above.
  void Remember(const QString& text) {
    {
      // The cached value changes before the write, so Value gives the new choice at once, and
      // keeps it after a failed write until the next re-read. The lock must end with this block:
      // std::mutex is not recursive, and a re-read on the same thread would block on it.
      const std::lock_guard guard(lock_);
      value_ = text;
    }
    try {
      // The whole object is loaded and one key replaced, so the others survive: remembering "de"
      // as target in {"preset":"none"} saves both keys. If the stored text does not parse, the
      // exception skips the save and the file stays as it was.
      TranslationStyleStore store;
      nlohmann::json style = nlohmann::json::parse(store.Load().toStdString());
      style[key_] = text.toStdString();
      store.Save(QString::fromStdString(style.dump()));
    } catch (const std::exception& failure) {
      AppLog::Note(writeFailure_ + AppLog::Loggable(failure));
    }
  }

 private:
  QString Read() const {
    try {
      const nlohmann::json style = nlohmann::json::parse(TranslationStyleStore().Load().toStdString());
      const auto field = style.find(key_);
      // A missing key or a value that is not a string gives the fallback without a log note; text
      // that does not parse gives it with one.
      return field != style.end() && field->is_string() ? QString::fromStdString(field->get<std::string>()) : fallback_;
    } catch (const std::exception& failure) {
      AppLog::Note(readFailure_ + AppLog::Loggable(failure));
      return fallback_;
    }
  }

  const char* key_;
  QString fallback_, readFailure_, writeFailure_;
  std::mutex lock_;
  std::optional<QString> value_;
  // Declared last and so destroyed first, which cuts the connection before the lock and the value
  // go.
  QObject follower_;  // ends the re-reads with this key
};

// The non-empty texts of the subtitles' "sourceLanguages", in order.
QStringList SubtitleSpokenLanguages() {
  try {
    const nlohmann::json look = nlohmann::json::parse(SubtitleAppearanceStore().Load().toStdString());
    const auto languages = look.find("sourceLanguages");
    QStringList spoken;
    if (languages == look.end() || !languages->is_array()) return spoken;
    for (const auto& language : *languages) {
      // Entries of other types are skipped rather than failing the list: ["ru", "", 5, "en"] gives
      // "ru" and "en".
      if (language.is_string() && !language.get<std::string>().empty()) spoken.append(QString::fromStdString(language.get<std::string>()));
    }
    return spoken;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("языки речи не прочитались: ") + AppLog::Loggable(failure));
    return {};
  }
}

}  // namespace

ShellHudChoices ShellHudChoices::Stored() {
  auto style = std::make_shared<StoredStyleKey>("preset", QStringLiteral("none"), QStringLiteral("стиль с диска не прочитался: "),
                                                QStringLiteral("стиль не записался: "));
  auto target = std::make_shared<StoredStyleKey>("target", QString(), QStringLiteral("язык перевода с диска не прочитался: "),
                                                 QStringLiteral("язык перевода не записался: "));
  ShellHudChoices choices;
  // The closures share ownership of the keys, so copies of the choices see the same cached value,
  // and a key lives as long as any closure holding it.
  choices.StoredStyle = [style] { return style->Value(); };
  choices.StoredTarget = [target] { return target->Value(); };
  choices.RememberStyle = [style](const QString& preset) { style->Remember(preset); };
  choices.RememberTarget = [target](const QString& language) { target->Remember(language); };
  choices.SpokenLanguages = &SubtitleSpokenLanguages;
  return choices;
}
