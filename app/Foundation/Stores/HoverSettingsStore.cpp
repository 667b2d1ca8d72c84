#include "Foundation/Stores/HoverSettingsStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SettingsRecords.h"

HoverSettingsStore::HoverSettingsStore() : HoverSettingsStore(AppFolders::InRoot(QStringLiteral("hover-settings.json"))) {}

HoverSettingsStore::HoverSettingsStore(QString path)
    : file_(std::move(path), {{CoreBridge::HoverSettingsDefault, CoreBridge::HoverSettingsDecode,
                               CoreBridge::HoverSettingsClamp, CoreBridge::HoverSettingsEncode},
                              QStringLiteral(".tmp")}) {}

QString HoverSettingsStore::Load() { return file_.Load(); }

void HoverSettingsStore::Save(const QString& canonicalJson) const { file_.Save(canonicalJson); }
