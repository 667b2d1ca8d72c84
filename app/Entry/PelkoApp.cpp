#include "Entry/PelkoApp.h"

#include <QtCore/QTimer>

#include <cstdio>

#include "CommandLine/EnduranceRun.h"
#include "Foundation/AppLog.h"
#include "SelfTest/DeskScenario.h"
#include "SelfTest/SelfTest.h"
#include "Shell/AppShell.h"
#include "Shell/CrashGuard.h"
#include "Shell/HangWatchdog.h"
#include "Entry/Program.h"
#include "Shell/QuitSignals.h"
#include "Shell/Reports/ReportsLink.h"
#include "Shell/SingleInstance.h"

PelkoApp::PelkoApp(int& toolkitArgc, char** argv, QStringList arguments, SingleInstance* claim)
    : QApplication(toolkitArgc, argv), arguments_(std::move(arguments)), claim_(claim) {
  setApplicationName(QStringLiteral("Pelkovox"));
  // Closing a window never ends the program; only the quit action and the system do.
  setQuitOnLastWindowClosed(false);
  // Ordinary tray starts survive a failure on the UI thread.
  CrashGuard::Install(claim_ != nullptr);
  EnduranceRun::Mark(QStringLiteral("отрисовка поднята (OnFrameworkInitializationCompleted)"));
  QTimer::singleShot(0, this, &PelkoApp::Start);
}

PelkoApp::~PelkoApp() {
  quitSignals_.reset();
  if (shell_) shell_->Dispose();
}

bool PelkoApp::notify(QObject* receiver, QEvent* event) {
  return CrashGuard::Deliver(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

void PelkoApp::Start() {
  if (started_) return;
  started_ = true;
  // The self-test's world comes first, so the shell finds its microphone and its focused window.
  std::unique_ptr<DeskScenario> world;
  if (const std::optional<QString>& test = SelfTest::TestName();
      test == QStringLiteral("dictation") || test == QStringLiteral("meeting")) {
    world = DeskWorld(*test);
  }
  const QStringList& arguments = arguments_;
  if (!StartShell(arguments)) return;

  if (std::optional<std::int64_t> report = ReportsLink::FromArguments(arguments)) shell_->OpenMyReports(report);

  // Asked to end by the system or from a terminal, the program ends the way the tray's quit ends
  // it; set before the listener appears, which tells others the program is up. A self-test keeps
  // the default: it ends at once.
  if (!SelfTest::TestName()) {
    quitSignals_ = std::make_unique<QuitSignals>([this] {
      if (shell_) shell_->Dispose();
    });
  }

  if (claim_ != nullptr) {
    // The listener's callbacks are posted, so a word that arrives during shutdown finds no shell.
    claim_->StartListening(
        [this] {
          QTimer::singleShot(0, this, [this] {
            if (shell_) shell_->OpenSettings();
          });
        },
        [this](std::int64_t report) {
          QTimer::singleShot(0, this, [this, report] {
            if (shell_) shell_->OpenMyReports(report);
          });
        });
  }

  if (arguments.isEmpty()) HangWatchdog::Instance().Start();

  if (const std::optional<QString>& test = SelfTest::TestName()) {
    exitCode_ = SelfTest::Run(*test, *shell_, world.get());
    Shutdown();
    return;
  }

  if (EnduranceRun::On()) {
    if (const std::optional<std::chrono::milliseconds> delay = EnduranceRun::LiveShowAfter()) {
      QTimer::singleShot(*delay, this, [this] { Endure(&EnduranceRun::ShowLive); });
    } else if (EnduranceRun::Settings().Surfaces) {
      Endure(&EnduranceRun::Run);
    } else {
      if (Endure(&EnduranceRun::Run)) Shutdown();
      return;
    }
  }

  connect(this, &QCoreApplication::aboutToQuit, this, [this] {
    if (shell_) shell_->Dispose();
  });
  connect(shell_.get(), &AppShell::SystemAsksToClose, this, &PelkoApp::Shutdown);
}

bool PelkoApp::StartShell(const QStringList& arguments) {
  try {
    EnduranceRun::Mark(QStringLiteral("создаём AppShell"));
    shell_ = std::make_unique<AppShell>(Program::Features(arguments, shell_));
    EnduranceRun::Mark(QStringLiteral("AppShell создан, зовём Start"));
    shell_->Start();
    EnduranceRun::Mark(QStringLiteral("AppShell.Start отработал"));
    return true;
  } catch (const std::exception& failure) {
    // A process without its shell would hold the single instance with nothing to show: it ends,
    // and lets a later start try again.
    AppLog::NoteFailure(QStringLiteral("запуск не удался, программа завершается"), failure);
    std::fprintf(stderr, "pelkovox: the program could not start: %s\n", failure.what());
    exitCode_ = 1;
    Shutdown();
    return false;
  }
}

void PelkoApp::Shutdown() {
  if (shell_) {
    shell_->Dispose();
    // The close request may come from inside the shell: it goes once that call has returned.
    shell_.release()->deleteLater();
  }
  exit(Verdict());
}

// A live check's verdict is the code of a run that failed nothing else.
int PelkoApp::Verdict() const { return exitCode_ != 0 ? exitCode_ : EnduranceRun::ExitCode(); }

bool PelkoApp::Endure(void (*work)(AppShell& shell)) {
  if (!shell_) return false;
  try {
    work(*shell_);
    return true;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "pelkovox: the endurance run failed: %s\n", failure.what());
    exitCode_ = 1;
    Shutdown();
    return false;
  }
}

std::unique_ptr<DeskScenario> PelkoApp::DeskWorld(const QString& test) {
  try {
    const std::optional<QString> path = DeskScenario::DefaultPath(test);
    if (!path) return nullptr;
    return std::make_unique<DeskScenario>(DeskScenario::Read(*path));
  } catch (const std::exception& failure) {
    // The test still runs, without the world; the report then has no line of the landed text.
    const QString line = QStringLiteral("самопроверка: ") + QString::fromUtf8(failure.what());
    AppLog::Note(line);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    return nullptr;
  }
}
