#include "Windows/Speaker.h"

#include "Foundation/SystemFailureException.h"
#include "Windows/ComFactory.h"

namespace {

// The voice language of a two-letter code; empty when it has none.
QString LanguageId(const QString& code) {
  static const std::pair<const char*, const char*> kIds[] = {
      {"en", "409"}, {"ru", "419"}, {"uk", "422"}, {"de", "407"}, {"es", "40A"}, {"fr", "40C"},
      {"it", "410"}, {"pt", "416"}, {"pl", "415"}, {"ja", "411"}, {"ko", "412"}, {"zh", "804"},
  };
  if (code.size() != 2) return {};
  for (const auto& [language, id] : kIds) {
    if (code == QLatin1String(language)) return QLatin1String(id);
  }
  return {};
}

QString Escaped(QString text) {
  return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
      .replace(QLatin1Char('<'), QLatin1String("&lt;"))
      .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// One speech text, each language's piece inside a voice element asking for that language.
QString SpeechText(const std::vector<Speaker::Segment>& segments) {
  QString text;
  for (const Speaker::Segment& segment : segments) {
    const QString trimmed = segment.Text.trimmed();
    if (trimmed.isEmpty()) continue;
    const QString id = LanguageId(segment.Language);
    if (!id.isEmpty()) text += QStringLiteral("<voice required=\"Language=") + id + QStringLiteral("\">");
    text += Escaped(trimmed) + QLatin1Char(' ');
    if (!id.isEmpty()) text += QStringLiteral("</voice>");
  }
  return text;
}

}  // namespace

bool Speaker::Toggle(const std::vector<Segment>& segments) {
  if (IsSpeaking()) {
    Stop();
    return false;
  }
  const QString text = SpeechText(segments);
  if (text.isEmpty()) return false;
  ISpVoice& voice = Voice();
  const std::u16string wide = text.toStdU16String();
  const HRESULT result = voice.Speak(wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_XML, nullptr);
  if (result < 0) throw SystemFailureException::RefusedByWindows(QStringLiteral("SAPI не стал читать"), result);
  return true;
}

bool Speaker::IsSpeaking() {
  if (!voice_) return false;
  SPVOICESTATUS status;
  if (voice_->GetStatus(&status, nullptr) < 0) return false;
  return status.dwRunningState == SPRS_IS_SPEAKING;
}

void Speaker::Stop() {
  if (voice_) voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
}

void Speaker::Dispose() {
  Stop();
  voice_ = ComPtr<ISpVoice>();
}

ISpVoice& Speaker::Voice() {
  if (!voice_) {
    try {
      voice_ = ComFactory::Create<ISpVoice>(CLSID_SpVoice);
    } catch (const ComException& failure) {
      throw SystemFailureException::NotAvailable(QStringLiteral("голосов SAPI нет: ") + QString::fromUtf8(failure.what()));
    }
  }
  return *voice_.get();
}
