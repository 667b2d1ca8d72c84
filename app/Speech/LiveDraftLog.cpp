/*
 * Builds the Russian log lines about the live draft and returns them as strings; writing them is
 * left to the caller. The public functions fill a template and pass it through one helper that
 * adds the common prefix.
 */
#include "Speech/LiveDraftLog.h"

namespace LiveDraftLog {

namespace {

QString Line(const QString& text) { return QStringLiteral("надиктовка: живой текст — ") + text; }

// Fixed notation without decimals: 412.6 becomes "413".
QString Whole(double milliseconds) { return QString::number(milliseconds, 'f', 0); }

}  // namespace

QString Started(const QString& session) { return Line(QStringLiteral("черновик запущен (сеанс %1)").arg(session)); }

QString FirstText(double milliseconds, const QString& text) {
  // Both values go into one `arg` call, so a "%1" inside the recognised text is not taken for a
  // marker.
  return Line(QStringLiteral("первый текст показан через %1 мс от начала речи, %2").arg(Whole(milliseconds), text));
}

QString PublishFailed(std::int32_t count, const QString& failure) {
  // The free text goes in last, so no later `arg` call can fill a marker inside it.
  return Line(QStringLiteral("черновик не показан %1 раз: сбой %2").arg(count).arg(failure));
}

// The failures are the run's total, not those in a row, and the median is 0 if no extra parse was
// accepted.
QString Fuse(const LiveDraftModel& model) {
  return Line(QStringLiteral("предохранитель: лишние разборы отключены до конца сеанса (медиана %1 мс, ошибок %2)")
                  .arg(Whole(model.MedianExtraMilliseconds()))
                  .arg(model.Failures()));
}

QString Counters(const LiveDraftModel& model) {
  // Each `arg` fills the lowest marker left, so the calls must keep the order of the numbers.
  return Line(QStringLiteral("счётчики: шагов окна %1, тиков %2, лишних разборов %3, пропусков %4, хвостов без шва %5, "
                             "пустых ответов %6, ошибок %7, медиана лишнего разбора %8 мс")
                  .arg(model.WindowSteps())
                  .arg(model.Ticks())
                  .arg(model.Extras())
                  .arg(model.Skips())
                  .arg(model.TailMisses())
                  .arg(model.EmptyAnswers())
                  .arg(model.Failures())
                  .arg(Whole(model.MedianExtraMilliseconds())));
}

}  // namespace LiveDraftLog
