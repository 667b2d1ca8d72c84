/*
 * Builds the one-line log forms of the dictation records, each `ToString` passing its members as
 * name and text pairs to `RecordText`. Recognised and polished texts go through `Dictated` and so
 * appear as a length; the other members are written out. A member added to a record shows up in
 * the log only when it is listed here too, and one holding dictated words must take the same way.
 */
#include "Dictation/DictationRecords.h"

#include <QtCore/QLocale>

#include <initializer_list>
#include <utility>

namespace {

// "Name { Member = value, … }", the form the log shows records in.
QString RecordText(const QString& name, std::initializer_list<std::pair<QString, QString>> members) {
  QStringList parts;
  for (const auto& [member, value] : members) parts.append(member + QStringLiteral(" = ") + value);
  return name + QStringLiteral(" { ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

// Dictated words never reach the log: a text member shows its length only.
QString Dictated(const QString& text) { return QStringLiteral("длина %1").arg(text.size()); }

QString Truth(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The shortest digits that read back as the same double: 0.1 gives "0.1", not a long tail of
// digits.
QString Number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Missing options leave an empty value after the equals sign.
QString OptionsText(const std::optional<UsageOptions>& options) { return options ? options->ToString() : QString(); }

}  // namespace

QString Polished::ToString() const {
  return RecordText(QStringLiteral("Polished"), {{QStringLiteral("Text"), Dictated(Text)},
                                                 {QStringLiteral("TranslationFailure"), TranslationFailure},
                                                 {QStringLiteral("Translated"), Truth(Translated)}});
}

QString UsageOptions::ToString() const {
  return RecordText(QStringLiteral("UsageOptions"),
                    {{QStringLiteral("Action"), Action},
                     {QStringLiteral("Preset"), Preset},
                     {QStringLiteral("Target"), Target},
                     {QStringLiteral("SpeechLanguages"), QStringLiteral("[") + SpeechLanguages.join(QStringLiteral(", ")) +
                                                             QStringLiteral("]")}});
}

QString InsertionDetails::ToString() const {
  return RecordText(QStringLiteral("InsertionDetails"),
                    {{QStringLiteral("Session"), QStringLiteral("UsageSession")},
                     {QStringLiteral("Options"), OptionsText(Options)},
                     {QStringLiteral("Recognized"), Dictated(Recognized)},
                     {QStringLiteral("Translating"), Truth(Translating)},
                     {QStringLiteral("TranslationSucceeded"), Truth(TranslationSucceeded)},
                     {QStringLiteral("Latency"), Number(Latency)},
                     {QStringLiteral("TimedOut"), Truth(TimedOut)},
                     {QStringLiteral("Stages"), Stages.ToString()}});
}

QString PromptUsage::ToString() const {
  return RecordText(QStringLiteral("PromptUsage"),
                    {{QStringLiteral("Session"), QStringLiteral("UsageSession")},
                     {QStringLiteral("Options"), Options.ToString()},
                     {QStringLiteral("Recognized"), Dictated(Recognized)},
                     {QStringLiteral("Finishing"), Number(Finishing.isValid() ? Finishing.elapsed() / 1000.0 : 0)},
                     {QStringLiteral("TimedOut"), Truth(TimedOut)}});
}
