#pragma once

#include "Windows/Win32/Com.h"
#include "Windows/Win32/Win32Constants.h"

// The system spell checker's interfaces, with only the methods the program calls and those before
// them (a COM method is found by its position).

struct IEnumString : IUnknown {
  static constexpr IID Iid{0x00000101, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  // S_FALSE with no element at the end; each text is freed by the caller with CoTaskMemFree.
  virtual HRESULT Next(ULONG count, LPWSTR* elements, ULONG* fetched) = 0;

 protected:
  ~IEnumString() = default;
};

struct ISpellingError : IUnknown {
  static constexpr IID Iid{0xB7C82D61, 0xFBE8, 0x4B47, {0x9B, 0x27, 0x6C, 0x0D, 0x2E, 0x0D, 0xE0, 0xA3}};

 protected:
  ~ISpellingError() = default;
};

struct IEnumSpellingError : IUnknown {
  static constexpr IID Iid{0x803E3BD4, 0x2828, 0x4410, {0x82, 0x90, 0x41, 0x8D, 0x1D, 0x73, 0xC7, 0x62}};
  // S_FALSE and a null error when there are no more.
  virtual HRESULT Next(ISpellingError** value) = 0;

 protected:
  ~IEnumSpellingError() = default;
};

struct ISpellChecker : IUnknown {
  static constexpr IID Iid{0xB6FD0B71, 0xE2BC, 0x4653, {0x8D, 0x05, 0xF1, 0x97, 0xE4, 0x12, 0x77, 0x0B}};
  virtual HRESULT get_LanguageTag(LPWSTR* value) = 0;
  virtual HRESULT Check(LPCWSTR text, IEnumSpellingError** value) = 0;
  virtual HRESULT Suggest(LPCWSTR word, IEnumString** value) = 0;

 protected:
  ~ISpellChecker() = default;
};

struct ISpellCheckerFactory : IUnknown {
  static constexpr IID Iid{0x8E018A9D, 0x2415, 0x4677, {0xBF, 0x08, 0x79, 0x4E, 0xA6, 0x1F, 0x94, 0xBB}};
  virtual HRESULT get_SupportedLanguages(IEnumString** value) = 0;
  virtual HRESULT IsSupported(LPCWSTR languageTag, BOOL* value) = 0;
  virtual HRESULT CreateSpellChecker(LPCWSTR languageTag, ISpellChecker** value) = 0;

 protected:
  ~ISpellCheckerFactory() = default;
};

inline constexpr CLSID CLSID_SpellCheckerFactory{
    0x7AB36653, 0x1796, 0x484B, {0xBD, 0xFA, 0xE7, 0x4F, 0x1D, 0xB7, 0xC1, 0xDC}};
