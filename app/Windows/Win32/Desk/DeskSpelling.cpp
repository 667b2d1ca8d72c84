/*
 * Spell checks text with Hunspell behind the Windows spell checking interfaces. The factory offers
 * a tag only if both of its dictionary files are in the desk's folder, and a checker it creates
 * shares the loaded dictionary with other checkers of the same file pair. Check cuts the text into
 * words and reports just the number of unknown ones through an enumerator; Suggest returns
 * Hunspell's list. Two kinds of lock are used, the desk lock for settings and counters and one
 * lock per dictionary for Hunspell calls, and the code here does not hold both at once.
 */
#include "Windows/Win32/Desk/DeskSpelling.h"

#include <hunspell/hunspell.hxx>

#include <QtCore/QString>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/Desk/Desktop.h"

namespace desk {

namespace {

constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);

// Windows' tags of the dictionaries the desk knows, in the order the factory lists them.
constexpr const char* kTags[] = {"en-US", "ru-RU", "uk-UA"};

// One loaded dictionary. Hunspell is not safe for concurrent calls, so each has its own lock.
struct Dictionary {
  std::mutex mu;
  std::unique_ptr<Hunspell> hunspell;
};

// Turns the tag en-US into the path folder/en_US, to which callers append .aff and .dic.
std::filesystem::path FileStem(const std::filesystem::path& folder, const QString& tag) {
  QString stem = tag;
  stem.replace(QLatin1Char('-'), QLatin1Char('_'));
  return folder / stem.toStdString();
}

bool Installed(const std::filesystem::path& folder, const QString& tag) {
  // With an error code passed in, is_regular_file returns false for a missing folder or file
  // instead of throwing.
  std::error_code error;
  std::filesystem::path stem = FileStem(folder, tag);
  return std::filesystem::is_regular_file(stem.string() + ".aff", error) &&
         std::filesystem::is_regular_file(stem.string() + ".dic", error);
}

// Loading a large dictionary takes a while, so each file pair is loaded once per process.
std::shared_ptr<Dictionary> Load(const std::filesystem::path& stem) {
  static std::mutex mu;
  static std::map<std::filesystem::path, std::shared_ptr<Dictionary>> loaded;
  // Held through the load, so two threads asking for the same pair cannot both load it. A thread
  // that wants a different pair waits as well.
  std::lock_guard lock(mu);
  std::shared_ptr<Dictionary>& dictionary = loaded[stem];
  if (!dictionary) {
    dictionary = std::make_shared<Dictionary>();
    dictionary->hunspell =
        std::make_unique<Hunspell>((stem.string() + ".aff").c_str(), (stem.string() + ".dic").c_str());
  }
  return dictionary;
}

std::filesystem::path DictionaryFolder() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  // Returns a copy, so the disk checks and the loading that follow run without the desk lock.
  return desk.shell.dictionaryFolder;
}

// A text the caller frees with CoTaskMemFree.
LPWSTR TaskText(const QString& text) {
  // The size leaves out the closing NUL: "en-US" has 5 units and gets room for 6.
  auto* copy = static_cast<WCHAR*>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.utf16(), text.size() * sizeof(WCHAR));
  copy[text.size()] = 0;
  return copy;
}

