/*
 * Steps through a sample text as if it were spoken: Start splits it and hears the first word,
 * Advance adds one more, and Finish fixes the output.
 */
#include "Demonstrations/DemoDictationModel.h"

#include <QtCore/QRegularExpression>

bool DemoDictationModel::Start(const QString& sample) {
  if (recording_ || sample.trimmed().isEmpty()) return false;
  static const QRegularExpression space(QStringLiteral("\\s+"));
  words_ = sample.split(space, Qt::SkipEmptyParts);
  count_ = 0;
  heard_.clear();
  output_.clear();
  recording_ = true;
  finished_ = false;
  Advance();
  return true;
}

void DemoDictationModel::Advance() {
  if (!HasMoreWords()) return;
  ++count_;
  // Joining with one space evens out line breaks and repeated spaces: after two steps "one  two
  // three" is heard as "one two".
  heard_ = words_.mid(0, count_).join(QLatin1Char(' '));
  if (insertsWhileSpeaking_) output_ = heard_;
}

void DemoDictationModel::Finish() {
  if (!recording_) return;
  output_ = heard_;
  recording_ = false;
  finished_ = true;
}

void DemoDictationModel::Reset() {
  words_.clear();
  count_ = 0;
  heard_.clear();
  output_.clear();
  recording_ = false;
  finished_ = false;
}
