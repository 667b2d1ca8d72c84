#pragma once

#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

// A link of the program's own scheme that opens the reports board at one report.
class ReportsLink {
 public:
  ReportsLink() = delete;

  // The report number of "pelkovox://reports/" (prefix in any case) followed by 1 to 19 digits
  // without a leading zero that make a positive signed 64-bit number.
  static std::optional<std::int64_t> Parse(const QString& text);
  // At least nine characters that begin, ignoring case, with "pelkovox:".
  static bool HasScheme(const QString& text);
  // The report number when the arguments are exactly one reports link.
  static std::optional<std::int64_t> FromArguments(const QStringList& arguments);
  // No arguments at all, or exactly one valid reports link.
  static bool IsPlainLaunch(const QStringList& arguments);
  // Some argument carries the scheme.
  static bool Mentioned(const QStringList& arguments);
};
