/*
 * Holds the form's fields, the consent and the outcome of the last check, so that a lesson can
 * redraw itself from the getters alone.
 */
#pragma once

#include <QtCore/QString>

#include <optional>

// A practice feedback form: the same report the real forms send, checked by the core's report
// rules and shown as a preview; nothing is sent.
class DemoFeedbackModel {
 public:
  // The filled fields depend on the kind: a dictation preview has the first three, plus the email
  // if one was typed; the other kinds have the description alone.
  struct Snapshot {
    std::optional<QString> Description;
    std::optional<QString> Recognized;
    std::optional<QString> Expected;
    std::optional<QString> Email;
    bool operator==(const Snapshot&) const = default;
  };

  // `kind`: "feedbackIdea", "feedbackKeyboard" or "feedbackDictation".
  explicit DemoFeedbackModel(QString kind) : kind_(std::move(kind)) {}

  bool IsDictation() const;
  bool NeedsConsent() const;
  QString Mode() const;

  const QString& Description() const { return description_; }
  const QString& Recognized() const { return recognized_; }
  const QString& Expected() const { return expected_; }
  const QString& Email() const { return email_; }
  bool Consent() const { return consent_; }
  // Leaves an existing preview in place; the caller drops it with ClearPreview.
  void SetConsent(bool consent) { consent_ = consent; }
  const std::optional<Snapshot>& Preview() const { return preview_; }
  const std::optional<QString>& PreviewJson() const { return previewJson_; }
  // A key to look up, not a text to show. It can be empty after BuildPreview returns false, when
  // consent or a description was missing.
  const std::optional<QString>& ErrorKey() const { return errorKey_; }

  void Begin(const QString& recognized);
  void UseSample(const QString& description, const QString& dictationDescription);
  void Edit(const QString& description, const QString& expected, const QString& email);
  void ClearPreview();
  bool BuildPreview(const QString& programVersion);

 private:
  QString kind_;
  QString description_, recognized_, expected_, email_;
  bool consent_ = false;
  std::optional<Snapshot> preview_;
  std::optional<QString> previewJson_;
  std::optional<QString> errorKey_;
};
