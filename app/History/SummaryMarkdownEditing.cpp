/*
 * Turns a Markdown text and a selection into an edited text plus the selection to show afterwards,
 * for paragraph styles, lists, links and inline markers. Commands on lines widen the selection to
 * whole lines, rewrite each of them through a callback and select the rewritten block. Commands
 * within a line splice a replacement into the text and keep the words selected rather than their
 * markers, so that a second press can undo the first. Nothing is remembered between calls: whether
 * a toggle adds or removes is read from the text itself. Offsets count QString's UTF-16 units.
 */
#include "History/SummaryMarkdownEditing.h"

#include <algorithm>

namespace {

const QChar lineFeed = QLatin1Char('\n');
const QChar asterisk = QLatin1Char('*');

// The length of the run of decimal digits followed by ". " at the line's start; 0 when none.
qsizetype NumberedPrefixLength(const QString& line) {
  qsizetype digits = 0;
  while (digits < line.size() && line[digits].isDigit()) ++digits;
  // The dot and the space are both required: "12. milk" gives 4, while "12.milk" or "2024 plan"
  // gives 0 and counts as plain text.
  if (digits == 0 || !line.mid(digits).startsWith(QStringLiteral(". "))) return 0;
  return digits + 2;
}

// The space after the marker keeps a line opening with bold text, such as "**Note**", from passing
// for a bullet.
bool HasBulletPrefix(const QString& line) {
  return line.size() >= 2 && (line.startsWith(QStringLiteral("- ")) || line.startsWith(QStringLiteral("* ")));
}

// The run of "*" just before `end` (exclusive) and just from `begin` onwards.
qsizetype AsterisksEndingAt(const QString& text, qsizetype end) {
  qsizetype run = 0;
  while (end - run > 0 && text[end - run - 1] == asterisk) ++run;
  return run;
}

qsizetype AsterisksStartingAt(const QString& text, qsizetype begin) {
  qsizetype run = 0;
  while (begin + run < text.size() && text[begin + run] == asterisk) ++run;
  return run;
}

}  // namespace

// Start is clamped first because the room left for the length depends on it. In a text of 5, {3,
// 10} becomes {3, 2} and {9, 4} becomes {5, 0}, a caret at the end.
SummaryMarkdownEditing::Selection SummaryMarkdownEditing::Normalized(Selection selection, const QString& text) {
  const qsizetype start = std::clamp<qsizetype>(selection.Start, 0, text.size());
  const qsizetype length = std::clamp<qsizetype>(selection.Length, 0, text.size() - start);
  return Selection{start, length};
}

// Does no clamping of its own, so `selection` must already lie within `text`. `newSelection` is
// counted in the resulting text, not in the old one.
SummaryMarkdownEditing::Edit SummaryMarkdownEditing::Replacing(const QString& text, Selection selection,
                                                               const QString& replacement, Selection newSelection) {
  return Edit{text.left(selection.Start) + replacement + text.mid(selection.Start + selection.Length), newSelection};
}

qsizetype SummaryMarkdownEditing::LineAt(qsizetype offset, const QStringList& lines) {
  if (lines.isEmpty()) return 0;
  qsizetype sum = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    sum += lines[i].size() + (i > 0 ? 1 : 0);
    if (sum >= offset) return i;
  }
  return lines.size() - 1;
}

SummaryMarkdownEditing::SelectedLineRange SummaryMarkdownEditing::SelectedLines(const QString& text,
                                                                                 Selection selection) {
  const Selection where = Normalized(selection, text);
  const QStringList lines = text.split(lineFeed);
  const qsizetype first = LineAt(where.Start, lines);
  // A selection that ends right after a line feed does not take in the following line.
  const qsizetype last = LineAt(std::max(where.Start, where.Start + where.Length - 1), lines);
  return SelectedLineRange{first, last, where};
}

