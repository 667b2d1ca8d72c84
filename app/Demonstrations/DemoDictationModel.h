#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// A dictation that "hears" a sample text word by word: no microphone, no recogniser. The hold
// lesson inserts the heard words at the end, the secretary lesson while they are heard.
class DemoDictationModel {
 public:
  explicit DemoDictationModel(bool insertsWhileSpeaking) : insertsWhileSpeaking_(insertsWhileSpeaking) {}

  bool InsertsWhileSpeaking() const { return insertsWhileSpeaking_; }
  const QStringList& Words() const { return words_; }
  int Count() const { return count_; }
  const QString& Heard() const { return heard_; }
  const QString& Output() const { return output_; }
  bool IsRecording() const { return recording_; }
  bool IsFinished() const { return finished_; }
  bool HasMoreWords() const { return recording_ && count_ < words_.size(); }

  // False, changing nothing, while recording or for a blank text; otherwise hears the first word.
  bool Start(const QString& sample);
  void Advance();
  void Finish();
  void Reset();

 private:
  bool insertsWhileSpeaking_;
  QStringList words_;
  int count_ = 0;
  QString heard_;
  QString output_;
  bool recording_ = false;
  bool finished_ = false;
};
