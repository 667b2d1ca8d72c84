/*
 * Forwards log calls to a single LogFile built on first use, and turns failures into text fit for
 * it. Building it reads the core's limits and the stored consent, then subscribes to consent
 * changes, so the file follows the user's choice from then on.
 */
#include "Foundation/AppLog.h"

#include "Foundation/AppFolders.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/LogFile.h"
#include "Foundation/NativeModule.h"
#include "Foundation/Stores/ReportConsentStore.h"

namespace {

// The core's limits; its own current values when it cannot be asked, so logging never fails.
CoreBridge::LogLimitsRecord Limits() {
  try {
    return CoreBridge::LogLimits();
  } catch (const CoreRefusedException&) {
  } catch (const NativeLoadError&) {
  }
  // Filled by position: the byte limit first, then the lines to keep.
  return {5'242'880, 20'000};
}

LogFile& Log() {
  static LogFile& log = [] () -> LogFile& {
    const CoreBridge::LogLimitsRecord limits = Limits();
    static LogFile file(AppLog::Path(), limits.MaxBytes, limits.KeepLines,
                        ReportConsentStore().Load());
    // A direct connection runs the slot inside the emit, so the file has switched by the time the
    // emitter goes on. The slot can name `file` without capturing it because it is static.
    QObject::connect(&ReportConsentStore::Events(), &ReportConsentEvents::Changed, &ReportConsentStore::Events(),
                     [](bool consent) { file.SetEnabled(consent); }, Qt::DirectConnection);
    return file;
  }();
  return log;
}

}  // namespace

void AppLog::Note(const QString& message) { Log().Note(message); }

QString AppLog::Loggable(const std::exception& failure) {
  if (const auto* refused = dynamic_cast<const CoreRefusedException*>(&failure)) return refused->LogMessage();
  return QString::fromUtf8(failure.what());
}

QString AppLog::Loggable(const std::exception_ptr& failure) {
  try {
    // A stored failure shows its type only by being thrown again, and rethrowing a null pointer is
    // undefined, hence the check.
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return Loggable(error);
  } catch (...) {
  }
  return QStringLiteral("");
}

void AppLog::NoteFailure(const QString& what, const std::exception& failure) {
  Note(what + QStringLiteral(": ") + Loggable(failure));
}

void AppLog::MarkLaunch(const QString& version) { Note(LaunchLine(version, QDateTime::currentDateTime())); }

void AppLog::StartFresh() { Log().StartFresh(); }

QStringList AppLog::Snapshot() { return Log().Snapshot(); }

bool AppLog::Unusable() { return Log().Unusable(); }

QString AppLog::Path() { return AppFolders::InRoot(QStringLiteral("dictation.log")); }

QString AppLog::LaunchLine(const QString& version, const QDateTime& when) {
  return QStringLiteral("=== Pelkovox ") + version + QStringLiteral(" запущен ") +
         when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" ===");
}
