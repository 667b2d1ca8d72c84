#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>

#include "Foundation/CoreBridge.h"

class DictationSettingsAnswers;
class LanguageModel;

// The dictation's term step for recognised text: puts the active terms in, asking the judge model
// about the doubtful ones while it is loaded. A judge that is not loaded is never waited for: the
// terms go in from the dictionary without questions, and the judge is loaded for the next time.
// Runs on the session's polish worker.
class DictationTerms {
 public:
  struct Wiring {
    // Required: the judge model of the moment (the term judge once installed, else the main model).
    std::function<std::shared_ptr<LanguageModel>()> Judge;
    // Whether recognised terms are repaired at all.
    std::function<bool()> Repairs = [] { return false; };
    // The active terms of the chosen term preset, term language and general-terms choice (a JSON
    // array), and the text with them applied without questions.
    std::function<CoreBridge::Json()> ActiveTerms = [] { return CoreBridge::Json::array(); };
    std::function<QString(const QString&)> SubstituteBlindly = [](const QString& text) { return text; };
  };

  explicit DictationTerms(Wiring wiring) : with_(std::move(wiring)) {}

  QString Improve(const QString& text) const;

  // The user's active terms for the preset, term language and general-terms choice in force, and
  // the text with them applied without questions.
  static CoreBridge::Json ActiveTermsOf(const DictationSettingsAnswers& answers);
  static QString SubstitutedTermsOf(const QString& text, const DictationSettingsAnswers& answers);

 private:
  Wiring with_;
};
