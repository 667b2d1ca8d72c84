#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

// How a run of rich interface text is drawn.
enum class PieceKind { Text = 0, Bold = 1, Key = 2 };

// A run of interface text: plain, emphasised, or a shortcut drawn as key caps.
struct TextPiece {
  PieceKind Kind = PieceKind::Text;
  QString Text;
  bool operator==(const TextPiece&) const = default;
};

// Texts that name keyboard shortcuts, cut into pieces whose shortcuts are drawn as key caps.
namespace KeyCapText {

// The key names of a shortcut, in order: "Ctrl + Shift + D" gives Ctrl, Shift, D; "Ctrl++" gives
// Ctrl, +.
QStringList Keys(const QString& shortcut);
// A sentence template in which "{0}" stands for the shortcut; the text right after the first
// placeholder may name a feature (" — Name: …"), which is emphasised.
QList<TextPiece> Compose(const QString& sentenceTemplate, const QString& shortcut, bool asKeys);
// A free text with every shortcut it names as a key piece.
QList<TextPiece> Scan(const QString& text);
// The pieces as the key-cap text markup (KeyCapRichText) reads them: {kind, text, keys} each, the
// keys split out of every shortcut piece.
QVariantList ForView(const QList<TextPiece>& pieces);

}  // namespace KeyCapText
