/*
 * Puts a practice text and the layouts to the core, plays the spell checker when the core asks
 * about words, and splices the answer into a new string. The layout tables and their JSON form are
 * built once in the constructor and only read afterwards, so the engine itself keeps nothing from
 * one repair to the next. Typo repair and abbreviation samples also go backwards through the same
 * tables, from a character to its key. A refusal thrown by the core and an edit that does not fit
 * the text both end as an empty optional.
 */
#include "Demonstrations/DemoKeyboardEngine.h"

#include <array>
#include <map>

#include "Foundation/CoreRefusedException.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::Json;

// One layout as four rows of characters, where the index in a string is the key's column. A
// leading space fills column 0 in rows that have no key there, so the letters keep their columns
// in all three layouts.
struct DemoLayoutRows {
  const char* id;
  const char* language;
  bool asciiCapable;
  std::array<QString, 4> plain;
  std::array<QString, 4> shifted;
};

const std::vector<DemoLayoutRows>& LayoutRows() {
  static const std::vector<DemoLayoutRows> rows = {
      {"demo-en", "en", true,
       {u"`1234567890-="_s, u" qwertyuiop[]"_s, u" asdfghjkl;'\\"_s, u" zxcvbnm,./"_s},
       {u"~!@#$%^&*()_+"_s, u" QWERTYUIOP{}"_s, u" ASDFGHJKL:\"|"_s, u" ZXCVBNM<>?"_s}},
      {"demo-ru", "ru", false,
       {u"ё1234567890-="_s, u" йцукенгшщзхъ"_s, u" фывапролджэ\\"_s, u" ячсмитьбю."_s},
       {u"Ё!\"№;%:?*()_+"_s, u" ЙЦУКЕНГШЩЗХЪ"_s, u" ФЫВАПРОЛДЖЭ/"_s, u" ЯЧСМИТЬБЮ,"_s}},
      {"demo-uk", "uk", false,
       {u"'1234567890-="_s, u" йцукенгшщзхї"_s, u" фівапролджє\\"_s, u" ячсмитьбю."_s},
       {u"₴!\"№;%:?*()_+"_s, u" ЙЦУКЕНГШЩЗХЇ"_s, u" ФІВАПРОЛДЖЄ/"_s, u" ЯЧСМИТЬБЮ,"_s}},
  };
  return rows;
}

const QString kSpaceScanCode = u"57"_s;

// Each key of the grid types its row character; Caps Lock shifts letters only.
std::map<QString, QString> TableOf(const DemoLayoutRows& rows) {
  std::map<QString, QString> table;
  for (const auto& [scan, position] : KeyPositions()) {
    // A position is text in the form row,column. A key outside the rows, or one that lands on a
    // filler space, gets no entry at all.
    const QStringList parts = position.split(u',');
    const int row = parts.value(0).toInt();
    const int column = parts.value(1).toInt();
    if (row < 0 || row >= static_cast<int>(rows.plain.size()) || column >= rows.plain[row].size()) continue;
    const QChar plain = rows.plain[row].at(column);
    if (plain == u' ' || column >= rows.shifted[row].size()) continue;
    const QChar shifted = rows.shifted[row].at(column);
    // The suffixes are s for Shift, c for Caps Lock and sc for both. The q key gives q, Q, Q, q in
    // the order plain, s, c, sc, while the 1 key gives 1, !, 1, ! because Caps Lock leaves it
    // alone.
    const bool letter = plain.isLetter();
    table[scan] = QString(plain);
    table[scan + u"s"_s] = QString(shifted);
    table[scan + u"c"_s] = QString(letter ? shifted : plain);
    table[scan + u"sc"_s] = QString(letter ? plain : shifted);
  }
  // The space bar is added by hand, since the loop above treats a space in a row as no key.
  for (const QString& suffix : {u""_s, u"s"_s, u"c"_s, u"sc"_s}) table[kSpaceScanCode + suffix] = u" "_s;
  return table;
}

// The place of a key text's modifiers in the order KeyFor prefers them.
int ModifierRank(const QString& key) {
  // This test has to come first, because a key ending in sc also ends in c and would get rank 2.
  if (key.endsWith(u"sc"_s)) return 3;
  if (key.endsWith(u'c')) return 2;
  if (key.endsWith(u's')) return 1;
  return 0;
}

// Words are compared with their case, which is why HTML and html are both listed. A repair that
// needs a known word works only for the words here.
const std::map<QString, QStringList>& WordList() {
  static const std::map<QString, QStringList> words = {
      {u"en"_s, {u"hello"_s, u"HTML"_s, u"html"_s, u"be"_s, u"right"_s, u"back"_s}},
      {u"ru"_s, {u"привет"_s, u"мир"_s}},
      {u"uk"_s, {u"привіт"_s, u"світ"_s}},
  };
  return words;
}

}  // namespace

