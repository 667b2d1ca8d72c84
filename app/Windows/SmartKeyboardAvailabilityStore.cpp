#include "Windows/SmartKeyboardAvailabilityStore.h"

#include "Foundation/CoreBridge/LayoutFix.h"
#include "Windows/KeyboardLayouts.h"
#include "Windows/Registry.h"
#include "Windows/WindowsSpellChecker.h"
#include "Windows/Win32/Win32Constants.h"

QStringList SystemSmartKeyboardAvailabilitySource::PreferredLanguages() {
  Registry::OpenKey key(HKEY_CURRENT_USER, QStringLiteral("Control Panel\\International\\User Profile"));
  if (!key) return {};
  std::optional<Registry::Value> value = Registry::Read(key.get(), QStringLiteral("Languages"));
  if (!value || value->Type != REG_MULTI_SZ) return {};
  // NUL-separated names, ended by an empty one.
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(value->Data.constData()),
                                    value->Data.size() / 2);
  return text.split(QChar(u'\0'), Qt::SkipEmptyParts);
}

QStringList SystemSmartKeyboardAvailabilitySource::TypoLanguages() {
  try {
    using CoreBridge::Json;
    const Json answer = CoreBridge::LayoutFixKeyClasses({{"layouts", Json::array()}, {"pairs", Json::array()}});
    const auto found = answer.find("typoLanguages");
    if (found == answer.end() || !found->is_array()) return {};
    QStringList languages;
    for (const Json& language : *found) {
      if (language.is_string() && !language.get<std::string>().empty()) {
        languages.append(QString::fromStdString(language.get<std::string>()));
      }
    }
    return languages;
  } catch (const std::exception&) {
    return {};
  }
}

SmartKeyboardAvailabilityStore::SmartKeyboardAvailabilityStore(std::shared_ptr<ISmartKeyboardAvailabilitySource> source)
    : source_(std::move(source)), current_(Read()) {}

SmartKeyboardAvailabilityStore& SmartKeyboardAvailabilityStore::Shared() {
  static SmartKeyboardAvailabilityStore store(std::make_shared<SystemSmartKeyboardAvailabilitySource>());
  return store;
}

SmartKeyboardAvailabilityEvents& SmartKeyboardAvailabilityStore::Events() {
  static SmartKeyboardAvailabilityEvents events;
  return events;
}

SmartKeyboardAvailability SmartKeyboardAvailabilityStore::Read() {
  // The core is asked again until it answers a non-empty list.
  if (typoLanguages_.isEmpty()) typoLanguages_ = source_->TypoLanguages();
  return SmartKeyboardAvailability(KeyboardLayouts::InstalledLanguageTags(), typoLanguages_,
                                   source_->PreferredLanguages(), WindowsSpellChecker::SupportedLanguages());
}

SmartKeyboardAvailability SmartKeyboardAvailabilityStore::Current() const {
  std::lock_guard lock(mu_);
  return current_;
}

bool SmartKeyboardAvailabilityStore::Refresh() {
  {
    std::lock_guard lock(mu_);
    SmartKeyboardAvailability fresh = Read();
    if (fresh.SameAs(current_)) return false;
    current_ = std::move(fresh);
  }
  Q_EMIT Events().Changed(this);
  return true;
}
