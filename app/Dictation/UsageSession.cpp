#include "Dictation/UsageSession.h"

#include <QtCore/QLocale>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t Ticks() { return Clock::now().time_since_epoch().count(); }

double SecondsOf(std::int64_t ticks) {
  return static_cast<double>(ticks) * Clock::period::num / Clock::period::den;
}

QString UsageNumber(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

QString StageDurations::ToString() const {
  return QStringLiteral("StageDurations { Recognize = ") + UsageNumber(Recognize) + QStringLiteral(", Translate = ") +
         UsageNumber(Translate) + QStringLiteral(", Style = ") + UsageNumber(Style) + QStringLiteral(" }");
}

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

UsageSession::Timed::Timed(std::atomic<std::int64_t>& counter) : counter_(counter), started_(Ticks()) {}

UsageSession::Timed::~Timed() { counter_ += Ticks() - started_; }
