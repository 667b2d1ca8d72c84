/*
 * Derives the interface languages, the version strings, the power state and the time from Windows,
 * Qt and the build's constants. Languages come from the Windows list first and fall back to the Qt
 * locale's name with its parents. The version strings build on each other: the four-part form
 * starts from the app version.
 */
#include "Windows/MachineFacts.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include "Windows/Win32/NativeMethods.h"

QStringList SystemUiLanguages::Preferred() {
  ULONG count = 0, size = 0;
  // The first call passes no buffer and only asks for the size in characters; the second fills a
  // buffer of that size.
  if (NativeMethods::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) != 0 && size > 0) {
    std::u16string buffer(size, u'\0');
    if (NativeMethods::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &size) != 0) {
      QStringList languages = Parse(buffer.data(), static_cast<qsizetype>(std::min<std::size_t>(size, buffer.size())));
      if (!languages.isEmpty()) return languages;
    }
  }
  return FromCulture(CurrentCultureName());
}

QStringList SystemUiLanguages::Parse(const char16_t* characters, qsizetype length) {
  QStringList names;
  qsizetype start = 0;
  // For "ru\0en\0\0" names end at 2 and 5, then i = 6 equals start and the loop stops. Letting i
  // reach `length` also closes a last name that has no NUL.
  for (qsizetype i = 0; i <= length; ++i) {
    if (i < length && characters[i] != u'\0') continue;
    if (i == start) break;
    names.append(QString::fromUtf16(characters + start, i - start));
    start = i + 1;
  }
  return names;
}

QStringList SystemUiLanguages::FromCulture(const QString& cultureName) {
  QStringList names;
  for (QString name = cultureName; !name.isEmpty();) {
    names.append(name);
    // "zh-Hant-TW" gives "zh-Hant", then "zh"; without a dash the parent is empty and the loop
    // ends.
    qsizetype cut = name.lastIndexOf(QLatin1Char('-'));
    QString parent = cut < 0 ? QString() : name.left(cut);
    if (parent == name) break;
    name = parent;
  }
  return names;
}

QString SystemUiLanguages::CurrentCultureName() {
  QLocale culture;
  if (culture.language() == QLocale::C) return QString();
  return culture.name().replace(QLatin1Char('_'), QLatin1Char('-'));
}

const ProgramMetadata& ProgramMetadata::Current() {
  // The build stamps the version and the build number.
  static const ProgramMetadata program{QStringLiteral(PELKOVOX_VERSION),
                                       {{QStringLiteral("PelkoBuild"), QStringLiteral(PELKOVOX_BUILD)}}};
  return program;
}

QString MachineFacts::AppVersion(const ProgramMetadata& program) {
  if (!program.InformationalVersion) return QString();
  return program.InformationalVersion->section(QLatin1Char('+'), 0, 0);
}

QString MachineFacts::FourPartVersion(const ProgramMetadata& program) {
  QStringList parts = AppVersion(program).section(QLatin1Char('-'), 0, 0).split(QLatin1Char('.'), Qt::SkipEmptyParts).mid(0, 4);
  while (parts.size() < 4) parts << QStringLiteral("0");
  return parts.join(QLatin1Char('.'));
}

QString MachineFacts::BuildOf(const ProgramMetadata* program) {
  if (program == nullptr) return QString();
  for (const auto& [key, value] : program->Entries) {
    if (key == QLatin1String("PelkoBuild")) return value ? value->trimmed() : QString();
  }
  return QString();
}

bool PowerSource::IsOnBattery() {
  SYSTEM_POWER_STATUS status{};
  // ACLineStatus is 1 on mains and 255 when unknown, so neither an unknown state nor a failed call
  // counts as battery.
  return NativeMethods::GetSystemPowerStatus(&status) != 0 && status.ACLineStatus == 0;
}

double ServiceHealthClock::Now() { return static_cast<double>(QDateTime::currentSecsSinceEpoch()); }
