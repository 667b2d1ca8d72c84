/*
 * Hands out a speech voice whose results live in the desk's shell state under the desk lock, not
 * in the voice object, so several voices share one record and one end time. Speak splits its text
 * into pieces, records them, moves speechEnds forward and then passes the plain text to the
 * application's thread. GetStatus compares the desk clock with speechEnds, so the reported state
 * does not depend on whether a real engine is still talking. The driver reads the record back and
 * decides whether CreateVoice succeeds.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QString>
#include <QtTextToSpeech/QTextToSpeech>

#include <mutex>

#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/Desk/DeskMediaObjects.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Sapi.h"

// The speech voice: it records every text with the language each voice element asks for, speaks
// for a time that grows with the text on the desk clock, and reads the text aloud through the
// system's speech engine when one is installed.

namespace desk {

namespace {

constexpr HRESULT SPERR_UNSUPPORTED_FORMAT = static_cast<HRESULT>(0x80045001);
constexpr std::int64_t kMsPerCharacter = 60;

// The escaped ampersand is replaced last, and each search goes on after the character just put in,
// so text is unescaped only once: an escaped ampersand followed by "lt;" ends as those four
// characters, not as a bracket.
std::u16string Unescaped(std::u16string text) {
  for (const auto& [entity, character] : {std::pair<std::u16string, std::u16string>{u"&lt;", u"<"},
                                          {u"&gt;", u">"}, {u"&amp;", u"&"}}) {
    for (std::size_t at = text.find(entity); at != std::u16string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), character);
    }
  }
  return text;
}

// The pieces of a speech text: plain text, and voice elements asking for a language. False for
// an element the voice does not know or one left open.
bool Pieces(const std::u16string& xml, std::vector<std::pair<std::u16string, std::u16string>>& pieces) {
  const std::u16string open = u"<voice required=\"Language=";
  std::u16string language;
  bool inside = false;
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t tag = xml.find(u'<', at);
    // When no tag is left, tag is npos and the huge length makes substr take the rest of the text.
    const std::u16string text = Unescaped(xml.substr(at, tag - at));
    if (!text.empty()) pieces.emplace_back(inside ? language : u"", text);
    if (tag == std::u16string::npos) break;
    // A second opening inside a voice element matches neither branch, so nesting is refused.
    if (!inside && xml.compare(tag, open.size(), open) == 0) {
      const std::size_t end = xml.find(u"\">", tag);
      if (end == std::u16string::npos) return false;
      language = xml.substr(tag + open.size(), end - tag - open.size());
      inside = true;
      at = end + 2;
    } else if (inside && xml.compare(tag, 8, u"</voice>") == 0) {
      inside = false;
      at = tag + 8;
    } else {
      return false;
    }
  }
  return !inside;
}

// Reads the text aloud on the application's thread when the system has a speech engine.
void SayAloud(const QString& text) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QTextToSpeech::availableEngines().isEmpty()) return;
  // The functor runs at once on the application's thread or is queued to it, so the engine is
  // created and used on one thread. It holds its own copy of the text because Speak may have
  // returned by then.
  QMetaObject::invokeMethod(application, [text] {
    static QTextToSpeech* speech = new QTextToSpeech(QCoreApplication::instance());
    if (text.isEmpty()) speech->stop();
    else speech->say(text);
  });
}

class Voice final : public ComObject<ISpVoice> {
 public:
  HRESULT Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) override {
    const std::int64_t now = Desktop::Current().clock.Now();
    if ((flags & SPF_PURGEBEFORESPEAK) != 0) {
      std::lock_guard lock(Desktop::Current().mu);
      // Pulling the end back to now makes the sum below start from now instead of after the
      // earlier texts.
      Desktop::Current().shell.speechEnds = now;
    }
    if (text == nullptr) {
      SayAloud(QString());
      return S_OK;
    }
    SpokenText spoken{text, flags, {}};
    if ((flags & SPF_IS_XML) != 0) {
      if (!Pieces(spoken.xml, spoken.pieces)) return SPERR_UNSUPPORTED_FORMAT;
    } else {
      spoken.pieces.emplace_back(u"", spoken.xml);
    }
    std::u16string plain;
    for (const auto& piece : spoken.pieces) plain += piece.second;
    {
      std::lock_guard lock(Desktop::Current().mu);
      Desktop::Current().shell.spokenTexts.push_back(spoken);
      // A new text queues behind what is still being spoken: with now at 1000, an end of 1600 and
      // 10 characters, the new end is 1600 + 600 = 2200. Had the old end passed already, the new
      // one would be 1000 + 600 = 1600.
      Desktop::Current().shell.speechEnds = std::max(Desktop::Current().shell.speechEnds, now) + kMsPerCharacter * static_cast<std::int64_t>(plain.size());
      // The text is already in the record here, so stream numbers start at 1.
      if (streamNumber != nullptr) *streamNumber = static_cast<ULONG>(Desktop::Current().shell.spokenTexts.size());
    }
    SayAloud(QString::fromStdU16String(plain));
    return S_OK;
  }

  HRESULT GetStatus(SPVOICESTATUS* status, LPWSTR* bookmark) override {
    if (status == nullptr) return E_POINTER;
    if (bookmark != nullptr) *bookmark = nullptr;
    *status = SPVOICESTATUS{};
    const std::int64_t now = Desktop::Current().clock.Now();
    std::lock_guard lock(Desktop::Current().mu);
    status->dwRunningState = now < Desktop::Current().shell.speechEnds ? SPRS_IS_SPEAKING : SPRS_DONE;
    return S_OK;
  }
};

}  // namespace

HRESULT CreateVoice(const IID& interfaceId, void** object) {
  {
    std::lock_guard lock(Desktop::Current().mu);
    if (!Desktop::Current().shell.voicesInstalled) return REGDB_E_CLASSNOTREG;
  }
  auto* voice = new Voice;
  const HRESULT result = voice->QueryInterface(interfaceId, object);
  // Gives up the creating reference. The caller's reference comes from QueryInterface, and when
  // that fails nothing keeps the voice alive.
  voice->Release();
  return result;
}

std::vector<SpokenText> Driver::SpokenTexts() {
  std::lock_guard lock(Desk().mu);
  return Desk().shell.spokenTexts;
}

void Driver::SetVoicesInstalled(bool installed) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.voicesInstalled = installed;
}

}  // namespace desk
