#include "History/SummaryMarkdownShown.h"

#include <QtCore/QUrl>

#include <algorithm>

namespace {

const QString MeetingScheme = QStringLiteral("pelkovox-meeting");
const QString MeetingLinkOpening = QStringLiteral("](pelkovox-meeting://");

// The first Markdown link "[label](https://…)" at or after `from`: where its "[" stands, its end
// (after ")"), its label and its address; none when there is no more.
struct FoundLink {
  qsizetype Start = -1;
  qsizetype End = -1;
  QString Label;
  QString Address;
};

FoundLink NextHttpsLink(const QString& text, qsizetype from) {
  const QString opening = QStringLiteral("](https://");
  for (qsizetype middle = text.indexOf(opening, from); middle >= 0; middle = text.indexOf(opening, middle + 1)) {
    const qsizetype start = text.lastIndexOf(QLatin1Char('['), middle);
    const qsizetype close = text.indexOf(QLatin1Char(')'), middle);
    // An image's "![…](…)" stays text: nothing of it is fetched or followed.
    if (start < from || close < 0 || (start > 0 && text[start - 1] == QLatin1Char('!'))) continue;
    const QString address = text.mid(middle + 2, close - middle - 2);
    if (address.contains(QLatin1Char(' ')) || !QUrl(address, QUrl::StrictMode).isValid()) continue;
    return {start, close + 1, text.mid(start + 1, middle - start - 1), address};
  }
  return {};
}

void AppendPlain(std::vector<SummaryMarkdownShown::Run>& runs, const QString& text) {
  if (text.isEmpty()) return;
  if (!runs.empty() && runs.back().Link.isEmpty()) {
    runs.back().Text += text;
  } else {
    runs.push_back({text, QString()});
  }
}

// Plain text with its https links made runs of their own.
void AppendWithHttpsLinks(std::vector<SummaryMarkdownShown::Run>& runs, const QString& text) {
  qsizetype at = 0;
  for (FoundLink link = NextHttpsLink(text, at); link.Start >= 0; link = NextHttpsLink(text, at)) {
    AppendPlain(runs, text.mid(at, link.Start - at));
    runs.push_back({link.Label, link.Address});
    at = link.End;
  }
  AppendPlain(runs, text.mid(at));
}

// The line without bold markers, cut at its meeting links: each piece of text before a link with
// the link's label and address; the rest after the last link has no label. Each link found is
// replaced by its label and the search starts again from the start, so a link whose label held
// another ends up as one link over the whole label. A link without its "[" or its ")" ends the
// walk, and it stays in the rest as written.
struct MeetingLinkPiece {
  QString Before;
  QString Label;
  QString Link;
};

std::vector<MeetingLinkPiece> MeetingLinkPieces(const QString& line) {
  struct Span {
    qsizetype Start;
    qsizetype Length;
    QString Link;
  };
  QString text = line;
  text.remove(QStringLiteral("**"));
  std::vector<Span> links;
  for (;;) {
    const qsizetype middle = text.indexOf(MeetingLinkOpening);
    const qsizetype start = middle < 0 ? -1 : text.lastIndexOf(QLatin1Char('['), middle);
    const qsizetype close = middle < 0 ? -1 : text.indexOf(QLatin1Char(')'), middle);
    if (start < 0 || close < 0) break;
    const QString label = text.mid(start + 1, middle - start - 1);
    const qsizetype removed = close + 1 - start - label.size();
    // Links found inside this one become part of its label; those after it move back.
    std::erase_if(links, [&](const Span& link) { return link.Start <= close && link.Start + link.Length > start; });
    for (Span& link : links) {
      if (link.Start > close) link.Start -= removed;
    }
    links.push_back({start, label.size(), text.mid(middle + 2, close - middle - 2)});
    text.replace(start, close + 1 - start, label);
  }
  std::sort(links.begin(), links.end(), [](const Span& a, const Span& b) { return a.Start < b.Start; });
  std::vector<MeetingLinkPiece> pieces;
  qsizetype at = 0;
  for (const Span& link : links) {
    pieces.push_back({text.mid(at, link.Start - at), text.mid(link.Start, link.Length), link.Link});
    at = link.Start + link.Length;
  }
  pieces.push_back({text.mid(at), QString(), QString()});
  return pieces;
}

}  // namespace

QString SummaryMarkdownShown::Readable(const QString& line) {
  QString readable;
  for (const MeetingLinkPiece& piece : MeetingLinkPieces(line)) readable += piece.Before + piece.Label;
  return readable;
}

std::vector<SummaryMarkdownShown::Run> SummaryMarkdownShown::Runs(const QString& line) {
  std::vector<Run> runs;
  for (const MeetingLinkPiece& piece : MeetingLinkPieces(line)) {
    AppendWithHttpsLinks(runs, piece.Before);
    if (!piece.Link.isEmpty()) runs.push_back({piece.Label, piece.Link});
  }
  return runs;
}

bool SummaryMarkdownShown::IsFactLayer(const QString& markdown) {
  const QString trimmed = markdown.trimmed();
  return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

bool SummaryMarkdownShown::Followed(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  return url.scheme() == QStringLiteral("https") || url.scheme() == MeetingScheme;
}
