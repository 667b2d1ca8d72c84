/*
 * Turns plain text into HTML that a view can show with clickable https addresses, and decides
 * separately, at click time, whether an address may be opened.
 */
#include "Reports/ReportsText.h"

#include <QtCore/QRegularExpression>

namespace ReportsText {

QString Linked(const QString& text) {
  static const QRegularExpression address(QStringLiteral(R"(https://[^\s<>"']+)"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString linked;
  qsizetype at = 0;
  for (const QRegularExpressionMatch& match : address.globalMatch(text)) {
    linked += text.mid(at, match.capturedStart() - at).toHtmlEscaped();
    QString shown = match.captured();
    // A sentence's closing punctuation is not part of the address.
    while (!shown.isEmpty() && QStringLiteral(".,;:!?)").contains(shown.back())) shown.chop(1);
    const QString escaped = shown.toHtmlEscaped();
    linked += QStringLiteral("<a href=\"") + escaped + QStringLiteral("\">") + escaped + QStringLiteral("</a>");
    // Continues behind the shortened address, not behind the whole match, so trimmed punctuation
    // is still shown: a 20-character match at 5 that loses ")." sets this to 23, and both
    // characters are escaped with the following text.
    at = match.capturedStart() + shown.size();
  }
  linked += text.mid(at).toHtmlEscaped();
  return linked.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

std::optional<QUrl> OpenableLink(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
      !url.userInfo().isEmpty()) {
    return std::nullopt;
  }
  return url;
}

}  // namespace ReportsText
