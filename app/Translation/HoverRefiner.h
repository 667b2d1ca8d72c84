#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class LanguageModel;

// Improves a machine translation with the local language model: asks for one natural, complete
// phrase in the target language and takes the answer only when it keeps every protected piece of
// the text (names, numbers, addresses, versions, technical identifiers), holds no model control
// tokens and is written in the target language's script. Otherwise the base translation stays and
// the outcome says why. Holds no state of its own; the language model serialises its callers.
class HoverRefiner {
 public:
  using Note = std::function<void(const QString&)>;
  static constexpr std::int32_t AnswerTokens = 400;

  struct Outcome {
    // The refined text; empty when the refinement was not accepted.
    QString Text;
    // Empty when accepted; else "empty", "rewriter.modelDownloading", "rewriter.failed",
    // "leakedControlTokens", "changedProtectedContent" or "wrongTargetLanguage".
    QString Fallback;
    bool operator==(const Outcome&) const = default;
  };

  HoverRefiner(LanguageModel& model, Note note) : model_(model), note_(std::move(note)) {}

  Outcome Refine(const QString& source, const QString& base, const QString& target) const;
  // Whether the model's answer stands in for the base translation.
  static Outcome Check(const QString& source, const QString& base, const QString& target, const QString& answer,
                       const Note& note);
  // The protected spans of a text, in the order they are found.
  static QStringList Protected(const QString& text);

 private:
  LanguageModel& model_;
  Note note_;
};
