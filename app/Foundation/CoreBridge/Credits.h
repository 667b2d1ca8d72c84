#pragma once

#include <QtCore/QMap>

#include "Foundation/CoreBridge.h"

// Credits of the engines and models, their layout, and the AI disclosure of generated texts.
namespace CoreBridge {

// One line of a credit: a label and its value, or a value alone.
struct CreditLine {
  QString Label;
  QString Value;
  bool IsLabeled() const { return !Label.isEmpty(); }
  bool operator==(const CreditLine&) const = default;
};

struct CreditLayoutRecord {
  QString Title;
  std::vector<CreditLine> Lines;
  QString Footnote;
  bool operator==(const CreditLayoutRecord&) const = default;
};

char* pelko_attribution_intelligence(const std::string& request);
char* pelko_attribution_all_credits(const std::string& request);
char* pelko_credit_layout(const std::string& request);
char* pelko_ai_disclosure_required(const std::string& request);
char* pelko_ai_disclosure_constants(const std::string& request);

// The credit of one local language model; empty when the core answers null. A null manifest is
// an argument error naming "manifest", raised before the core is called.
QString IntelligenceCredit(const Json& manifest, const QString& language);
// The credits page's texts in order. A null link value is sent as JSON null; an answer that is
// not a list of texts gives no credits. Null manifests are argument errors naming "manifests" or
// "intelligenceManifests", raised before the core is called.
QStringList AllCredits(const QString& engine, const QMap<QString, QString>& links, const Json& manifests,
                       const Json& intelligenceManifests, const QString& language);
CreditLayoutRecord CreditLayout(const QString& markdown);
// Whether a generated text of this many tokens must carry the disclosure.
bool AiDisclosureRequired(std::int32_t tokenCount);
// The disclosure words in the given language.
QString AiDisclosureText(const QString& language);

}  // namespace CoreBridge
