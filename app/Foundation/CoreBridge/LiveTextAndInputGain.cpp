/*
 * Splits a live draft into a stable start and a changeable rest, and reads the constants of the
 * input-gain rule. The split asks the core for a byte length and cuts the text here; the constants
 * come from a call that sends no request.
 */
#include "Foundation/CoreBridge/LiveTextAndInputGain.h"

#include <algorithm>

#include "Foundation/Truncated.h"

namespace CoreBridge {

char* pelko_live_text_confirmed_length(const std::string& request) {
  static EntryCell cell("pelko_live_text_confirmed_length");
  return cell.Call(request);
}

char* pelko_input_gain() {
  static EntryCell cell("pelko_input_gain");
  return cell.Call();
}

std::int32_t LiveTextConfirmedLength(const QString& previous, const QString& current) {
  const QString entry = QStringLiteral("pelko_live_text_confirmed_length");
  const std::string request = Written(Request{{"previous", Node(previous)}, {"current", Node(current)}});
  return Required<std::int32_t>(Answer(pelko_live_text_confirmed_length(request), entry, request), "length", entry,
                                request);
}

std::pair<QString, QString> LiveTextSplit(const QString& previous, const QString& current) {
  // Blank text is tested before the null previous text, so a draft of spaces gives two empty texts
  // even on the first round, not a rest made of spaces.
  if (current.trimmed().isEmpty()) return {QStringLiteral(""), QStringLiteral("")};
  if (previous.isNull()) return {QStringLiteral(""), current};
  const QByteArray bytes = current.toUtf8();
  // The core counts UTF-8 bytes, so the cut is made on bytes, not on QString units. "né!" has 4
  // bytes: a length of 3 gives "né" and "!". The clamp keeps the length within the text, so 9
  // would become 4 and -1 would become 0.
  const auto length = static_cast<qsizetype>(
      std::clamp<std::int64_t>(LiveTextConfirmedLength(previous, current), 0, bytes.size()));
  return {QString::fromUtf8(bytes.left(length)), QString::fromUtf8(bytes.mid(length))};
}

InputGainRecord InputGain() {
  const QString entry = QStringLiteral("pelko_input_gain");
  const Json answer = Answer(pelko_input_gain(), entry, {});
  InputGainRecord rule;
  rule.decibels = Required<double>(answer, "decibels", entry, {});
  rule.floorDBFS = Required<double>(answer, "floorDBFS", entry, {});
  rule.frameDivisor = Truncated(Required<double>(answer, "frameDivisor", entry, {}));
  rule.activeOverNoise = Required<double>(answer, "activeOverNoise", entry, {});
  rule.noisePercentile = Truncated(Required<double>(answer, "noisePercentile", entry, {}));
  return rule;
}

}  // namespace CoreBridge
