#include "Onboarding/ConsentText.h"

namespace ConsentText {

using namespace Qt::StringLiterals;

QStringList Sentences(const QString& text) {
  QStringList sentences;
  qsizetype start = 0;
  const auto keep = [&sentences](const QString& sentence) {
    if (!sentence.isEmpty()) sentences.append(sentence);
  };
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    const QChar mark = text[i];
    if ((mark == u'.' || mark == u'!' || mark == u'?') && text[i + 1] == u' ') {
      keep(text.mid(start, i + 1 - start).trimmed());
      start = i + 2;
    }
  }
  keep(text.mid(start).trimmed());
  return sentences;
}

QList<TextPiece> LeadBold(const QString& text, const std::optional<QString>& combination) {
  QList<TextPiece> pieces;
  const qsizetype colon = text.indexOf(u':');
  QString rest = text;
  if (colon >= 1 && colon <= 60) {
    pieces.append({PieceKind::Bold, text.left(colon)});
    rest = text.mid(colon);
  }
  if (combination) pieces += KeyCapText::Compose(rest, *combination, true);
  else pieces.append({PieceKind::Text, rest});
  return pieces;
}

QList<QList<TextPiece>> ReportBullets(const Strings& strings) {
  const struct {
    const char16_t* key;
    const char16_t* combination;
  } rows[] = {
      {u"windows.onboarding.usage.reports.dictation", u"Ctrl+Alt+Shift+B"},
      {u"windows.onboarding.usage.reports.keyboard", u"Ctrl+Alt+Shift+K"},
      {u"windows.onboarding.usage.reports.send", nullptr},
      {u"windows.onboarding.usage.reports.log", nullptr},
      {u"windows.onboarding.usage.reports.training", nullptr},
  };
  QList<QList<TextPiece>> bullets;
  for (const auto& row : rows) {
    const QString text = strings.get_Item(QString::fromUtf16(row.key));
    bullets.append(row.combination != nullptr ? LeadBold(text, QString::fromUtf16(row.combination)) : LeadBold(text));
  }
  return bullets;
}

}  // namespace ConsentText
