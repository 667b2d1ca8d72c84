#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>
#include <vector>

// The user's preferred interface languages ("ru-RU", "ru", …), never empty while the current
// interface culture has a name.
class SystemUiLanguages {
 public:
  static QStringList Preferred();
  // A list of NUL-terminated names ended by an empty one; stops at the first empty name or the end.
  static QStringList Parse(const char16_t* characters, qsizetype length);
  // The culture's name and its parents' ("en-US", "en"); the invariant culture ("") gives none.
  static QStringList FromCulture(const QString& cultureName);
  // The current interface culture's name in the form "en-US"; "" for the invariant culture.
  static QString CurrentCultureName();
};

// What the build stamped into the program: its informational version and metadata entries.
struct ProgramMetadata {
  std::optional<QString> InformationalVersion;
  std::vector<std::pair<QString, std::optional<QString>>> Entries;
  // This program's own, as its build stamped it.
  static const ProgramMetadata& Current();
};

class MachineFacts {
 public:
  // The informational version up to the first "+" (build metadata dropped); "" without one.
  static QString AppVersion(const ProgramMetadata& program = ProgramMetadata::Current());
  // The version as four numbers, major.minor.build.revision: the app version's numbered parts up to
  // a "-", the missing ones 0 ("2.4.1" is "2.4.1.0").
  static QString FourPartVersion(const ProgramMetadata& program = ProgramMetadata::Current());
  // The trimmed value of the first "PelkoBuild" entry; "" without one or without a program.
  static QString BuildOf(const ProgramMetadata* program);
};

class PowerSource {
 public:
  // True only when the system says the computer is off mains power.
  static bool IsOnBattery();
};

// The default clock of the service-health memory.
class ServiceHealthClock {
 public:
  // The current time in whole seconds since 1970-01-01 UTC.
  static double Now();
};