// A core passed in is held by reference and must outlive the engine. The fallback ownCore_ is
// declared before core_, so it already exists when the reference is bound to it.
DemoKeyboardEngine::DemoKeyboardEngine(SmartKeyboardCore* core) : core_(core != nullptr ? *core : ownCore_) {
  for (const DemoLayoutRows& rows : LayoutRows()) {
    layouts_.push_back({0, QString::fromLatin1(rows.id), QString::fromLatin1(rows.language), rows.asciiCapable, TableOf(rows)});
  }
  layoutsJson_ = SmartKeyboardCore::LayoutsJson(layouts_);
}

QString DemoKeyboardEngine::Cyrillic(const QString& pair) { return pair == u"en-uk"_s ? u"demo-uk"_s : u"demo-ru"_s; }

// The pointer leads into layouts_, which does not change after construction, so it stays valid as
// long as the engine.
const KeyboardLayouts::Layout* DemoKeyboardEngine::LayoutOf(const QString& id) const {
  for (const auto& layout : layouts_) {
    if (layout.Id == id) return &layout;
  }
  return nullptr;
}

// Searches the table in reverse and so visits every entry. Q on demo-en is typed both with Shift
// (rank 1) and with Caps Lock (rank 2), and the Shift key wins. Between equal ranks the first key
// in map order stays, because only a strictly lower rank replaces it.
std::optional<QString> DemoKeyboardEngine::KeyFor(const QString& character, const QString& layoutId) const {
  const KeyboardLayouts::Layout* layout = LayoutOf(layoutId);
  if (layout == nullptr) return std::nullopt;
  std::optional<QString> best;
  for (const auto& [key, typed] : layout->Table) {
    if (typed != character) continue;
    if (!best || ModifierRank(key) < ModifierRank(*best)) best = key;  // the map is in ordinal order
  }
  return best;
}

bool DemoKeyboardEngine::Knows(const QString& language, const QString& word) {
  const auto found = WordList().find(language);
  return found != WordList().end() && found->second.contains(word);
}

// Holds a short dialogue with the core: a Check decision is answered from the word list and the
// same request is sent again, a Replace decision is applied, and anything else means no change.
std::optional<QString> DemoKeyboardEngine::Sentence(const QString& text, const QString& active,
                                                    const QString& preferredCyrillic,
                                                    const SmartKeyboardSettings& settings, bool transformationsOnly) {
  SmartKeyboardSentenceRequest request;
  request.Text = text;
  request.AtStart = true;
  request.Active = active;
  request.Layouts = layoutsJson_;
  request.Pairs = settings.Strings("pairs");
  request.PreferredCyrillic = preferredCyrillic;
  request.NeverWords = settings.Strings("neverWords");
  request.LookBack = settings.Value("lookBack");
  request.Abbreviations = settings.Value("abbreviations");
  request.FixTypos = settings.FixTypos();
  request.Transformations = settings.Value("transformations");
  request.TransformationsOnly = transformationsOnly;
  using Action = SmartKeyboardSentenceDecision::Action;
  // The limit ends the dialogue with none if the core keeps asking for words.
  for (int turn = 0; turn < 4; ++turn) {
    std::optional<SmartKeyboardSentenceDecision> decision;
    try {
      decision = core_.Sentence(request);
    } catch (const CoreRefusedException&) {
      return std::nullopt;
    }
    if (!decision) return std::nullopt;
    if (decision->Kind == Action::Check) {
      CoreBridge::Request known = CoreBridge::Request::array();
      for (const auto& item : decision->Items) {
        known.push_back({{"language", item.Language.toStdString()},
                         {"word", item.Word.toStdString()},
                         {"known", Knows(item.Language, item.Word)}});
      }
      // The answers of this turn replace those of the turn before; they are not added up.
      request.Known = known;
      continue;
    }
    if (decision->Kind != Action::Replace) return std::nullopt;
    const auto& span = decision->Replacement;
    // The span counts QString units and must lie within the text and still cover the very
    // characters the core calls Original. Replacing start 0, length 6 of "ghbdtn " puts the new
    // word in front of the kept space.
    if (span.Start < 0 || span.Length < 0 || span.Start + span.Length > text.size()) return std::nullopt;
    if (text.mid(span.Start, span.Length) != span.Original) return std::nullopt;
    return text.left(span.Start) + span.Text + text.mid(span.Start + span.Length);
  }
  return std::nullopt;
}

