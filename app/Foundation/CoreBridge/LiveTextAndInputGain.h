#pragma once

#include <utility>

#include "Foundation/CoreBridge.h"

// Live text and input-gain wrappers: how much of a live draft the core holds stable, and the
// constants of the rule that tames hot input.
namespace CoreBridge {

struct InputGainRecord {
  double decibels = 0;
  double floorDBFS = 0;
  std::int32_t frameDivisor = 0;
  double activeOverNoise = 0;
  std::int32_t noisePercentile = 0;
  bool operator==(const InputGainRecord&) const = default;
};

char* pelko_live_text_confirmed_length(const std::string& request);
char* pelko_input_gain();

// The stable start's length in bytes of the current text's UTF-8 form.
std::int32_t LiveTextConfirmedLength(const QString& previous, const QString& current);
// The current text split into its stable start and the rest. A blank current text gives two
// empty texts and a null previous one gives everything as the rest, both without asking the core.
std::pair<QString, QString> LiveTextSplit(const QString& previous, const QString& current);
InputGainRecord InputGain();

}  // namespace CoreBridge
