#pragma once

#include <QtCore/QString>

#include <utility>

// What became of a text the program put into another program's field. Two outcomes are equal when
// they are of the same kind and, for ClipboardOnly, have the same reason.
class TextInsertion {
 public:
  enum class Kinds { Inserted, SentWithoutConfirmation, InsertedBlind, NotATextField, BlockedBySecureInput, ClipboardOnly };

  // Inserted (waiting for a task's outcome needs a value to start from).
  TextInsertion() = default;

  // Sent and the field grew (also an empty text: nothing to send).
  static TextInsertion Inserted() { return TextInsertion(Kinds::Inserted); }
  // Sent, but the field was not seen growing.
  static TextInsertion SentWithoutConfirmation() { return TextInsertion(Kinds::SentWithoutConfirmation); }
  // Sent to a target without an automation element: nothing to measure.
  static TextInsertion InsertedBlind() { return TextInsertion(Kinds::InsertedBlind); }
  // Not editable: nothing sent; the caller keeps the text to offer.
  static TextInsertion NotATextField() { return TextInsertion(Kinds::NotATextField); }
  // A password field: nothing sent, the clipboard untouched.
  static TextInsertion BlockedBySecureInput() { return TextInsertion(Kinds::BlockedBySecureInput); }
  // Nothing sent, for the reason given; the caller keeps the text to offer.
  static TextInsertion ClipboardOnly(const QString& reason) { return TextInsertion(Kinds::ClipboardOnly, reason); }

  Kinds Kind() const { return kind_; }
  // The ClipboardOnly reason, Russian; empty for the other kinds.
  const QString& Reason() const { return reason_; }
  // The kind's name, as "Inserted".
  QString Name() const;
  bool operator==(const TextInsertion&) const = default;

 private:
  explicit TextInsertion(Kinds kind, QString reason = {}) : kind_(kind), reason_(std::move(reason)) {}
  Kinds kind_ = Kinds::Inserted;
  QString reason_;
};
