#include "History/SummaryMarkdownShown.h"

namespace {

const QString MeetingLinkOpening = QStringLiteral("](pelkovox-meeting://");

}  // namespace

QString SummaryMarkdownShown::Readable(const QString& line) {
  QString text = line;
  text.remove(QStringLiteral("**"));
  // Each meeting link becomes its label; a link without its "[" or its ")" ends the walk and stays
  // as written.
  for (;;) {
    const qsizetype middle = text.indexOf(MeetingLinkOpening);
    const qsizetype start = middle < 0 ? -1 : text.lastIndexOf(QLatin1Char('['), middle);
    const qsizetype close = middle < 0 ? -1 : text.indexOf(QLatin1Char(')'), middle);
    if (start < 0 || close < 0) return text;
    text.replace(start, close - start + 1, text.mid(start + 1, middle - start - 1));
  }
}

bool SummaryMarkdownShown::IsFactLayer(const QString& markdown) {
  const QString trimmed = markdown.trimmed();
  return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}
