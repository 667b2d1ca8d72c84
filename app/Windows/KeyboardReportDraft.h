#pragma once

#include <QtCore/QString>

#include <optional>

// One repair of the smart keyboard as the keyboard report shows it.
namespace KeyboardReportDraft {

struct Fix {
  QString Typed;   // what the user typed
  QString Became;  // what the smart keyboard turned it into
  bool operator==(const Fix&) const = default;
};

// The draft of a keyboard bug report as the report form fills it in: a title line, an empty line,
// the context (with the repair, when there is one, after " => "), and "Should be " for the user
// to complete.
QString Text(const QString& context, const std::optional<Fix>& fix);

}  // namespace KeyboardReportDraft
