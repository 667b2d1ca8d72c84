#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <vector>

// One word of the live draft as a chip: its text, where it starts in the shown text (confirmed
// text followed by the tail) and whether it lies wholly in the confirmed text.
struct DraftChipWord {
  QString Text;
  std::int32_t Start = 0;
  bool IsConfirmed = false;
  bool operator==(const DraftChipWord&) const = default;
};

// How the chips of a row lie in the available width.
struct DraftChipArrangement {
  struct Slot {
    double X = 0;
    double Width = 0;
    bool operator==(const Slot&) const = default;
  };
  std::vector<Slot> Slots;
  // Ascending indices of the chips in view, at most the last 64 of them.
  std::vector<int> Drawn;
  double TotalWidth = 0;
  // 0, or negative so that the row's end stays in view.
  double Offset = 0;
};

// The live draft split into chip words and laid out in a row.
namespace DraftChips {

std::vector<DraftChipWord> Tokens(const QString& confirmed, const QString& tail);
// Leading words equal in start and text; confirmation does not count.
int UnchangedPrefix(const std::vector<DraftChipWord>& before, const std::vector<DraftChipWord>& after);
double MinimumWidth(double sampleWidth, double spaceWidth, int count);
double RibbonWidth(double workingWidth, double hudWidth, double minimumWidth);
// Whether text on a chip of this colour should be dark (the colour is light).
bool UsesDarkText(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
DraftChipArrangement Arrange(const std::vector<DraftChipWord>& words, double available, const std::function<double(const QString&)>& measure);

}  // namespace DraftChips
