#include "CommandLine/CommandReport.h"

#include <cstdio>
#include <stdexcept>

CommandReport::CommandReport(const std::optional<QString>& outPath) {
  const bool opened = outPath ? (out_.setFileName(*outPath), out_.open(QIODevice::WriteOnly | QIODevice::Truncate))
                              : out_.open(stdout, QIODevice::WriteOnly);
  if (!opened) {
    throw std::runtime_error(QStringLiteral("«%1» не открылся для записи: %2")
                                 .arg(outPath.value_or(QStringLiteral("стандартный вывод")), out_.errorString())
                                 .toStdString());
  }
}

void CommandReport::Line(const QString& line) {
  const std::lock_guard lock(writing_);
  out_.write((line + QLatin1Char('\n')).toUtf8());
  out_.flush();
}

void CommandReport::Labelled(const QString& label, int width, const QString& value) {
  Line(label.leftJustified(width, QLatin1Char(' ')) + value);
}