SummaryMarkdownEditing::Edit SummaryMarkdownEditing::TransformLines(const QString& text, Selection selection,
                                                                    const LineTransformation& transformation) {
  const SelectedLineRange range = SelectedLines(text, selection);
  QStringList lines = text.split(lineFeed);
  // The callback gets the index within the selected block, not within the text, which lets a
  // numbered list begin at 1 wherever it stands.
  for (qsizetype i = range.First; i <= range.Last; ++i) lines[i] = transformation(lines[i], i - range.First);
  const QString before = lines.mid(0, range.First).join(lineFeed);
  const QString block = lines.mid(range.First, range.Last - range.First + 1).join(lineFeed);
  // Tests the line index rather than whether `before` is empty: when the only line above is blank,
  // `before` is empty too, yet its line feed still moves the block to offset 1.
  const qsizetype start = before.size() + (range.First > 0 ? 1 : 0);
  return Edit{lines.join(lineFeed), Selection{start, block.size()}};
}

QString SummaryMarkdownEditing::WithoutHeadingPrefix(const QString& line) {
  qsizetype hashes = 0;
  while (hashes < line.size() && line[hashes] == QLatin1Char('#')) ++hashes;
  // Hashes without a space after them are no heading, so "#tag" and a bare "##" come back
  // unchanged, while "## Plan" gives "Plan".
  if (hashes == 0 || hashes >= line.size() || line[hashes] != QLatin1Char(' ')) return line;
  return line.mid(hashes + 1);
}

QString SummaryMarkdownEditing::WithoutListPrefix(const QString& line) {
  if (HasBulletPrefix(line)) return line.mid(2);
  const qsizetype numbered = NumberedPrefixLength(line);
  return numbered > 0 ? line.mid(numbered) : line;
}

bool SummaryMarkdownEditing::HasListPrefix(const QString& line, bool numbered) {
  return numbered ? NumberedPrefixLength(line) > 0 : HasBulletPrefix(line);
}

// Replaces the old prefix instead of stacking onto it: style 2 turns "### 2. Goals" into "##
// Goals". Any style other than 1 or 2 leaves a plain paragraph.
SummaryMarkdownEditing::Edit SummaryMarkdownEditing::ApplyParagraphStyle(int style, const QString& text,
                                                                         Selection selection) {
  const QString prefix = style == 1 ? QStringLiteral("# ") : style == 2 ? QStringLiteral("## ") : QString();
  return TransformLines(text, selection, [&](const QString& line, qsizetype) {
    return prefix + WithoutListPrefix(WithoutHeadingPrefix(line));
  });
}

SummaryMarkdownEditing::Edit SummaryMarkdownEditing::ToggleList(bool numbered, const QString& text,
                                                                Selection selection) {
  const SelectedLineRange range = SelectedLines(text, selection);
  const QStringList lines = text.split(lineFeed);
  bool allListed = true;
  // One line without the wanted marker, a blank one included, is enough to make the whole block a
  // list. Bullets do not count as numbered, so asking for numbers turns "- a" into "1. a" rather
  // than "a".
  for (qsizetype i = range.First; i <= range.Last && allListed; ++i) allListed = HasListPrefix(lines[i], numbered);
  if (allListed) {
    return TransformLines(text, selection, [](const QString& line, qsizetype) { return WithoutListPrefix(line); });
  }
  return TransformLines(text, selection, [numbered](const QString& line, qsizetype index) {
    const QString marker = numbered ? QString::number(index + 1) + QStringLiteral(". ") : QStringLiteral("- ");
    return marker + WithoutListPrefix(WithoutHeadingPrefix(line));
  });
}

SummaryMarkdownEditing::Edit SummaryMarkdownEditing::InsertLink(const QString& address, const QString& text,
                                                                Selection selection) {
  const Selection where = Normalized(selection, text);
  if (address.isEmpty()) return Edit{text, where};
  const QString selected = text.mid(where.Start, where.Length);
  // With nothing selected the address doubles as the label. The label ends up selected, one past
  // the bracket: "see docs" with "docs" selected, {4, 4}, ends with {5, 4}.
  const QString label = selected.isEmpty() ? address : selected;
  const QString link = QLatin1Char('[') + label + QStringLiteral("](") + address + QLatin1Char(')');
  return Replacing(text, where, link, Selection{where.Start + 1, label.size()});
}

qsizetype SummaryMarkdownEditing::AsteriskRunAtStart(const QString& text) { return AsterisksStartingAt(text, 0); }

qsizetype SummaryMarkdownEditing::AsteriskRunAtEnd(const QString& text) {
  return AsterisksEndingAt(text, text.size());
}

