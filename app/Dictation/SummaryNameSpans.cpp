#include "Dictation/SummaryNameSpans.h"

#include <algorithm>

namespace SummaryNameSpans {

std::vector<Span> Found(const QString& text, const QStringList& stems) {
  std::vector<Span> spans;
  for (const QString& stem : stems) {
    if (stem.isEmpty()) continue;
    for (qsizetype at = text.indexOf(stem, 0, Qt::CaseSensitive); at >= 0;) {
      qsizetype end = at + stem.size();
      while (end < text.size() && text[end].isLetter()) ++end;
      // A stem inside a word is no name.
      if (at == 0 || !text[at - 1].isLetter()) spans.push_back({at, end - at});
      at = text.indexOf(stem, std::max(end, at + 1), Qt::CaseSensitive);
    }
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.Start < b.Start; });

  std::vector<Span> merged;
  for (const Span& span : spans) {
    if (!merged.empty() && span.Start <= merged.back().Start + merged.back().Length) {
      Span& last = merged.back();
      last.Length = std::max(last.Start + last.Length, span.Start + span.Length) - last.Start;
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

}  // namespace SummaryNameSpans
