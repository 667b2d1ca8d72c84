/*
 * Computes the sample dictation as a function of time, so the same second always gives the same
 * line and level. The words play once, followed by the continuation twice; each word first appears
 * in the tail and is confirmed a little later, with a blank at both ends of the cycle.
 */
#include "Hud/HudPreviewSample.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using namespace Qt::StringLiterals;

constexpr double kBlankStart = 0.4;
constexpr double kWordInterval = 0.65;
constexpr double kConfirmDelay = 0.45;
constexpr double kWholeLine = 1.5;
constexpr double kBlankEnd = 0.8;

// Skipping empty parts means that blank text gives no words at all.
QStringList PreviewWords(const QString& text) {
  static const QRegularExpression space(u"\\s+"_s);
  return text.split(space, Qt::SkipEmptyParts);
}

}  // namespace

HudPreviewSample HudPreviewSample::From(const Strings& strings) {
  return From(strings.get_Item(u"settings.dictation.appearance.preview.sample"_s),
              strings.get_Item(u"settings.dictation.appearance.preview.continuation"_s));
}

HudPreviewSample HudPreviewSample::From(const QString& words, const QString& continuation) {
  return {PreviewWords(words), PreviewWords(continuation)};
}

int HudPreviewSample::TotalWords() const { return static_cast<int>(Words.size() + 2 * Continuation.size()); }

// With 4 words and a continuation of 3 there are 10 words: 6.5 + 0.4 + 1.5 + 0.8 = 9.2 seconds.
double HudPreviewSample::CycleDuration() const { return TotalWords() * kWordInterval + kBlankStart + kWholeLine + kBlankEnd; }

std::optional<DraftLine> HudPreviewSample::LineAt(double seconds) const {
  if (!std::isfinite(seconds) || Words.isEmpty()) return std::nullopt;
  const double cycle = CycleDuration();
  const double a = std::fmod(std::max(0.0, seconds), cycle);
  if (a < kBlankStart || a >= cycle - kBlankEnd) return std::nullopt;
  const QStringList played = Words + Continuation + Continuation;
  // At a = 2.0, 1.6 / 0.65 gives 3 words shown and 1.15 / 0.65 gives 2 confirmed, leaving one in
  // the tail. The cap holds the full line once the words run out.
  const int shown = std::min(static_cast<int>(played.size()), static_cast<int>(std::floor((a - kBlankStart) / kWordInterval)) + 1);
  const int confirmed =
      a - kBlankStart - kConfirmDelay < 0 ? 0 : std::min(shown, static_cast<int>(std::floor((a - kBlankStart - kConfirmDelay) / kWordInterval)) + 1);
  DraftLine line{played.mid(0, confirmed).join(u' '), played.mid(confirmed, shown - confirmed).join(u' ')};
  // The tail carries the separating space, so the two parts can be drawn side by side.
  if (!line.Confirmed.isEmpty() && !line.Tail.isEmpty()) line.Tail.prepend(u' ');
  return line;
}

double HudPreviewSample::LevelAt(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  static constexpr double kLevels[] = {0, 0.25, 0.5, 1, 0.5, 0};
  // Six steps of 0.2 s: 0.7 s falls in step 3, level 1. The cap keeps rounding from reaching past
  // the table.
  const int step = std::min(5, static_cast<int>(std::floor(std::fmod(std::max(0.0, seconds), 1.2) / 0.2)));
  return kLevels[step];
}

DraftLine HudPreviewSample::StaticLine() const {
  if (Words.isEmpty()) return {};
  QString tail;
  for (qsizetype i = 1; i < Words.size(); ++i) tail += u' ' + Words[i];
  return {Words.first(), tail};
}
