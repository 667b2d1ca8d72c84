/*
 * Builds a practice report from the form's fields and has the core check it. The kind chosen at
 * construction decides the report mode, whether consent is needed and which fields are sent.
 * Begin, UseSample and real edits clear the last outcome, so a preview always matches the fields
 * it was built from. BuildPreview ends with either a preview and its JSON, an error key, or
 * nothing when a precondition is not met.
 */
#include "Demonstrations/DemoFeedbackModel.h"

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Windows/KeyboardReportDraft.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::Json;

// The fixed sending time of every practice report, so that previews do not depend on the clock.
constexpr std::int64_t kPracticeSentAt = 1800000000000;

}  // namespace

bool DemoFeedbackModel::IsDictation() const { return kind_ == u"feedbackDictation"_s; }

bool DemoFeedbackModel::NeedsConsent() const { return kind_ != u"feedbackIdea"_s; }

QString DemoFeedbackModel::Mode() const {
  if (kind_ == u"feedbackKeyboard"_s) return u"keyboard"_s;
  if (IsDictation()) return u"dictation"_s;
  return u"feature"_s;
}

void DemoFeedbackModel::Begin(const QString& recognized) {
  recognized_ = recognized;
  // The expected text starts as a copy of the recognised one, ready to be corrected. The consent
  // is not touched.
  expected_ = recognized;
  description_.clear();
  email_.clear();
  ClearPreview();
}

void DemoFeedbackModel::UseSample(const QString& description, const QString& dictationDescription) {
  if (IsDictation()) {
    expected_ = u"Pelkovox"_s;
    description_ = dictationDescription;
  } else if (kind_ == u"feedbackKeyboard"_s) {
    // The keyboard kind uses neither argument; its description is composed from a sample
    // correction.
    description_ = KeyboardReportDraft::Text(u"првиет"_s, KeyboardReportDraft::Fix{u"првиет"_s, u"привет"_s});
  } else {
    description_ = description;
  }
  ClearPreview();
}

void DemoFeedbackModel::Edit(const QString& description, const QString& expected, const QString& email) {
  // A report of unchanged texts returns here and keeps the current preview.
  if (description == description_ && expected == expected_ && email == email_) return;
  description_ = description;
  expected_ = expected;
  email_ = email;
  ClearPreview();
}

void DemoFeedbackModel::ClearPreview() {
  preview_.reset();
  previewJson_.reset();
  errorKey_.reset();
}

bool DemoFeedbackModel::BuildPreview(const QString& programVersion) {
  ClearPreview();
  // Missing consent, or a blank description outside dictation, returns false with no error key. A
  // dictation report may go on without a description.
  if (NeedsConsent() && !consent_) return false;
  if (!IsDictation() && description_.trimmed().isEmpty()) return false;
  Json request = {{"mode", Mode().toStdString()},
                  {"problemDescription", description_.toStdString()},
                  {"appVersion", programVersion.toStdString()},
                  {"osVersion", "Demo"},
                  {"sentAt", kPracticeSentAt}};
  if (IsDictation()) {
    request["recognized"] = recognized_.toStdString();
    request["recognizedExpected"] = expected_.toStdString();
    request["email"] = email_.toStdString();
  }
  Json answer;
  // The core can refuse in two ways, by throwing or by answering with a "refusal" entry; both end
  // as an error key.
  try {
    answer = CoreBridge::BugReportJson(request);
  } catch (const CoreRefusedException&) {
    errorKey_ = u"bugReport.error.rejected"_s;
    return false;
  }
  if (answer.contains("refusal")) {
    const bool badEmail = answer["refusal"] == "badEmail";
    errorKey_ = badEmail ? u"bugReport.error.badEmail"_s : u"bugReport.error.rejected"_s;
    return false;
  }
  const auto json = answer.find("json");
  // The type is checked first because reading a non-string as a string would throw.
  if (json == answer.end() || !json->is_string()) {
    errorKey_ = u"bugReport.error.rejected"_s;
    return false;
  }
  previewJson_ = QString::fromStdString(json->get<std::string>());
  if (IsDictation()) {
    // An email of spaces alone counts as none in the preview, while the request above carries it
    // as typed.
    const QString email = email_.trimmed();
    preview_ = Snapshot{description_, recognized_, expected_, email.isEmpty() ? std::nullopt : std::optional(email)};
  } else {
    preview_ = Snapshot{description_, std::nullopt, std::nullopt, std::nullopt};
  }
  return true;
}
