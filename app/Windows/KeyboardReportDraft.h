#pragma once

#include <QtCore/QString>

// One repair of the smart keyboard as the keyboard report shows it.
namespace KeyboardReportDraft {

struct Fix {
  QString Typed;   // what the user typed
  QString Became;  // what the smart keyboard turned it into
  bool operator==(const Fix&) const = default;
};

}  // namespace KeyboardReportDraft
