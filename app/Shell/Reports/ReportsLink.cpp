#include "Shell/Reports/ReportsLink.h"

#include <algorithm>

namespace {

const QString Scheme = QStringLiteral("pelkovox:");
const QString ReportsPrefix = QStringLiteral("pelkovox://reports/");

}  // namespace

std::optional<std::int64_t> ReportsLink::Parse(const QString& text) {
  if (!text.startsWith(ReportsPrefix, Qt::CaseInsensitive)) return std::nullopt;
  const QString digits = text.mid(ReportsPrefix.size());
  // The largest signed 64-bit number has 19 digits. Refusing a leading zero refuses "0" too.
  if (digits.isEmpty() || digits.size() > 19 || digits[0] == QLatin1Char('0')) return std::nullopt;
  // toLongLong alone would also accept a sign or surrounding spaces.
  for (QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  qlonglong number = digits.toLongLong(&ok);
  // Nineteen digits can still overflow, as 9999999999999999999 does; ok is then false.
  if (!ok || number <= 0) return std::nullopt;
  return number;
}

bool ReportsLink::HasScheme(const QString& text) {
  return text.size() >= Scheme.size() && text.startsWith(Scheme.chopped(1), Qt::CaseInsensitive) &&
         text[Scheme.size() - 1] == QLatin1Char(':');
}

std::optional<std::int64_t> ReportsLink::FromArguments(const QStringList& arguments) {
  if (arguments.size() != 1) return std::nullopt;
  return Parse(arguments[0]);
}

bool ReportsLink::IsPlainLaunch(const QStringList& arguments) {
  return arguments.isEmpty() || FromArguments(arguments).has_value();
}

bool ReportsLink::Mentioned(const QStringList& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), &ReportsLink::HasScheme);
}
