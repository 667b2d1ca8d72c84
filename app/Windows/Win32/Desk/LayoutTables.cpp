#include "Windows/Win32/Desk/LayoutTables.h"

#include <QtCore/QString>

#include <map>

namespace desk {

namespace {

// The keys of the four letter rows and the space bar, in the US order of their characters.
constexpr WORD kScans[] = {0x29, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                           0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,
                           0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2B,
                           0x56, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x39};

// Virtual keys of those scan codes on a US keyboard: every layout here but the German one.
constexpr WORD kUsVks[] = {0xC0, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0xBD, 0xBB,
                           'Q',  'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDB, 0xDD,
                           'A',  'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xBA, 0xDE, 0xDC,
                           0xE2, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBF, 0x20};

constexpr WORD kGermanVks[] = {0xDC, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0xDB, 0xDD,
                               'Q',  'W', 'E', 'R', 'T', 'Z', 'U', 'I', 'O', 'P', 0xBA, 0xBB,
                               'A',  'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xC0, 0xDE, 0xBF,
                               0xE2, 'Y', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBD, 0x20};

constexpr std::size_t kKeyCount = sizeof(kScans) / sizeof(kScans[0]);

// Builds a layout from its characters in scan order; `dead` lists (scan, shifted) pairs.
LayoutTable Make(std::int64_t hkl, std::u16string locale, const WORD* vks, std::u16string_view plain,
                 std::u16string_view shift, std::initializer_list<std::pair<WORD, bool>> dead = {}) {
  LayoutTable table{hkl, static_cast<LANGID>(hkl & 0xFFFF), std::move(locale), {}};
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    KeyDef key{kScans[i], vks[i], plain[i], shift[i], false, false};
    for (const auto& [scan, shifted] : dead) {
      if (scan != key.scan) continue;
      (shifted ? key.deadShift : key.deadPlain) = true;
    }
    table.keys.push_back(key);
  }
  return table;
}

constexpr std::u16string_view kUsPlain = u"`1234567890-=qwertyuiop[]asdfghjkl;'\\\\zxcvbnm,./ ";
constexpr std::u16string_view kUsShift = u"~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"||ZXCVBNM<>? ";

std::vector<LayoutTable> Build() {
  std::vector<LayoutTable> layouts;
  layouts.push_back(Make(kEnUs, u"en-US", kUsVks, kUsPlain, kUsShift));
  layouts.push_back(Make(kRuRu, u"ru-RU", kUsVks, u"ё1234567890-=йцукенгшщзхъфывапролджэ\\/ячсмитьбю. ",
                         u"Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/|ЯЧСМИТЬБЮ, "));
  layouts.push_back(Make(kUkUa, u"uk-UA", kUsVks, u"'1234567890-=йцукенгшщзхїфівапролджєґ/ячсмитьбю. ",
                         u"~!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЇФІВАПРОЛДЖЄҐ|ЯЧСМИТЬБЮ, "));
  layouts.push_back(Make(kUsInternational, u"en-US", kUsVks, kUsPlain, kUsShift,
                         {{0x29, false}, {0x29, true}, {0x07, true}, {0x28, false}, {0x28, true}}));
  layouts.push_back(Make(kDeDe, u"de-DE", kGermanVks, u"^1234567890ß´qwertzuiopü+asdfghjklöä#<yxcvbnm,.- ",
                         u"°!\"§$%&/()=?`QWERTZUIOPÜ*ASDFGHJKLÖÄ'>YXCVBNM;:_ ", {{0x29, false}, {0x0D, false},
                                                                                 {0x0D, true}}));
  layouts.push_back(Make(kPlPl, u"pl-PL", kUsVks, kUsPlain, kUsShift));
  // The Chinese input method's layout types as the US keyboard while its composition is closed.
  layouts.push_back(Make(kZhCn, u"zh-CN", kUsVks, kUsPlain, kUsShift));
  return layouts;
}

}  // namespace

bool KeyDef::CapsActsAsShift() const {
  return plain != shift && QChar(plain).isLetter() && QChar(plain).toUpper() == QChar(shift);
}

const KeyDef* LayoutTable::ByScan(WORD scan) const {
  for (const auto& key : keys)
    if (key.scan == scan) return &key;
  return nullptr;
}

const KeyDef* LayoutTable::ByVk(WORD vk) const {
  for (const auto& key : keys)
    if (key.vk == vk) return &key;
  return nullptr;
}

const std::vector<LayoutTable>& KnownLayouts() {
  static const std::vector<LayoutTable> layouts = Build();
  return layouts;
}

const LayoutTable* FindLayout(std::int64_t hkl) {
  for (const auto& layout : KnownLayouts())
    if (layout.hkl == hkl) return &layout;
  return nullptr;
}

const std::vector<ControlKey>& ControlKeys() {
  static const std::vector<ControlKey> keys = {
      {0x01, 0x1B},   {0x0E, 0x08},   {0x0F, 0x09},   {0x1C, 0x0D},   {0x1D, 0xA2},   {0xE01D, 0xA3},
      {0x2A, 0xA0},   {0x36, 0xA1},   {0x38, 0xA4},   {0xE038, 0xA5}, {0x3A, 0x14},   {0x45, 0x90},
      {0xE05B, 0x5B}, {0xE05C, 0x5C}, {0xE04B, 0x25}, {0xE048, 0x26}, {0xE04D, 0x27}, {0xE050, 0x28},
      {0xE047, 0x24}, {0xE04F, 0x23}, {0xE053, 0x2E}, {0x3B, 0x70},   {0x3C, 0x71},   {0x3D, 0x72},
      {0x3E, 0x73},   {0x3F, 0x74},   {0x40, 0x75},   {0x41, 0x76},   {0x42, 0x77},   {0x43, 0x78},
      {0x44, 0x79},   {0x57, 0x7A},   {0x58, 0x7B}};
  return keys;
}

std::optional<char16_t> Compose(char16_t dead, char16_t next) {
  if (next == u' ') return dead;
  static const std::map<char16_t, char16_t> marks = {{u'`', 0x300}, {u'´', 0x301}, {u'\'', 0x301},
                                                     {u'^', 0x302}, {u'~', 0x303}, {u'"', 0x308}};
  const auto mark = marks.find(dead);
  if (mark == marks.end()) return std::nullopt;
  const QString composed =
      QString(QChar(next)).append(QChar(mark->second)).normalized(QString::NormalizationForm_C);
  if (composed.size() != 1) return std::nullopt;
  return composed.at(0).unicode();
}

}  // namespace desk
