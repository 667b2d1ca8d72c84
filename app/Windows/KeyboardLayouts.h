#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The keyboard layouts installed for the user and the foreground application's layout, each
// described by an id, a language and what its keys type. Every member is safe from any thread.
namespace KeyboardLayouts {

struct Layout {
  std::int64_t Hkl = 0;
  QString Id;                       // "hkl:" and the handle's low 32 bits as 8 upper-case hex digits
  std::optional<QString> Language;  // "de", "en", "es", "fr", "it", "ru", "uk", or none
  bool AsciiCapable = false;
  // Scan code in decimal, then "s" with Shift, "c" with Caps Lock → the one character typed; a
  // dead key types the empty text.
  std::map<QString, QString> Table;
  bool operator==(const Layout&) const = default;
};

// Rebuilds every table: callers ask when layouts may have changed, not per key.
std::vector<Layout> Installed();
// The handles alone, cheap enough for every repair.
std::vector<std::int64_t> InstalledHkls();
std::int64_t ForegroundHkl();
std::optional<Layout> ForegroundLayout();
std::optional<QString> ForegroundLayoutId();
QStringList InstalledLanguageTags();
// Asks the foreground window to switch; answers whether the request was posted, not whether the
// application switched.
bool RequestSwitch(const Layout& layout);

QString IdOf(std::int64_t hkl);
std::optional<QString> LanguageOf(std::uint32_t primaryLanguage);
Layout Describe(std::int64_t hkl);
std::map<QString, QString> BuildTable(std::int64_t hkl);

}  // namespace KeyboardLayouts

// Scan code in decimal → "row,column" of the 48 letter-row keys (the space bar has no position).
const std::map<QString, QString>& KeyPositions();