std::optional<SummaryMarkdownEditing::Replacement> SummaryMarkdownEditing::TogglingItalic(const QString& selected,
                                                                                          qsizetype start) {
  const qsizetype a = AsteriskRunAtStart(selected);
  const qsizetype b = AsteriskRunAtEnd(selected);
  // In a selection made of asterisks alone both runs count the same characters; this check also
  // keeps the length of `inner` above zero.
  if (a == 0 || b == 0 || a + b >= selected.size()) return std::nullopt;
  const QString inner = selected.mid(a, selected.size() - a - b);
  // An odd run holds an italic marker, an even one only bold pairs. So "***x***" loses one
  // asterisk per side and stays bold as "**x**", while "**x**" gains one and becomes "***x***".
  if (a % 2 == 1 && b % 2 == 1) {
    return Replacement{QString(a - 1, asterisk) + inner + QString(b - 1, asterisk), Selection{start + a - 1, inner.size()}};
  }
  return Replacement{asterisk + selected + asterisk, Selection{start + a + 1, inner.size()}};
}

std::optional<SummaryMarkdownEditing::Replacement> SummaryMarkdownEditing::TogglingBold(const QString& selected,
                                                                                        qsizetype start) {
  const qsizetype a = AsteriskRunAtStart(selected);
  const qsizetype b = AsteriskRunAtEnd(selected);
  if (a == 0 || b == 0 || a + b >= selected.size()) return std::nullopt;
  const QString inner = selected.mid(a, selected.size() - a - b);
  // Bold needs two asterisks on both sides. "*x*" therefore grows to "***x***", and "***x***"
  // shrinks to "*x*", which leaves the italics in place.
  if (a < 2 || b < 2) {
    return Replacement{QStringLiteral("**") + selected + QStringLiteral("**"), Selection{start + a + 2, inner.size()}};
  }
  return Replacement{QString(a - 2, asterisk) + inner + QString(b - 2, asterisk), Selection{start + a - 2, inner.size()}};
}

SummaryMarkdownEditing::Edit SummaryMarkdownEditing::ToggleInline(const QString& marker, const QString& text,
                                                                  Selection selection) {
  const Selection where = Normalized(selection, text);
  if (marker.isEmpty()) return Edit{text, where};
  const qsizetype width = marker.size();
  // A bare caret gets an empty pair of markers and lands between them: "**" at offset 1 of "ab"
  // gives "a****b" with the caret at 3.
  if (where.Length == 0) return Replacing(text, where, marker + marker, Selection{where.Start + width, 0});

  const QString selected = text.mid(where.Start, where.Length);
  // Asterisks are tried before the general comparison below, which would take half of a "**" for
  // an italic marker. No value means the selection lacks asterisks at one end or holds nothing
  // else, and the general steps decide.
  std::optional<Replacement> asterisks;
  if (marker == QStringLiteral("*")) asterisks = TogglingItalic(selected, where.Start);
  else if (marker == QStringLiteral("**")) asterisks = TogglingBold(selected, where.Start);
  if (asterisks) return Replacing(text, where, asterisks->Text, asterisks->Where);

  // The length check stops a single marker from being matched as both the opening and the closing
  // one.
  if (selected.size() >= 2 * width && selected.startsWith(marker) && selected.endsWith(marker)) {
    const QString inner = selected.mid(width, selected.size() - 2 * width);
    return Replacing(text, where, inner, Selection{where.Start, inner.size()});
  }

  const qsizetype end = where.Start + where.Length;
  const bool markedAround = text.left(where.Start).endsWith(marker) && text.mid(end).startsWith(marker);
  // A lone "*" beside the selection may be half of a "**" run; only odd runs hold an italic marker.
  const bool oddRuns = marker != QStringLiteral("*") ||
                       (AsterisksEndingAt(text, where.Start) % 2 == 1 && AsterisksStartingAt(text, end) % 2 == 1);
  // Handles markers just outside the selection, as left by an earlier press. With "b" selected in
  // "a **b** c", {4, 1}, the replaced span is {2, 5} and "b" stays selected at {2, 1}. For "*"
  // around the "b" of "**b**" the runs are even, so the markers are added instead, giving
  // "***b***".
  if (markedAround && oddRuns) {
    const Selection around{where.Start - width, where.Length + 2 * width};
    return Replacing(text, around, selected, Selection{where.Start - width, where.Length});
  }
  return Replacing(text, where, marker + selected + marker, Selection{where.Start + width, where.Length});
}