std::optional<QString> DemoKeyboardEngine::LastWord(const QString& text, const SmartKeyboardSettings& settings,
                                                    const QString& preferredCyrillic) {
  std::optional<SmartKeyboardCore::Conversion> conversion;
  try {
    // The text counts as typed on demo-en whatever the page shows, so only the preferred Cyrillic
    // layout varies.
    conversion = core_.ConvertByLetters({{"text", text.toStdString()},
                                         {"layouts", layoutsJson_},
                                         {"pairs", CoreBridge::Nodes(settings.Strings("pairs"))},
                                         {"current", "demo-en"},
                                         {"preferredCyrillic", preferredCyrillic.toStdString()},
                                         {"asciiCapableLayoutId", "demo-en"},
                                         {"lastWord", true},
                                         {"atStart", true}});
  } catch (const CoreRefusedException&) {
    return std::nullopt;
  }
  if (!conversion || !conversion->StartUtf16 || !conversion->Original) return std::nullopt;
  const int start = *conversion->StartUtf16;
  // Original has to match everything from the start to the end of the text, trailing spaces
  // included, because that whole tail is replaced. In "hello ghbdtn   " a start of 6 passes only
  // if Original holds the word and its three spaces.
  if (start < 0 || start > text.size() || text.mid(start) != *conversion->Original) return std::nullopt;
  return text.left(start) + conversion->Text;
}

std::optional<QString> DemoKeyboardEngine::Typo(const QString& text, const SmartKeyboardSettings& settings) {
  if (!settings.FixTypos() || text.isEmpty()) return std::nullopt;
  const QChar boundary = text.back();
  if (boundary != u'\n' && boundary != u' ') return std::nullopt;
  // Walks back from the boundary to the previous white space. For "првиет " begin goes from 6 to 0
  // and the word is the six characters before the space; after two spaces in a row the word is
  // empty and nothing is repaired.
  qsizetype begin = text.size() - 1;
  while (begin > 0 && !text.at(begin - 1).isSpace()) --begin;
  const QString word = text.mid(begin, text.size() - 1 - begin);
  if (word.isEmpty()) return std::nullopt;
  const auto space = KeyFor(u" "_s, u"demo-ru"_s);
  if (!space) return std::nullopt;
  SmartKeyboardTypoRequest request;
  for (const QChar character : word) {
    // The core gets keys, not characters, so one character that demo-ru cannot type ends the
    // repair.
    const auto key = KeyFor(QString(character), u"demo-ru"_s);
    if (!key) return std::nullopt;
    request.Keys << *key;
  }
  request.Boundary = boundary == u'\n' ? u"enter"_s : *space;
  request.Active = u"demo-ru"_s;
  request.Layouts = layoutsJson_;
  request.NeverWords = settings.Strings("neverWords");
  using Action = SmartKeyboardTypoDecision::Action;
  try {
    // The first call must come back as a question. The same request, now with the word list's
    // answers, goes out a second time for the decision.
    const auto asked = core_.Typo(request);
    if (!asked || asked->Kind != Action::Ask) return std::nullopt;
    request.TypedKnown = Knows(asked->Language, asked->Word);
    // The only spelling guess on offer is for this one word; any other word goes back with an
    // empty list.
    request.Guesses = asked->Word == u"првиет"_s ? QStringList{u"привет"_s} : QStringList{};
    QStringList known;
    for (const QString& variant : asked->Variants) {
      if (Knows(asked->Language, variant)) known << variant;
    }
    request.Known = known;
    const auto decided = core_.Typo(request);
    if (!decided || decided->Kind != Action::Replace) return std::nullopt;
    const SmartKeyboardTypoEdit& edit = decided->Replacement.Edit;
    if (edit.DeleteCount < 0 || edit.DeleteCount > text.size()) return std::nullopt;
    // The count runs back from the end of the text, boundary included. A count of 7 on "првиет "
    // removes the space too, so edit.Text has to supply it again.
    return text.left(text.size() - edit.DeleteCount) + edit.Text;
  } catch (const CoreRefusedException&) {
    return std::nullopt;
  }
}

// Finds the key for each letter on the language's own layout and reads the same key on the other
// one: HTML in English becomes РЕЬД on demo-ru. One letter without a key on either side gives
// none, not a partial sample.
std::optional<QString> DemoKeyboardEngine::AbbreviationSample(const QString& abbreviation, const QString& language) const {
  const KeyboardLayouts::Layout* source = nullptr;
  for (const auto& layout : layouts_) {
    if (layout.Language == language) {
      source = &layout;
      break;
    }
  }
  const KeyboardLayouts::Layout* target = LayoutOf(language == u"en"_s ? u"demo-ru"_s : u"demo-en"_s);
  if (source == nullptr || target == nullptr) return std::nullopt;
  QString sample;
  for (const QChar character : abbreviation) {
    const auto key = KeyFor(QString(character), source->Id);
    if (!key) return std::nullopt;
    const auto typed = target->Table.find(*key);
    if (typed == target->Table.end() || typed->second.isEmpty()) return std::nullopt;
    sample += typed->second;
  }
  return sample;
}
