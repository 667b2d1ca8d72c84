/*
 * Splits help sentences into plain, bold and key pieces, so that a view can draw shortcuts as key
 * caps. Compose fills a template with a known shortcut, Scan finds shortcuts already written in a
 * text, and ForView turns the pieces of either into values for QML, using Keys to split a shortcut
 * into its caps.
 */
#include "Demonstrations/KeyCapText.h"

#include <QtCore/QRegularExpression>

namespace KeyCapText {

namespace {

using namespace Qt::StringLiterals;

// The longest feature name the emphasis rule takes.
constexpr qsizetype kMaximumNameLength = 48;

const QRegularExpression& ShortcutPattern() {
  // A modifier must be followed by at least one "+key", with one optional space on each side of
  // the plus. "Ctrl+Shift+F12" matches whole; "Ctrl" alone does not, nor does "Ctrl+Backspace",
  // whose key exceeds six characters. The guards at both ends prevent a match on part of a longer
  // combination.
  static const QRegularExpression pattern(
      uR"((?<![\w+])(?:Ctrl|Alt|Shift|Win)(?:\s?\+\s?(?:[A-Za-z0-9]{1,6}|F\d{1,2}))+(?![\w+]))"_s,
      QRegularExpression::UseUnicodePropertiesOption);
  return pattern;
}

void AddTextPiece(QList<TextPiece>& pieces, const QString& text) {
  if (!text.isEmpty()) pieces.append({PieceKind::Text, text});
}

// The text after the first placeholder: " — Name: rest" emphasises the name.
void AddNamed(QList<TextPiece>& pieces, const QString& part) {
  const QString dash = u" — "_s;
  if (part.size() > 2 && part.startsWith(dash)) {
    const QString rest = part.mid(dash.size());
    const qsizetype colon = rest.indexOf(u':');
    const qsizetype stop = rest.indexOf(u'.');
    // The name ends at the earlier of colon and full stop. In " — Dictation: hold. Speak" they are
    // at 9 and 15 of the rest, so "Dictation" becomes bold.
    const qsizetype name = colon < 0 ? stop : stop < 0 ? colon : std::min(colon, stop);
    // With neither mark the value is -1 and with an empty name 0; both leave the part as plain
    // text.
    if (name >= 1 && name <= kMaximumNameLength) {
      pieces.append({PieceKind::Text, dash});
      pieces.append({PieceKind::Bold, rest.left(name)});
      pieces.append({PieceKind::Text, rest.mid(name)});
      return;
    }
  }
  AddTextPiece(pieces, part);
}

}  // namespace

QStringList Keys(const QString& shortcut) {
  QStringList keys;
  QString part;
  for (const QChar character : shortcut) {
    if (character != u'+') {
      part += character;
      continue;
    }
    const QString key = part.trimmed();
    // An empty part before a plus means the plus key itself: "Ctrl++" gives "Ctrl" and "+".
    keys << (key.isEmpty() ? u"+"_s : key);
    part.clear();
  }
  if (const QString rest = part.trimmed(); !rest.isEmpty()) keys << rest;
  return keys;
}

QList<TextPiece> Compose(const QString& sentenceTemplate, const QString& shortcut, bool asKeys) {
  QList<TextPiece> pieces;
  const QStringList parts = sentenceTemplate.split(u"{0}"_s);
  for (qsizetype index = 0; index < parts.size(); ++index) {
    if (index > 0) pieces.append({asKeys ? PieceKind::Key : PieceKind::Bold, shortcut});
    // Only the part after the first placeholder can hold a name. "Press {0} now" gives "Press ",
    // the shortcut and " now"; without a placeholder the shortcut does not appear.
    if (index == 1) AddNamed(pieces, parts[index]);
    else AddTextPiece(pieces, parts[index]);
  }
  return pieces;
}

QList<TextPiece> Scan(const QString& text) {
  QList<TextPiece> pieces;
  qsizetype end = 0;
  for (auto matches = ShortcutPattern().globalMatch(text); matches.hasNext();) {
    const QRegularExpressionMatch match = matches.next();
    // In "Press Ctrl+C to copy" the match covers 6 to 12, so "Press " goes first and " to copy" is
    // added after the loop.
    AddTextPiece(pieces, text.mid(end, match.capturedStart() - end));
    pieces.append({PieceKind::Key, match.captured()});
    end = match.capturedEnd();
  }
  AddTextPiece(pieces, text.mid(end));
  return pieces;
}

QVariantList ForView(const QList<TextPiece>& pieces) {
  QVariantList view;
  for (const TextPiece& piece : pieces) {
    view.append(QVariantMap{{u"kind"_s, static_cast<int>(piece.Kind)},
                            {u"text"_s, piece.Text},
                            {u"keys"_s, piece.Kind == PieceKind::Key ? Keys(piece.Text) : QStringList()}});
  }
  return view;
}

}  // namespace KeyCapText
