/*
 * Binds one settings file to the core's default, decode and encode functions for the style;
 * loading and saving are then plain calls to the shared settings-file type.
 */
#include "Foundation/Stores/TranslationStyleStore.h"

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SettingsRecords.h"

TranslationStyleStore::TranslationStyleStore()
    : TranslationStyleStore(AppFolders::InRoot(QStringLiteral("translation-style.json"))) {}

// The initialisers are matched by position, so their order must follow the fields they fill.
TranslationStyleStore::TranslationStyleStore(QString path)
    : file_(std::move(path),
            {{CoreBridge::TranslationStyleDefault, CoreBridge::TranslationStyleDecode, nullptr,
              CoreBridge::TranslationStyleEncode},
             QStringLiteral(".new"),
             CoreSettingsFile::Refused::KeepInPlace,
             {},
             false}) {}

QString TranslationStyleStore::Load() { return file_.Load(); }

void TranslationStyleStore::Save(const QString& text) const { file_.Save(text); }