class EnumString final : public ComObject<IEnumString> {
 public:
  explicit EnumString(std::vector<QString> texts) : texts_(std::move(texts)) {}
  HRESULT Next(ULONG count, LPWSTR* elements, ULONG* fetched) override {
    if (elements == nullptr) return E_POINTER;
    ULONG given = 0;
    // The position is kept between calls: of three texts, a call for two gives two and S_OK, the
    // next call for two gives one and S_FALSE, and a further one gives none and S_FALSE.
    for (; given < count && next_ < texts_.size(); ++given) {
      elements[given] = TaskText(texts_[next_++]);
      if (elements[given] == nullptr) return E_OUTOFMEMORY;
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<QString> texts_;
  std::size_t next_ = 0;
};

class SpellingError final : public ComObject<ISpellingError> {};

// Counts down the errors found by Check: after two errors, the first two calls give an object and
// S_OK, the third gives null and S_FALSE.
class EnumSpellingError final : public ComObject<IEnumSpellingError> {
 public:
  explicit EnumSpellingError(int errors) : left_(errors) {}
  HRESULT Next(ISpellingError** value) override {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    if (left_ == 0) return S_FALSE;
    --left_;
    *value = new SpellingError;
    return S_OK;
  }

 private:
  int left_;
};

// A word is a run of letters, marks, digits, apostrophes and hyphens; anything else separates.
bool InWord(QChar c) {
  return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-');
}

class SpellChecker final : public ComObject<ISpellChecker> {
 public:
  SpellChecker(QString tag, std::shared_ptr<Dictionary> dictionary)
      : tag_(std::move(tag)), dictionary_(std::move(dictionary)) {}

  HRESULT get_LanguageTag(LPWSTR* value) override {
    if (value == nullptr) return E_POINTER;
    *value = TaskText(tag_);
    return *value == nullptr ? E_OUTOFMEMORY : S_OK;
  }

  HRESULT Check(LPCWSTR text, IEnumSpellingError** value) override {
    if (text == nullptr || value == nullptr) return E_POINTER;
    *value = nullptr;
    if (ChecksFail()) return E_FAIL;
    int errors = 0;
    for (const QString& word : Words(QString::fromUtf16(text))) {
      // Taken anew for each word, so checkers that share the dictionary can take turns during a
      // long text. A word misspelt twice counts as two errors.
      std::lock_guard lock(dictionary_->mu);
      if (!dictionary_->hunspell->spell(word.toStdString())) ++errors;
    }
    *value = new EnumSpellingError(errors);
    return S_OK;
  }

  HRESULT Suggest(LPCWSTR word, IEnumString** value) override {
    if (word == nullptr || value == nullptr) return E_POINTER;
    *value = nullptr;
    if (ChecksFail()) return E_FAIL;
    std::vector<std::string> suggestions;
    {
      std::lock_guard lock(dictionary_->mu);
      suggestions = dictionary_->hunspell->suggest(QString::fromUtf16(word).toStdString());
    }
    std::vector<QString> texts;
    for (const std::string& suggestion : suggestions) texts.push_back(QString::fromStdString(suggestion));
    *value = new EnumString(std::move(texts));
    return S_OK;
  }

 private:
  // Read on each Check and Suggest, so the switch also affects checkers that exist already.
  static bool ChecksFail() {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    return desk.shell.spellChecksFail;
  }

  static std::vector<QString> Words(const QString& text) {
    std::vector<QString> words;
    qsizetype start = -1;
    // Goes one step past the last character so that a word reaching the end is closed too: in "Hi,
    // don't" the first word is cut at i = 2 and the second, starting at 4, at i = 9.
    for (qsizetype i = 0; i <= text.size(); ++i) {
      bool inside = i < text.size() && InWord(text[i]);
      if (inside && start < 0) start = i;
      if (!inside && start >= 0) {
        words.push_back(text.mid(start, i - start));
        start = -1;
      }
    }
    return words;
  }

  QString tag_;
  std::shared_ptr<Dictionary> dictionary_;
};

class SpellCheckerFactory final : public ComObject<ISpellCheckerFactory> {
 public:
  HRESULT get_SupportedLanguages(IEnumString** value) override {
    if (value == nullptr) return E_POINTER;
    {
      Desktop& desk = Desktop::Current();
      std::lock_guard lock(desk.mu);
      ++desk.shell.supportedLanguageReads;
    }
    *value = new EnumString(Supported());
    return S_OK;
  }

  HRESULT IsSupported(LPCWSTR languageTag, BOOL* value) override {
    if (languageTag == nullptr || value == nullptr) return E_POINTER;
    // The comparison is exact and case-sensitive, so "en-us" is not found where "en-US" is listed.
    std::vector<QString> supported = Supported();
    *value = std::find(supported.begin(), supported.end(), QString::fromUtf16(languageTag)) != supported.end();
    return S_OK;
  }

  HRESULT CreateSpellChecker(LPCWSTR languageTag, ISpellChecker** value) override {
    if (languageTag == nullptr || value == nullptr) return E_POINTER;
    *value = nullptr;
    QString tag = QString::fromUtf16(languageTag);
    std::vector<QString> supported = Supported();
    if (std::find(supported.begin(), supported.end(), tag) == supported.end()) return E_INVALIDARG;
    {
      // The block ends the desk lock before DictionaryFolder takes it for itself and before a load
      // that may be slow. Refused tags have returned above and are not counted.
      Desktop& desk = Desktop::Current();
      std::lock_guard lock(desk.mu);
      ++desk.shell.spellCheckersCreated;
    }
    *value = new SpellChecker(tag, Load(FileStem(DictionaryFolder(), tag)));
    return S_OK;
  }

 private:
  static std::vector<QString> Supported() {
    // Looks at the disk on each call, so a file pair added to or removed from the folder shows in
    // the next answer. The order stays that of kTags.
    std::filesystem::path folder = DictionaryFolder();
    std::vector<QString> tags;
    for (const char* tag : kTags) {
      if (Installed(folder, QLatin1String(tag))) tags.push_back(QLatin1String(tag));
    }
    return tags;
  }
};

}  // namespace

HRESULT CreateSpellCheckerFactory(const IID& interfaceId, void** object) {
  return HandOut(new SpellCheckerFactory, interfaceId, object);
}

}  // namespace desk
