#include "Settings/MarkedText.h"

namespace MarkedText {

std::vector<Run> Runs(const QString& text) {
  std::vector<Run> runs;
  const auto plain = [&runs](const QString& part) {
    if (!part.isEmpty()) runs.push_back({part, Style::Plain});
  };
  qsizetype p = 0;
  while (p < text.size()) {
    const qsizetype bold = text.indexOf(QStringLiteral("**"), p);
    const qsizetype bracket = text.indexOf(u'[', p);
    if (bold < 0 && bracket < 0) break;
    const bool bracketFirst = bracket >= 0 && (bold < 0 || bracket < bold);
    const qsizetype at = bracketFirst ? bracket : bold;
    plain(text.mid(p, at - p));
    if (bracketFirst) {
      const qsizetype close = text.indexOf(u']', at + 1);
      const bool linkForm = close >= 0 && close + 1 < text.size() && text[close + 1] == u'(' &&
                            text.indexOf(u')', close + 1) >= 0;
      if (!linkForm) {
        plain(QStringLiteral("["));
        p = at + 1;
        continue;
      }
      runs.push_back({text.mid(at + 1, close - at - 1), Style::Item});
      p = text.indexOf(u')', close + 1) + 1;
      continue;
    }
    const qsizetype end = text.indexOf(QStringLiteral("**"), at + 2);
    if (end < 0) {
      plain(text.mid(at));
      return runs;
    }
    runs.push_back({text.mid(at + 2, end - at - 2), Style::Bold});
    p = end + 2;
  }
  plain(text.mid(p));
  return runs;
}

}  // namespace MarkedText
