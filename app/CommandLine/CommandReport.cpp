/*
 * Opens the report's destination, turns each line into UTF-8 bytes under the report's own lock,
 * and either writes them at once or collects them until `Finish`. Both routes end in `Write`, and
 * a write that fails goes to `Failed`, which fills one slot shared by all reports that
 * `TakeFailure` empties. `writing_` is taken before `failureLock`, never the other way round, so
 * the two cannot deadlock.
 */
#include "CommandLine/CommandReport.h"

#include <QtCore/QFileInfo>

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "CommandLine/OwnFiles.h"
#include "Foundation/AppFolders.h"

namespace {

std::mutex failureLock;
QString firstFailure;

}  // namespace

// Keeping needs a file: without `outPath` even `Delivery::AtTheEnd` prints to the standard output
// line by line, and `Finish` then returns at once. Both refusals come before the open, because a
// line-by-line open truncates the file.
CommandReport::CommandReport(const std::optional<QString>& outPath, Delivery delivery)
    : keeping_(outPath && delivery == Delivery::AtTheEnd) {
  if (outPath && AppFolders::Holds(*outPath)) {
    throw std::runtime_error(QStringLiteral("«%1» лежит в папке данных программы (%2); отчёт туда не пишется, выберите другой файл")
                                 .arg(*outPath, AppFolders::Root())
                                 .toStdString());
  }
  if (outPath && !OwnFiles::KeptElsewhere(*outPath).isEmpty()) {
    throw std::runtime_error(
        QStringLiteral("«%1» — файл, который программа ведёт сама (звук встречи или её блокировка запуска); отчёт туда не "
                       "пишется, выберите другой файл")
            .arg(*outPath)
            .toStdString());
  }
  // A report written at the end leaves the file as it was until then.
  const auto mode = keeping_ ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::Truncate;
  const bool opened = outPath ? (out_.setFileName(*outPath), out_.open(mode)) : out_.open(stdout, QIODevice::WriteOnly);
  if (!opened) {
    throw std::runtime_error(QStringLiteral("«%1» не открылся для записи: %2")
                                 .arg(outPath.value_or(QStringLiteral("стандартный вывод")), out_.errorString())
                                 .toStdString());
  }
}

void CommandReport::Line(const QString& line) {
  const std::lock_guard lock(writing_);
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  if (keeping_)
    kept_ += bytes;
  else
    Write(bytes);
}

void CommandReport::Finish() {
  const std::lock_guard lock(writing_);
  if (!keeping_) return;
  // Cleared first, so a line that comes after `Finish` is written directly.
  keeping_ = false;
  // Only a regular file is cut to zero and rewound; a device is written as it is.
  if (QFileInfo(out_.fileName()).isFile() && !(out_.resize(0) && out_.seek(0))) return Failed();
  Write(std::exchange(kept_, QByteArray()));
}

void CommandReport::Write(const QByteArray& bytes) {
  if (out_.write(bytes) != bytes.size() || !out_.flush()) Failed();
}

void CommandReport::Labelled(const QString& label, int width, const QString& value) {
  // `leftJustified` does not cut: the label `ab` at width 4 gets two spaces, and a label longer
  // than the width runs straight into the value.
  Line(label.leftJustified(width, QLatin1Char(' ')) + value);
}

// One line break, taken back from a file; a device that takes it and cannot be truncated shows an
// empty first line.
void CommandReport::Check() {
  const std::lock_guard lock(writing_);
  if (out_.fileName().isEmpty()) return;
  if (out_.write("\n", 1) != 1 || !out_.flush()) {
    // Read before `close`, which clears the error text.
    const QString reason = out_.errorString();
    out_.close();
    throw std::runtime_error(
        QStringLiteral("отчёт «%1» не записывается: %2; ничего не изменено").arg(out_.fileName(), reason).toStdString());
  }
  if (QFileInfo(out_.fileName()).isFile()) {
    out_.resize(0);
    out_.seek(0);
  }
}

void CommandReport::Failed() {
  const QString where = out_.fileName().isEmpty() ? QStringLiteral("стандартный вывод") : out_.fileName();
  const std::lock_guard lock(failureLock);
  // The first failure stays until it is taken; later ones are dropped.
  if (firstFailure.isEmpty()) firstFailure = QStringLiteral("отчёт в «%1» не записался: %2").arg(where, out_.errorString());
}

QString CommandReport::TakeFailure() {
  const std::lock_guard lock(failureLock);
  return std::exchange(firstFailure, QString());
}
