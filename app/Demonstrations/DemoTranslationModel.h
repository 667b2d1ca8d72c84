#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Fixed translations of the translation lesson's two sample sentences.
namespace DemoTranslationSamples {

// The sample languages, "en" first.
const QStringList& Languages();
// The heard text (trimmed) in the target language: sample 1 and its paraphrase give the
// paraphrase's translation, sample 2 its own; none for another text or the same language.
std::optional<QString> Translation(const QString& heard, const QString& source, const QString& target);
// The English sample sentences, in order.
QStringList Sentences();

}  // namespace DemoTranslationSamples

// A translated dictation played from the samples: prepare, start, "speak" the chosen sentence and
// finish, with the translation put into the practice field.
class DemoTranslationModel {
 public:
  enum class Stage { Idle, Listening, Speaking, Done };
  enum class Preparation { NotPrepared, Preparing, Ready };

  DemoTranslationModel() { Reset(); }

  // The languages a dictation can be translated into: the samples' others than English.
  static QStringList Targets();

  const QString& Target() const { return target_; }
  // A language that is no target, or the current one, changes nothing; another clears the dictation.
  void SetTarget(const QString& target);
  const QString& Sentence() const { return sentence_; }
  void SetSentence(const QString& sentence) { sentence_ = sentence; }
  bool Progressive() const { return progressive_; }
  void SetProgressive(bool progressive) { progressive_ = progressive; }
  const QString& Output() const { return output_; }
  Stage DictationStage() const { return stage_; }
  Preparation PreparationStage() const { return preparation_; }

  QString Heard() const;
  bool IsRecording() const { return stage_ == Stage::Listening || stage_ == Stage::Speaking; }
  std::optional<QString> Translated() const;
  bool CanStart() const;

  void Prepare();
  void CompletePreparation();
  void Start();
  void Speak();
  void Finish();
  void Cancel() { stage_ = Stage::Idle; }
  void ClearDictation();
  void Reset();

 private:
  QString target_;
  QString sentence_;
  QString output_;
  Stage stage_ = Stage::Idle;
  Preparation preparation_ = Preparation::NotPrepared;
  bool progressive_ = false;
};
