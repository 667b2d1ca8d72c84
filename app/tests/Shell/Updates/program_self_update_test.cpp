// The program's self-update as it starts, wired by its own features into its shell on the desk: a
// newer build the updater holds is offered when the user opens the About section; the user's
// "install" downloads it from the local server, starts the installer and asks the program to close.
// A refused download or a file that is not the signed one starts nothing, leaves no installer
// behind, keeps the program open and is told in the About row and the log.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Speech/TranscriptTimeline.h"
#include "Web/AppUpdater.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "local_https_server.h"

namespace program_self_update_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;

LocalHttpsServer& InstallerServer() {
  static LocalHttpsServer server;
  return server;
}

class ProgramSelfUpdateTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    onboarding = OnboardingStore().Load();
    consent = ReportConsentStore().Load();
    OnboardingStore().Save(OnboardingStore::kFinished);  // no wizard holding the offer back
    ReportConsentStore().Save(true);                      // the log is written only with the consent
    AppLog::StartFresh();
    RemoveTree(Updates());
    // No check of the feed while the test runs: the offer is the one the updater already holds.
    automatic = AppUpdater::Shared().Settings().AutomaticallyChecks();
    AppUpdater::Shared().SetAutomaticallyChecks(false);
  }
  void TearDown() override {
    Stop();
    AppUpdater::Shared().Publish(UpdatePhase::Idle, std::nullopt, {});
    RemoveTree(Updates());
    AppUpdater::Shared().SetAutomaticallyChecks(automatic);
    ReportConsentStore().Save(consent);
    if (onboarding.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding);
    DeskTest::TearDown();
  }
  static QString Updates() { return AppFolders::InRoot(u"updates"_s); }

  void Start() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) earlier.insert(window);
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
    QObject::connect(shell.get(), &AppShell::SystemAsksToClose, [this] { ++closeAsks; });
  }
  void Stop() {
    QThreadPool::globalInstance()->waitForDone();
    if (shell) shell->Dispose();
    shell.reset();
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
  }
  QQuickWindow* ShownWindow(const QString& title) const {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && window->isVisible() && !earlier.contains(window) && window->title() == title) return quick;
    }
    return nullptr;
  }
  static QQuickItem* WithSignal(QQuickItem* item, const char* signal) {
    if (item->metaObject()->indexOfSignal(signal) >= 0) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = WithSignal(child, signal)) return found;
    }
    return nullptr;
  }
  QVariantMap AboutRow() const {
    auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    if (settings == nullptr) return {};
    QCoreApplication::processEvents();
    return settings->View().property("selfUpdate").toMap();
  }
  std::vector<QString> Started() {
    std::vector<QString> started;
    for (const std::u16string& uri : driver.OpenedUris()) started.push_back(QString::fromStdU16String(uri));
    return started;
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  QString onboarding;
  bool consent = false;
  bool automatic = true;
  QSet<QWindow*> earlier;
  int closeAsks = 0;
};

TEST_F(ProgramSelfUpdateTest, TheOfferedBuildIsInstalledOnTheUsersWordAndABadDownloadStartsNothing) {
  const QByteArray installer = "MZ the newer build";
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
  struct Case {
    const char* name;
    Answer answer;
    bool starts;
  };
  for (const Case& c : {Case{"the signed file", Answer{.Body = installer}, true},
                        Case{"the server refuses", Answer{.Status = 500, .Body = "busy"}, false},
                        Case{"another file than the signed one", Answer{.Body = "MZ something else"}, false},
                        Case{"the download breaks off", Answer{.Body = installer, .CutAfter = 4}, false}}) {
    SCOPED_TRACE(c.name);
    AppLog::StartFresh();
    closeAsks = 0;
    const std::size_t startedBefore = Started().size();
    InstallerServer().Serve({c.answer});
    AppUpdater::Shared().Publish(
        UpdatePhase::Available,
        UpdateOffer{u"9.0.0"_s, InstallerServer().Url(u"/Pelkovox-Setup-9.0.0.exe"_s), digest, u"Faster."_s, installer.size()},
        {});
    Start();
    shell->OpenSettingsSection(u"about"_s);
    const QString title = AppShell::InterfaceStrings().get_Item(u"settings.about.updateAvailable"_s).arg(u"9.0.0"_s);
    ASSERT_TRUE(EventsUntil([&] { return ShownWindow(title) != nullptr; })) << "the offer is asked on opening About";
    QQuickItem* question = WithSignal(ShownWindow(title)->contentItem(), "installClicked()");
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(question, "installClicked"));
    ASSERT_TRUE(EventsUntil([&] {
      const UpdatePhase phase = AppUpdater::Shared().Phase();
      return phase == UpdatePhase::InstallerStarted || phase == UpdatePhase::Failed;
    }));
    QCoreApplication::processEvents();
    const QString target = QDir(Updates()).filePath(u"Pelkovox-Setup-9.0.0.exe"_s);
    const std::vector<QString> started = Started();
    if (c.starts) {
      ASSERT_EQ(started.size(), startedBefore + 1);
      EXPECT_EQ(started.back(), QDir::toNativeSeparators(target) + u" "_s + AppUpdater::InstallerArguments);
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), installer);
      EXPECT_EQ(closeAsks, 1) << "the program closes for the installer";
    } else {
      EXPECT_EQ(started.size(), startedBefore) << "no installer started";
      EXPECT_EQ(closeAsks, 0) << "the program stays open";
      EXPECT_TRUE(QDir(Updates()).entryList(QDir::Files).isEmpty()) << "nothing half-downloaded stays behind";
      EXPECT_EQ(AboutRow().value(u"status"_s).toString(),
                AppShell::InterfaceStrings().get_Item(u"settings.about.checkFailed"_s));
      EXPECT_TRUE(AppLog::Snapshot().join(u'\n').contains(u"самообновление: установка — settings.about.checkFailed"_s))
          << AppLog::Snapshot().join(u'\n').toStdString();
    }
    Stop();
    AppUpdater::Shared().Publish(UpdatePhase::Idle, std::nullopt, {});
    RemoveTree(Updates());
  }
}

}  // namespace program_self_update_test
