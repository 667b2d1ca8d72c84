#include "Windows/KeyboardLayouts.h"

#include <array>

#include "Windows/Win32/NativeMethods.h"

using namespace NativeMethods;

namespace {

// The letter rows by scan code; 0 marks a place without a key.
constexpr std::array<std::array<std::uint16_t, 13>, 4> kRows = {{
    {0x29, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D},
    {0, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B},
    {0, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2B},
    {0x56, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0, 0},
}};
constexpr std::uint16_t kSpaceBar = 0x39;

HKL Handle(std::int64_t hkl) { return reinterpret_cast<HKL>(static_cast<std::intptr_t>(hkl)); }

// What the key types in one state: none, the empty text for a dead key, or one character.
std::optional<QString> Translate(UINT vk, UINT scan, bool shift, bool caps, HKL layout) {
  BYTE state[256] = {};
  if (shift) state[VK_SHIFT] = 0x80;
  if (caps) state[VK_CAPITAL] = 1;
  WCHAR buffer[8] = {};
  const int count = ToUnicodeEx(vk, scan, state, buffer, 8, 4, layout);
  if (count < 0) {
    // Clears the dead key, should the layout have kept it pending.
    const BYTE none[256] = {};
    WCHAR ignored[8] = {};
    ToUnicodeEx(VK_SPACE, kSpaceBar, none, ignored, 8, 4, layout);
    return QString();
  }
  if (count == 1 && buffer[0] != 0) return QString(QChar(buffer[0]));
  return std::nullopt;
}

void AddKey(std::map<QString, QString>& table, std::uint16_t scan, HKL layout) {
  const UINT vk = MapVirtualKeyExW(scan, MAPVK_VSC_TO_VK_EX, layout);
  if (vk == 0) return;
  const std::pair<const char*, std::pair<bool, bool>> states[] = {
      {"", {false, false}}, {"s", {true, false}}, {"c", {false, true}}, {"sc", {true, true}}};
  for (const auto& [suffix, state] : states) {
    if (auto typed = Translate(vk, scan, state.first, state.second, layout)) {
      table[QString::number(scan) + QLatin1String(suffix)] = *typed;
    }
  }
}

}  // namespace

namespace KeyboardLayouts {

std::vector<std::int64_t> InstalledHkls() {
  const int count = GetKeyboardLayoutList(0, nullptr);
  if (count <= 0) return {};
  std::vector<HKL> handles(static_cast<std::size_t>(count));
  const int filled = GetKeyboardLayoutList(count, handles.data());
  std::vector<std::int64_t> hkls;
  for (int i = 0; i < filled; ++i) hkls.push_back(reinterpret_cast<std::intptr_t>(handles[i]));
  return hkls;
}

std::vector<Layout> Installed() {
  std::vector<Layout> layouts;
  for (const std::int64_t hkl : InstalledHkls()) layouts.push_back(Describe(hkl));
  return layouts;
}

std::int64_t ForegroundHkl() {
  const HWND window = GetForegroundWindow();
  if (window == nullptr) return 0;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (thread == 0) return 0;
  return reinterpret_cast<std::intptr_t>(GetKeyboardLayout(thread));
}

std::optional<Layout> ForegroundLayout() {
  const std::int64_t hkl = ForegroundHkl();
  if (hkl == 0) return std::nullopt;
  return Describe(hkl);
}

std::optional<QString> ForegroundLayoutId() {
  const std::int64_t hkl = ForegroundHkl();
  if (hkl == 0) return std::nullopt;
  return IdOf(hkl);
}

QStringList InstalledLanguageTags() {
  QStringList tags;
  for (const std::int64_t hkl : InstalledHkls()) {
    WCHAR name[85] = {};
    const int length = LCIDToLocaleName(static_cast<LCID>(hkl & 0xFFFF), name, 85, 0);
    if (length > 0 && name[0] != 0) {
      tags << QString::fromUtf16(name);
    } else if (const auto language = LanguageOf(hkl & 0x3FF)) {
      tags << *language;
    }
  }
  return tags;
}

bool RequestSwitch(const Layout& layout) {
  const HWND window = GetForegroundWindow();
  if (window == nullptr) return false;
  return PostMessageW(window, WM_INPUTLANGCHANGEREQUEST, 0, static_cast<LPARAM>(layout.Hkl)) != 0;
}

QString IdOf(std::int64_t hkl) {
  return QStringLiteral("hkl:") +
         QStringLiteral("%1").arg(static_cast<std::uint32_t>(hkl), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QString> LanguageOf(std::uint32_t primaryLanguage) {
  switch (primaryLanguage) {
    case 0x07: return QStringLiteral("de");
    case 0x09: return QStringLiteral("en");
    case 0x0A: return QStringLiteral("es");
    case 0x0C: return QStringLiteral("fr");
    case 0x10: return QStringLiteral("it");
    case 0x19: return QStringLiteral("ru");
    case 0x22: return QStringLiteral("uk");
  }
  return std::nullopt;
}

Layout Describe(std::int64_t hkl) {
  Layout layout;
  layout.Hkl = hkl;
  layout.Id = IdOf(hkl);
  layout.Language = LanguageOf(static_cast<std::uint32_t>(hkl & 0x3FF));
  static const QStringList ascii = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"),
                                    QStringLiteral("fr"), QStringLiteral("it")};
  layout.AsciiCapable = layout.Language && ascii.contains(*layout.Language);
  layout.Table = BuildTable(hkl);
  return layout;
}

std::map<QString, QString> BuildTable(std::int64_t hkl) {
  std::map<QString, QString> table;
  for (const auto& row : kRows)
    for (const std::uint16_t scan : row)
      if (scan != 0) AddKey(table, scan, Handle(hkl));
  AddKey(table, kSpaceBar, Handle(hkl));
  return table;
}

}  // namespace KeyboardLayouts

const std::map<QString, QString>& KeyPositions() {
  static const std::map<QString, QString> positions = [] {
    std::map<QString, QString> built;
    for (std::size_t row = 0; row < kRows.size(); ++row)
      for (std::size_t column = 0; column < kRows[row].size(); ++column)
        if (kRows[row][column] != 0) built[QString::number(kRows[row][column])] = QStringLiteral("%1,%2").arg(row).arg(column);
    return built;
  }();
  return positions;
}
