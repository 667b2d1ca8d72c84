/*
 * Splits the draft text into words and turns their measured widths into chip positions in one row.
 * Arrange places words of the kind Tokens returns, shifts them by one common offset and picks
 * those in view. Nothing is kept between calls, and measuring text is left to the caller's
 * callback.
 */
#include "Hud/DraftChips.h"

#include <algorithm>
#include <cmath>

#include "Hud/HudDraftLine.h"

namespace DraftChips {

namespace {

constexpr double kChipPadding = 16;
constexpr double kChipGap = 6;
constexpr std::size_t kMostChips = 64;

// Undoes the sRGB gamma, since luminance weights only hold for linear light.
double Linear(std::uint8_t byte) {
  const double c = byte / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

std::vector<DraftChipWord> Tokens(const QString& confirmed, const QString& tail) {
  const QString shown = confirmed + tail;
  const qsizetype confirmedLength = confirmed.size();
  std::vector<DraftChipWord> words;
  qsizetype i = 0;
  while (i < shown.size()) {
    if (shown[i].isSpace()) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < shown.size() && !shown[i].isSpace()) ++i;
    // A word across the border is unconfirmed: "hel" + "lo" ends at 5, past the confirmed length
    // 3.
    words.push_back({shown.mid(start, i - start), static_cast<std::int32_t>(start), i <= confirmedLength});
  }
  return words;
}

int UnchangedPrefix(const std::vector<DraftChipWord>& before, const std::vector<DraftChipWord>& after) {
  std::size_t count = 0;
  while (count < before.size() && count < after.size() && before[count].Start == after[count].Start &&
         before[count].Text == after[count].Text) {
    ++count;
  }
  return static_cast<int>(count);
}

// Chip gaps replace the sample's own spaces: sample 200, space 4, count 5 gives 200 - 16 + 80 + 24
// + 16 = 304.
double MinimumWidth(double sampleWidth, double spaceWidth, int count) {
  return std::ceil(sampleWidth - spaceWidth * (count - 1) + count * kChipPadding + (count - 1) * kChipGap + kChipPadding);
}

// The working width less 32 wins even over the minimum width.
double RibbonWidth(double workingWidth, double hudWidth, double minimumWidth) {
  return std::min(std::max(0.0, workingWidth - 32), std::max(hudWidth, minimumWidth));
}

bool UsesDarkText(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Near luminance 0.179 black and white text contrast equally.
  return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue) > 0.179;
}

DraftChipArrangement Arrange(const std::vector<DraftChipWord>& words, double available, const std::function<double(const QString&)>& measure) {
  available = std::max(0.0, available);
  DraftChipArrangement arrangement;
  double sum = 0;
  for (const DraftChipWord& word : words) {
    // A word wider than the row is cut to the row's width.
    const double width = std::min(std::ceil(measure(word.Text)) + kChipPadding, available);
    arrangement.Slots.push_back({sum, width});
    sum += width + kChipGap;
  }
  // The last chip has no gap after it.
  arrangement.TotalWidth = words.empty() ? 0 : std::max(0.0, sum - kChipGap);
  arrangement.Offset = HudDraftLine::Offset(available, arrangement.TotalWidth);
  for (std::size_t i = 0; i < arrangement.Slots.size(); ++i) {
    const DraftChipArrangement::Slot& slot = arrangement.Slots[i];
    const double left = slot.X + arrangement.Offset;
    if (left + slot.Width > 0 && left < available) arrangement.Drawn.push_back(static_cast<int>(i));
  }
  // Drops from the front, so the newest words stay.
  if (arrangement.Drawn.size() > kMostChips) {
    arrangement.Drawn.erase(arrangement.Drawn.begin(), arrangement.Drawn.end() - kMostChips);
  }
  return arrangement;
}

}  // namespace DraftChips
