#include "Dictation/SummaryNameSpans.h"

#include <algorithm>

#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/CoreRefusedException.h"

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

std::vector<Piece> Pieces(const QString& text, const QStringList& names) {
  if (text.isEmpty()) return {{QString(), false}};
  QStringList stems;
  try {
    stems = CoreBridge::MeetingSpeakerStems(names);
  } catch (const CoreRefusedException&) {
    return {{text, false}};
  }
  const std::vector<Span> spans = Found(text, stems);
  if (spans.empty()) return {{text, false}};
  std::vector<Piece> pieces;
  qsizetype at = 0;
  for (const Span& span : spans) {
    if (span.Start > at) pieces.push_back({text.mid(at, span.Start - at), false});
    pieces.push_back({text.mid(span.Start, span.Length), true});
    at = span.Start + span.Length;
  }
  if (at < text.size()) pieces.push_back({text.mid(at), false});
  return pieces;
}

}  // namespace SummaryNameSpans
