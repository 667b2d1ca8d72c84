#include "Foundation/Stores/SubtitleAppearanceStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/FirstRunLanguageDefaults.h"
#include "Foundation/Stores/StoreFile.h"

SubtitleAppearanceStore::SubtitleAppearanceStore()
    : SubtitleAppearanceStore(AppFolders::InRoot(QStringLiteral("subtitles.json"))) {}

SubtitleAppearanceStore::SubtitleAppearanceStore(QString path, QString interfaceLanguage)
    : path_(path),
      interfaceLanguage_(std::move(interfaceLanguage)),
      file_(std::move(path), {{CoreBridge::SubtitleAppearanceDefault, CoreBridge::SubtitleAppearanceDecode,
                               CoreBridge::SubtitleAppearanceClamp, CoreBridge::SubtitleAppearanceEncode},
                              QStringLiteral(".tmp"),
                              CoreSettingsFile::Refused::SetAside,
                              QStringLiteral("вид субтитров «%1» не читается: ")}) {}

QString SubtitleAppearanceStore::Load() {
  if (!StoreFile::Exists(path_)) {
    const QString firstRun = FirstRunLanguageDefaults::SubtitleAppearance(interfaceLanguage_);
    try {
      Save(firstRun);
    } catch (const StoreException& cause) {
      file_.ThrowUnreadable(cause);
    }
    return firstRun;
  }
  return file_.Load();
}

SubtitleAppearanceEvents& SubtitleAppearanceStore::Events() {
  static SubtitleAppearanceEvents events;
  return events;
}

void SubtitleAppearanceStore::Save(const QString& canonicalJson) const {
  file_.Save(canonicalJson);
  Q_EMIT Events().Saved();
}
