#include "Dictation/UsageSession.h"

#include <QtCore/QLocale>

#include <chrono>

namespace {

double SecondsOf(std::int64_t ticks) { return std::chrono::duration<double>(std::chrono::nanoseconds(ticks)).count(); }

QString UsageNumber(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

QString StageDurations::ToString() const {
  return QStringLiteral("StageDurations { Recognize = ") + UsageNumber(Recognize) + QStringLiteral(", Translate = ") +
         UsageNumber(Translate) + QStringLiteral(", Style = ") + UsageNumber(Style) + QStringLiteral(" }");
}

UsageSession::UsageSession(Clock clock) : clock_(std::move(clock)) {}

std::chrono::nanoseconds UsageSession::SteadyClock() { return std::chrono::steady_clock::now().time_since_epoch(); }

std::int64_t UsageSession::Ticks() const { return clock_().count(); }

void UsageSession::StartRecording() {
  std::int64_t unset = 0;
  recordingStart_.compare_exchange_strong(unset, Ticks());
}

double UsageSession::Seconds() const {
  const std::int64_t start = recordingStart_.load();
  return start == 0 ? 0 : SecondsOf(Ticks() - start);
}

StageDurations UsageSession::FinishedStages() const {
  return {SecondsOf(recognizeTicks_.load()), SecondsOf(translateTicks_.load()), SecondsOf(styleTicks_.load())};
}

UsageSession::Timed::Timed(std::atomic<std::int64_t>& counter, const Clock& clock)
    : counter_(counter), clock_(clock), started_(clock().count()) {}

UsageSession::Timed::~Timed() { counter_ += clock_().count() - started_; }
