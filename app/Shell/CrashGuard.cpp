/*
 * Turns failures that nobody caught into log lines and decides whether the program survives them.
 * Install hooks the terminate handler and the unawaited tasks' report, while Deliver wraps the
 * delivery of an event. All three paths meet in Note, which asks one shared RepeatFilter whether
 * the failure is to be written or only counted. Until Install has been called with true, a failure
 * inside Deliver ends the process.
 */
#include "Shell/CrashGuard.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Foundation/AppLog.h"
#include "Foundation/Unawaited.h"
#include "Speech/FailureTypeName.h"

namespace {

constexpr qint64 QuietSeconds = 10;

std::atomic<bool> keepRunning{false};

// Falls back to the raw type name when demangling fails. The demangler allocates its result with
// malloc, so it is copied into the QString first and then freed.
QString Demangled(const std::type_info* type) {
  if (type == nullptr) return QStringLiteral("неизвестный сбой");
  int status = 0;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  QString name = QString::fromUtf8(status == 0 && readable != nullptr ? readable : type->name());
  std::free(readable);
  return name;
}

// The failure's type name, and the failure itself when it is a standard exception.
struct Described {
  QString type;
  // Points into the exception being handled, so it is valid only during the WithFailure callback
  // and must not be stored.
  const std::exception* standard = nullptr;
};

// An exception_ptr can be examined only by rethrowing it, so the callback runs inside the catch
// block, where the exception is alive and its type can be asked for. The pointer must not be null;
// callers check that first.
template <typename Use>
void WithFailure(std::exception_ptr failure, Use use) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& standard) {
    use(Described{FailureTypeName(standard), &standard});
  } catch (...) {
    use(Described{Demangled(abi::__cxa_current_exception_type()), nullptr});
  }
}

// The search for "::" goes backwards from the first "<", so namespaces inside template arguments
// do not count: "a::B<c::D>" becomes "B<c::D>".
QString ShortName(const QString& type) {
  const qsizetype template_ = type.indexOf(QLatin1Char('<'));
  const qsizetype colons = type.lastIndexOf(QStringLiteral("::"), template_ < 0 ? -1 : template_);
  return colons < 0 ? type : type.mid(colons + 2);
}

}  // namespace

// The count includes the occurrences that were not logged. For one key failing at 0, 3 and 12
// seconds, the first is logged as new, the second is only counted, and the third is logged as a
// repeat with a count of 3.
CrashGuard::RepeatFilter::Decision CrashGuard::RepeatFilter::Decide(const QString& key, const QDateTime& now) {
  std::lock_guard lock(mu_);
  auto found = seen_.find(key);
  if (found == seen_.end()) {
    seen_.emplace(key, std::make_pair(1, now));
    return {1, true, true};
  }
  auto& [count, time] = found->second;
  ++count;
  if (time.secsTo(now) < QuietSeconds) return {count, false, false};
  // The time moves only when a line is logged. If quiet occurrences moved it too, a failure
  // repeating every second would never be logged again.
  time = now;
  return {count, true, false};
}

CrashGuard::RepeatFilter& CrashGuard::Filter() {
  static RepeatFilter filter;
  return filter;
}

void CrashGuard::Install(bool keep) {
  keepRunning = keep;
  std::set_terminate([] {
    // Terminate can also be reached with no exception in flight; the pointer is then null and Note
    // writes the place alone. The handler must not return, hence the abort.
    Note(QString::fromUtf8(EndingPlace), std::current_exception());
    std::abort();
  });
  Unawaited::SetReport([](std::exception_ptr failure, const QString& starter) {
    Note(QString::fromUtf8(UnawaitedPlace), std::move(failure), starter);
  });
}

bool CrashGuard::KeepsRunning() { return keepRunning; }

// With a failure the key is its type and thrower, without the place, so the same failure noted at
// two places shares one count. Without a failure the place itself is the key.
QString CrashGuard::Key(const QString& where, std::exception_ptr failure, const QString& thrower) {
  if (!failure) return where;
  QString key;
  WithFailure(failure, [&](const Described& described) { key = described.type + QLatin1Char('|') + thrower; });
  return key;
}

void CrashGuard::Note(const QString& where, std::exception_ptr failure, const QString& thrower, const QDateTime& now) {
  const RepeatFilter::Decision decision = Filter().Decide(Key(where, failure, thrower), now);
  if (!decision.Log) return;
  const QString head = QStringLiteral("СБОЙ ") + where;
  if (!failure) {
    AppLog::Note(decision.First ? head
                                : head + QStringLiteral(" (повтор, всего ") + QString::number(decision.Count) + u')');
    return;
  }
  WithFailure(failure, [&](const Described& described) {
    const QString what = decision.First ? head + QStringLiteral(": ") + described.type
                                        : head + QStringLiteral(" (повтор, всего ") + QString::number(decision.Count) +
                                              QStringLiteral("): ") + ShortName(described.type);
    if (described.standard != nullptr) {
      AppLog::NoteFailure(what, *described.standard);
    } else {
      AppLog::Note(what);
    }
  });
}

// Builds the thrower part of the key, for example "QWidget#panel@event12". The event number makes
// failures of one object on different events count separately.
QString CrashGuard::Handler(const QObject* receiver, const QEvent* event) {
  QString name = receiver == nullptr ? QStringLiteral("?") : QString::fromLatin1(receiver->metaObject()->className());
  if (receiver != nullptr && !receiver->objectName().isEmpty()) name += QLatin1Char('#') + receiver->objectName();
  if (event != nullptr) name += QStringLiteral("@event") + QString::number(static_cast<int>(event->type()));
  return name;
}

bool CrashGuard::Deliver(QObject* receiver, QEvent* event, const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (...) {
    // Read once, so that the place written to the log and the choice to go on or end always agree.
    const bool keep = KeepsRunning();
    Note(QString::fromUtf8(keep ? KeepRunningPlace : UiPlace), std::current_exception(), Handler(receiver, event));
    if (keep) return false;
    // A test run ends here, as an unhandled failure would end it, without a second note. The log
    // may be what failed, so the standard error tells why too.
    WithFailure(std::current_exception(), [](const Described& described) {
      const QString why = described.standard != nullptr ? described.type + QStringLiteral(": ") + QString::fromUtf8(described.standard->what())
                                                        : described.type;
      std::fprintf(stderr, "pelkovox: the run ended on a failure: %s\n", why.toUtf8().constData());
    });
    // Ends the process at once, without running destructors or exit handlers, and gives the caller
    // a failing exit code.
    std::_Exit(EXIT_FAILURE);
  }
}
