/*
 * Brings the recognition model onto the disk and sweeps out obsolete translation models, each as a
 * command that blocks until it is done and answers an exit code. PrepareModel makes the
 * application object, then the installer, turns the installer's snapshots into report lines and
 * waits in WaitForModel for the installing task to end. Its exit code rests on the files found
 * afterwards as well as on the installer's answer. SweepModels collects the versions that hold a
 * model, lets the core pick the obsolete ones and deletes them one by one, unless it is a dry run.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>

#include <QCoro/QCoroTask>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "CommandLine/CommandReport.h"
#include "CommandLine/SetupCommands.h"
#include "Foundation/AppFolders.h"
#include "Foundation/ContainedPath.h"
#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Speech/SherpaModelFiles.h"
#include "Translation/TranslationModelDownload.h"

namespace {

// One decimal in the system's number format: 12345 ms gives 12.3, or 12,3 where the comma is the
// decimal sign.
QString Seconds(const QElapsedTimer& clock) {
  return QLocale::system().toString(static_cast<double>(clock.elapsed()) / 1000.0, 'f', 1);
}

// Catches here: a task that throws would leave its waiter waiting for ever.
QCoro::Task<> Ensure(RecognitionModelInstaller* installer, bool* ensured, std::exception_ptr* failure) {
  try {
    *ensured = co_await installer->EnsureTierAsync();
  } catch (...) {
    *failure = std::current_exception();
  }
}

// The installer downloads through the network classes, which need an application object from
// their construction on; the setup commands run before the program makes one.
std::unique_ptr<QCoreApplication> ApplicationForNetwork() {
  // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these are
  // static: locals would be gone once this function returns.
  static int argc = 1;
  static char name[] = "pelkovox";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() != nullptr) return nullptr;
  return std::make_unique<QCoreApplication>(argc, argv);
}

bool WaitForModel(RecognitionModelInstaller& installer) {
  bool ensured = false;
  std::exception_ptr failure;
  // Runs an event loop until the task ends, so the pointers to the two locals stay valid for the
  // whole task. A caught exception is thrown again here, on the waiting thread, and reaches the
  // handler in TryRun.
  QCoro::waitFor(Ensure(&installer, &ensured, &failure));
  if (failure) std::rethrow_exception(failure);
  return ensured;
}

}  // namespace

// Unpacking is shown before the state is looked at, and a state that is not active stands without
// a percentage. Otherwise the fraction is cut down to whole tens: 0.57 becomes 5.7, then 5, then
// 50%. PrepareModel drops repeated texts, so these coarse steps keep the report short.
QString SetupCommands::ProgressText(const RecognitionModelInstaller::Snapshot& snapshot) {
  if (snapshot.Extracting) return QStringLiteral("downloading (распаковка)");
  if (!CoreBridge::DownloadStateActive(snapshot.State)) return snapshot.State;
  return QStringLiteral("%1 %2%").arg(snapshot.State, QString::number(static_cast<int>(snapshot.Fraction() * 10) * 10));
}

int SetupCommands::PrepareModel(const QStringList& arguments) {
  CommandReport out(Arg(arguments, QStringLiteral("--out")));
  out.Check();
  // Declared before the installer and so destroyed after it: the network classes have their
  // application object for the installer's whole life. Null when the process already has one.
  const std::unique_ptr<QCoreApplication> application = ApplicationForNetwork();
  const QString folder = Arg(arguments, QStringLiteral("--dir")).value_or(AppFolders::get_RecognitionModels());
  RecognitionModelInstaller::Options options;
  options.Folder = folder;
  RecognitionModelInstaller installer(std::move(options));
  QElapsedTimer clock;
  clock.start();
  out.Line(QStringLiteral("=== Подготовка модели распознавания ==="));
  out.Labelled(QStringLiteral("папка"), SetupCommands::kReportWidth, folder);
  out.Labelled(QStringLiteral("до начала"), SetupCommands::kReportWidth, installer.Current().State);

  // Snapshots come from the pool threads that install while this thread waits.
  std::mutex lastWritten;
  QString last;
  // The direct connection runs the lambda on the thread that emits, without waiting for an event
  // loop. The lock therefore covers both the comparison with the last text and the writing of the
  // line.
  QObject::connect(
      &installer, &RecognitionModelInstaller::Changed, &installer,
      [&](const RecognitionModelInstaller::Snapshot& snapshot) {
        const QString text = ProgressText(snapshot);
        const std::lock_guard lock(lastWritten);
        if (text == last) return;
        last = text;
        const QString failure = snapshot.FailureKey.isEmpty() ? QString() : QStringLiteral("  ← ") + snapshot.FailureKey;
        // The text and the failure go in with one arg call: the text may hold a percent sign, and
        // a further arg call would search the inserted text for place markers.
        out.Line(QStringLiteral("  %1 с  %2%3").arg(Seconds(clock), 7).arg(text, failure));
      },
      Qt::DirectConnection);
  const bool ensured = WaitForModel(installer);

  const QString modelFolder = installer.SelectedModel().Folder.value_or(folder);
  const bool complete = SherpaModelFiles::IsInstalled(modelFolder);
  out.Labelled(QStringLiteral("итог"), SetupCommands::kReportWidth, installer.Current().State);
  out.Labelled(QStringLiteral("заняло"), SetupCommands::kReportWidth, Seconds(clock) + QStringLiteral(" с"));
  out.Labelled(QStringLiteral("открывается"), SetupCommands::kReportWidth, complete ? QStringLiteral("да") : QStringLiteral("НЕТ"));
  out.Labelled(QStringLiteral("папка модели"), SetupCommands::kReportWidth, modelFolder);
  // Lists the files directly in the model folder, hidden ones included; subfolders are not
  // entered.
  for (const QFileInfo& file : QDir(modelFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
    out.Line(QStringLiteral("  %1 %2").arg(file.size(), 12).arg(file.fileName()));
  }
  // Both must hold: a true answer from the installer with an incomplete folder is still exit code
  // 1.
  return ensured && complete ? 0 : 1;
}

int SetupCommands::SweepModels(const QStringList& arguments) {
  // Its lines are for the person at the console: "--out" is not read.
  CommandReport out(std::nullopt);
  const QString root = Arg(arguments, QStringLiteral("--root")).value_or(AppFolders::get_TranslationModels());
  const bool dryRun = arguments.contains(QStringLiteral("--dry-run"));
  // A version counts only when it holds its model, as for translation itself: an empty or
  // unfinished newer folder never makes a working version obsolete.
  QStringList installed;
  for (const QString& id : AppFolders::InstalledTranslationModels(root)) {
    if (!TranslationModelDownload::InstalledRoutes(id, root).isEmpty()) installed.append(id);
  }
  out.Labelled(QStringLiteral("словарей на диске"), SetupCommands::kReportWidth, QString::number(installed.size()));
  if (installed.isEmpty()) return 0;
  const QStringList obsolete = CoreBridge::ModelObsoleteVersions(installed);
  out.Labelled(QStringLiteral("из них лишних"), SetupCommands::kReportWidth, QString::number(obsolete.size()));
  for (const QString& id : obsolete) {
    out.Line((dryRun ? QStringLiteral("  оставлен (проба): ") : QStringLiteral("  удаляю: ")) + id);
    // A dry run leaves here, before the checks and the deletion, so it names the obsolete versions
    // and ends with 0.
    if (dryRun) continue;
    // Only a version this sweep found on disk, inside the models folder, is ever deleted.
    const std::optional<QStringList> segments = ContainedSegments(id);
    if (!installed.contains(id) || !segments) {
      out.Line(QStringLiteral("  не удалось: «%1» нет среди словарей на диске").arg(id));
      // The first refusal or failed deletion ends the sweep; versions deleted before it stay
      // deleted.
      return 1;
    }
    std::error_code error;
    // The path is built from the checked segments, not from the id as it came. With the error code
    // remove_all reports a file system failure instead of throwing, and a folder that is already
    // gone is no error.
    std::filesystem::remove_all(std::filesystem::path((root + QLatin1Char('/') + segments->join(QLatin1Char('/'))).toStdString()), error);
    if (error) {
      out.Line(QStringLiteral("  не удалось: ") + QString::fromStdString(error.message()));
      return 1;
    }
  }
  return 0;
}
