/*
 * Accepts a command line that is a single link to a numbered report, and separately tells whether
 * any argument begins with the scheme at all, even when the rest is no valid link.
 */
#include "Shell/ReportsLink.h"

namespace {

const QString Scheme = QStringLiteral("pelkovox:");
const QString ReportsPrefix = QStringLiteral("pelkovox://reports/");

}  // namespace

std::optional<std::int64_t> ReportsLink::FromArguments(const QStringList& arguments) {
  if (arguments.size() != 1 || !arguments[0].startsWith(ReportsPrefix, Qt::CaseInsensitive)) return std::nullopt;
  QString digits = arguments[0].mid(ReportsPrefix.size());
  // The largest int64, 9223372036854775807, has nineteen digits; 9999999999999999999 passes this
  // check but fails in toLongLong. Refusing a leading zero leaves "42" valid and "042" not.
  if (digits.isEmpty() || digits.size() > 19 || digits[0] == QLatin1Char('0')) return std::nullopt;
  for (QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  qlonglong number = digits.toLongLong(&ok);
  if (!ok || number <= 0) return std::nullopt;
  return number;
}

bool ReportsLink::IsPlainLaunch(const QStringList& arguments) {
  return arguments.isEmpty() || FromArguments(arguments).has_value();
}

bool ReportsLink::Mentioned(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument.size() > 8 && argument.startsWith(Scheme, Qt::CaseInsensitive)) return true;
  }
  return false;
}
