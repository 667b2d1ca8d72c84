#pragma once

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <nlohmann/json.hpp>

#include "Foundation/InterfaceLanguageRules.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Settings/SettingsWindow.h"

// Every block of a settings page and what it holds: the items of cards, groups and stacks, both
// sides of a split line and a row's control, in page order.
inline QVariantList AllSettingsBlocks(const QVariantList& blocks) {
  QVariantList all;
  for (const QVariant& block : blocks) {
    const QVariantMap map = block.toMap();
    all.append(map);
    for (const char* part : {"items", "left", "right"}) {
      all.append(AllSettingsBlocks(map.value(QString::fromLatin1(part)).toList()));
    }
    if (map.contains(QStringLiteral("control"))) all.append(AllSettingsBlocks({map.value(QStringLiteral("control"))}));
  }
  return all;
}

// Clicks the page's button with that caption key, as the user would; false when the page has none.
inline bool ClickSettingsButton(SettingsWindow& settings, const char* key) {
  const QString caption = settings.Texts().get_Item(QString::fromLatin1(key));
  for (const QVariant& block : AllSettingsBlocks(settings.Blocks())) {
    const QVariantMap map = block.toMap();
    if (map.value(QStringLiteral("kind")) != QStringLiteral("button") || map.value(QStringLiteral("text")) != caption) continue;
    settings.act(map.value(QStringLiteral("action")).toString(), true);
    return true;
  }
  return false;
}

// Picks an interface language in the general section's list, as the user would.
inline bool ChooseInterfaceLanguage(SettingsWindow& settings, const QString& code) {
  settings.Show(QStringLiteral("general"));
  for (const QVariant& block : AllSettingsBlocks(settings.Blocks())) {
    const QVariantMap map = block.toMap();
    if (map.value(QStringLiteral("kind")) != QStringLiteral("choice")) continue;
    settings.act(map.value(QStringLiteral("action")).toString(), InterfaceLanguageRules::Offered().indexOf(code) + 1);
    return true;
  }
  return false;
}

// Writes one key of the dictation settings file through its store, as another part of the program
// would.
inline void StoreDictationSetting(const QString& file, const char* key, nlohmann::json value) {
  DictationSettingsStore store(file);
  nlohmann::json settings = nlohmann::json::parse(store.Load().toStdString());
  settings[key] = std::move(value);
  store.Save(QString::fromStdString(settings.dump()));
}
