// The recognition tier switch as the shell runs it: woken by the program's occasions, asking the
// interface on the UI thread, installing over the installer and coming back by its retry timer.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <atomic>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Updates/ModelUpdateWatch.h"
#include "Shell/Updates/RecognitionTierWatch.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/SherpaModelFiles.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/Win32/NetworkCost.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "model_install_fixtures.h"

namespace {

using namespace Qt::StringLiterals;

// One string of the whole log, so a phrase is found whichever entry holds it.
QString TierLog() { return AppLog::Snapshot().join(u'\n'); }

// Matches anywhere in the log since it was last started afresh. A stage that expects a line
// already written by an earlier stage must call AppLog::StartFresh first, or the old line
// satisfies it at once.
bool Logged(const QString& line) {
  return EventsUntil([&line] { return TierLog().contains(line); });
}

// The application object lives on the UI thread, so its thread is the one to compare with.
bool OnUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

class ProgramTierSwitch : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // Nothing installed, on a connection that costs: a pass never downloads.
    const QDir models(AppFolders::get_RecognitionModels());
    // The models folder is the program's own, not a temporary one, so files left there by an
    // earlier test would count as an installed model.
    for (const QString& name : SherpaModelFiles::FileNames) QFile::remove(models.filePath(name));
    RemoveTree(models.filePath(u"ModelsRegistry"_s));
    driver.SetConnectionCost(NLM_CONNECTION_COST_FIXED);
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  // The order matters: pending events run first, then the pool's work is waited out, and only then
  // are the sink and the desk taken away, so no task still running meets a desk already torn down.
  void TearDown() override {
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }
};

// Three occasions must each wake the switch: a language change, a sign-out from the settings
// window and a change made while the wizard is open. The log is the only witness, so it is started
// afresh between them.
TEST_F(ProgramTierSwitch, ALanguageChangeASignOutAndTheWizardReachTheSwitch) {
  const QString metered = u"уровень распознавания «tuned»: отложено — соединение лимитное"_s;
  std::unique_ptr<AppShell> shell;
  // Features receives the shell pointer while it is still empty; the next line fills that same
  // variable, so it has to be declared before the features.
  const ShellFeatures features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);

  shell->RelanguageEverything();
  ASSERT_TRUE(Logged(metered)) << TierLog().toStdString();

  AppLog::StartFresh();
  shell->OpenSettings();
  ASSERT_NE(shell->SettingsWindow(), nullptr);
  Q_EMIT shell->SettingsWindow()->SignedOut();
  ASSERT_TRUE(Logged(metered)) << TierLog().toStdString();

  // An open first-run wizard is one of the shell's reasons to leave the model alone.
  AppLog::StartFresh();
  OnboardingStore().Reset();
  features.Windows->ShowFirstRun();
  ASSERT_TRUE(features.Windows->FirstRunOpen());
  // The same occasion as the first one, with the connection still metered, yet the line now names
  // the busy program: that reason is told ahead of the cost.
  shell->RelanguageEverything();
  ASSERT_TRUE(Logged(u"уровень распознавания «tuned»: отложено — программа занята"_s)) << TierLog().toStdString();
  // Locals die in reverse order, which would end the features before the shell; the explicit reset
  // ends the shell while they still live.
  shell.reset();
}

LocalHttpsServer& TierServer() {
  static LocalHttpsServer server;
  return server;
}

TEST(RecognitionTierWatch, PassesAskTheInterfaceOnItsThreadAndComeBackAfterUnfinishedWork) {
  struct Case {
    const char* name;
    bool busy;
    bool mayDownload;
    bool forgets;
    const char* line;
    bool installs;
  };
  // The first two rows are put off before anything is fetched. The third installs, but its
  // recogniser refuses to be let go, so the old model stays and the work counts as unfinished. All
  // three must therefore leave the retry timer running.
  const Case cases[] = {
      {"busy", true, true, true, "«tuned»: отложено — программа занята", false},
      {"metered", false, false, true, "«tuned»: отложено — соединение лимитное", false},
      {"installed while the recogniser stays open", false, true, false,
       "«tuned»: модель на месте, прежняя пока не удалена", true},
  };
  ReportConsentStore().Save(true);
  const QByteArray archive = ModelArchiveBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppLog::StartFresh();
    QTemporaryDir folder;
    RecognitionModelInstaller::Options options;
    options.Folder = folder.filePath(u"recognition"_s);
    // Size and digest are taken from the very bytes served below, so the download matches what the
    // source promises.
    options.BaseSource = ModelDownload::Source{TierServer().Url(u"/base.tar.bz2"_s), u"base.tar.bz2"_s, archive.size(),
                                               DigestOf(archive)};
    options.UpdateStore.emplace(folder.filePath(u"update.json"_s));
    options.ShippedModels = folder.filePath(u"shipped"_s);
    RecognitionModelInstaller installer(std::move(options));
    // The shell's rule for the wanted tier.
    ModelUpdateWatch::Over(installer, Strings::For(u"en"_s));
    if (c.installs) TierServer().Serve({{.Body = archive}});

    // Atomic because the callbacks may be entered from another thread, which is exactly what
    // offThread is there to count.
    std::atomic<int> offThread = 0;
    std::atomic<int> forgets = 0;
    RecognitionTierWatch::Wiring wiring;
    wiring.Busy = [&] {
      if (!OnUiThread()) ++offThread;
      return c.busy;
    };
    wiring.ForgetRecognizer = [&] {
      if (!OnUiThread()) ++offThread;
      ++forgets;
      return c.forgets;
    };
    wiring.MayDownload = [&] { return c.mayDownload; };
    RecognitionTierWatch watch(installer, wiring);
    watch.Reconcile();
    // Wraps the future in a task for Await. The lambda captures nothing and takes the future by
    // value, so the coroutine keeps its own copy after the lambda call returns.
    const auto wait = [](QFuture<RecognitionTierSwitch::Result> loop) -> QCoro::Task<RecognitionTierSwitch::Result> {
      co_return co_await loop;
    };
    Await(wait(watch.Loop()));

    EXPECT_TRUE(TierLog().contains(u"уровень распознавания "_s + QString::fromUtf8(c.line))) << TierLog().toStdString();
    EXPECT_EQ(offThread, 0);
    // A pass that is put off must not disturb the recogniser; the installing one asks once and
    // does not ask again after the refusal.
    EXPECT_EQ(forgets, c.installs ? 1 : 0);
    EXPECT_EQ(SherpaModelFiles::IsInstalled(installer.ModelsFolder()), c.installs);
    EXPECT_TRUE(EventsUntil([&watch] { return watch.RetryTimer().isActive(); }));
    // The wiring refers to locals of this turn of the loop, so the timer has to be stopped before
    // they go.
    watch.Dispose();
    EXPECT_FALSE(watch.RetryTimer().isActive());
  }
}

}  // namespace
