#include "Windows/WindowsSpellChecker.h"

#include <stdexcept>

#include "Windows/Win32/NativeMethods.h"

namespace {

constexpr int kGuessCount = 3;

// Initialises COM on the calling thread; true when it must be balanced (already initialised
// counts too, as Windows counts it).
bool InitialiseCom() {
  return NativeMethods::CoInitializeEx(nullptr, COINIT_MULTITHREADED) >= 0;
}

void Succeeded(HRESULT result, const char* call) {
  if (result < 0) throw ComException(result, QString::fromLatin1(call));
}

ComPtr<ISpellCheckerFactory> CreateFactory() {
  void* object = nullptr;
  Succeeded(NativeMethods::CoCreateInstance(CLSID_SpellCheckerFactory, nullptr, CLSCTX_INPROC_SERVER,
                                            ISpellCheckerFactory::Iid, &object),
            "CoCreateInstance(SpellCheckerFactory)");
  return ComPtr<ISpellCheckerFactory>::Adopt(static_cast<ISpellCheckerFactory*>(object));
}

QStringList LanguagesOf(ISpellCheckerFactory* factory) {
  IEnumString* languages = nullptr;
  Succeeded(factory->get_SupportedLanguages(&languages), "get_SupportedLanguages");
  auto owned = ComPtr<IEnumString>::Adopt(languages);
  return WindowsSpellChecker::Strings(owned.get());
}

bool MatchesLanguage(const QString& tag, const QString& language) {
  return tag.compare(language, Qt::CaseInsensitive) == 0 ||
         tag.startsWith(language + QLatin1Char('-'), Qt::CaseInsensitive);
}

// Whether the checker reports an error for the word. Throws ComException.
bool HasError(ISpellChecker* checker, const QString& word) {
  IEnumSpellingError* errors = nullptr;
  Succeeded(checker->Check(reinterpret_cast<LPCWSTR>(word.utf16()), &errors), "ISpellChecker::Check");
  auto ownedErrors = ComPtr<IEnumSpellingError>::Adopt(errors);
  ISpellingError* error = nullptr;
  Succeeded(errors->Next(&error), "IEnumSpellingError::Next");
  return ComPtr<ISpellingError>::Adopt(error).get() != nullptr;
}

}  // namespace

QStringList WindowsSpellChecker::SupportedLanguages() {
  bool comInitialised = InitialiseCom();
  QStringList languages;
  try {
    languages = LanguagesOf(CreateFactory().get());
  } catch (const ComException&) {
    languages.clear();
  }
  if (comInitialised) NativeMethods::CoUninitialize();
  return languages;
}

QStringList WindowsSpellChecker::Strings(IEnumString* enumerator) {
  QStringList texts;
  if (enumerator == nullptr) return texts;
  for (;;) {
    LPWSTR text = nullptr;
    ULONG fetched = 0;
    HRESULT result = enumerator->Next(1, &text, &fetched);
    Succeeded(result, "IEnumString::Next");
    if (fetched == 0) return texts;
    texts.append(text == nullptr ? QString() : QString::fromUtf16(text));
    NativeMethods::CoTaskMemFree(text);
  }
}

WindowsSpellChecker::Session::Session(ComPtr<ISpellChecker> checker, bool comInitialised)
    : checker_(std::move(checker)), comInitialised_(comInitialised) {}

WindowsSpellChecker::Session::~Session() {
  Dispose();
}

std::unique_ptr<WindowsSpellChecker::Session> WindowsSpellChecker::Session::Open(const QString& language) {
  bool comInitialised = InitialiseCom();
  try {
    ComPtr<ISpellCheckerFactory> factory = CreateFactory();
    for (const QString& tag : LanguagesOf(factory.get())) {
      if (!MatchesLanguage(tag, language)) continue;
      ISpellChecker* checker = nullptr;
      Succeeded(factory->CreateSpellChecker(reinterpret_cast<LPCWSTR>(tag.utf16()), &checker),
                "CreateSpellChecker");
      return std::unique_ptr<Session>(new Session(ComPtr<ISpellChecker>::Adopt(checker), comInitialised));
    }
  } catch (const ComException&) {
  }
  if (comInitialised) NativeMethods::CoUninitialize();
  return nullptr;
}

WindowsSpellChecker::Result WindowsSpellChecker::Session::CheckWord(const QString& word) {
  if (disposed_) throw std::logic_error("WindowsSpellChecker.Session is disposed");
  try {
    if (!HasError(checker_.get(), word)) return {true, {}};
    IEnumString* suggestions = nullptr;
    Succeeded(checker_->Suggest(reinterpret_cast<LPCWSTR>(word.utf16()), &suggestions), "ISpellChecker::Suggest");
    auto ownedSuggestions = ComPtr<IEnumString>::Adopt(suggestions);
    return {false, Strings(ownedSuggestions.get()).mid(0, kGuessCount)};
  } catch (const ComException&) {
    return {std::nullopt, {}};
  }
}

std::optional<bool> WindowsSpellChecker::Session::IsKnown(const QString& word) {
  if (disposed_) throw std::logic_error("WindowsSpellChecker.Session is disposed");
  try {
    return !HasError(checker_.get(), word);
  } catch (const ComException&) {
    return std::nullopt;
  }
}

void WindowsSpellChecker::Session::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  checker_ = ComPtr<ISpellChecker>();
  if (comInitialised_) NativeMethods::CoUninitialize();
}

WindowsSpellChecker::Result WindowsSpellChecker::Check(const QString& word, const QString& language) {
  std::unique_ptr<Session> session = Session::Open(language);
  if (!session) return {std::nullopt, {}};
  return session->CheckWord(word);
}
