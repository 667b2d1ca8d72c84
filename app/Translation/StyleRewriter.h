#pragma once

#include <QtCore/QString>

class LanguageModel;

// Rewrites one piece of dictated text in a chosen style with the local language model. Whenever
// the model is missing, the core does not admit the request or the answer does not hold up (the
// core rejects it, a Russian text comes back without Cyrillic letters, the language changed), the
// text comes back unchanged and `Refusal` says why. Runs on the caller's thread; the model service
// serialises the model call.
class StyleRewriter {
 public:
  explicit StyleRewriter(LanguageModel& model) : model_(model) {}

  // `tone` is a style id ("none": no style); `language` the code of the text to write; `flavor`
  // the user's extra wording for the tone (may be empty). Errors of the admission and outcome
  // requests and of the model service reach the caller.
  QString Rewrite(const QString& text, const QString& tone, const QString& language, const QString& flavor);
  static bool HasCyrillic(const QString& text);
  // Why the last `Rewrite` gave its text back; empty after one that succeeded or was not needed.
  QString Refusal;

 private:
  LanguageModel& model_;
};
