// The program's self-update as it starts, wired by its own features into its shell on the desk: a
// newer build the updater holds is offered when the user opens the About section; the user's
// "install" downloads it from the local server, starts the installer and asks the program to close.
// A refused download or a file that is not the signed one starts nothing, leaves no installer
// behind, keeps the program open and is told in the About row and the log. The About row's check
// reads the feed from the maker's host and offers only a newer build the maker signed.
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

#include <atomic>
#include <optional>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/TranscriptTimeline.h"
#include "Web/AppUpdater.h"
#include "Web/UpdateFeedKeys.h"
#include "Web/feed_signer.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "digest_of.h"
#include "local_https_server.h"
#include "program_network.h"
#include "qml_warnings.h"
#include "tests/Settings/settings_blocks.h"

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
    InstallerServer().Route({});
    UpdateFeedKeys::ReplaceForTests({});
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
    // Only the windows there now: a window of this start may take the address of one long gone.
    earlier.clear();
    for (QWindow* window : QGuiApplication::topLevelWindows()) earlier.insert(window);
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
    QObject::connect(shell.get(), &AppShell::SystemAsksToClose, [this] { ++closeAsks; });
    // The start's pass over the recognition tier may be installing a model, and no offer is made
    // over a model's installation: the tests' offers come after it.
    // Every outcome of the pass is logged.
    ASSERT_TRUE(EventsUntil([] {
      return AppLog::Snapshot().join(u'\n').contains(u"уровень распознавания"_s) && !RecognitionModelInstaller::Shared().IsRunning();
    })) << AppLog::Snapshot().join(u'\n').toStdString();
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
  const auto stalledAfter = std::exchange(AppUpdater::StalledAfter, std::chrono::milliseconds(500));
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
  struct Case {
    const char* name;
    Answer answer;
    bool starts;
  };
  for (const Case& c : {Case{"the signed file", Answer{.Body = installer}, true},
                        Case{"the server refuses", Answer{.Status = 500, .Body = "busy"}, false},
                        Case{"another file than the signed one", Answer{.Body = "MZ something else"}, false},
                        Case{"the download breaks off", Answer{.Body = installer, .CutAfter = 4}, false},
                        Case{"the download stops moving", Answer{.Body = installer, .StallAfter = 4}, false}}) {
    SCOPED_TRACE(c.name);
    AppLog::StartFresh();
    closeAsks = 0;
    const std::size_t startedBefore = Started().size();
    InstallerServer().Serve({c.answer});
    AppUpdater::Shared().Publish(
        UpdatePhase::Available,
        UpdateOffer{u"9.0.0"_s, InstallerServer().Url(u"/Pelkovox-Setup-9.0.0.exe"_s), digest, u"Faster."_s, installer.size()},
        {});
    ASSERT_NO_FATAL_FAILURE(Start());
    shell->OpenSettingsSection(u"about"_s);
    const QString title = AppShell::InterfaceStrings().get_Item(u"settings.about.updateAvailable"_s).arg(u"9.0.0"_s);
    ASSERT_TRUE(EventsUntil([&] { return ShownWindow(title) != nullptr; })) << "the offer is asked on opening About";
    QQuickItem* question = DrawnWithSignal(ShownWindow(title)->contentItem(), "installClicked()");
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
  AppUpdater::StalledAfter = stalledAfter;
}

// The user's "Check for updates" in About, over the program's own senders to the maker's host.
TEST_F(ProgramSelfUpdateTest, TheAboutChecksTheMakersSignedFeedAndOffersOnlyANewerSignedBuild) {
  const QByteArray installer = "MZ the newer build";
  const std::string digest = DigestOf(installer).toStdString();
  const FeedSigner maker{installer};
  const FeedSigner stranger{installer};
  UpdateFeedKeys::ReplaceForTests({maker.PublicKey()});
  const ProgramNetworkTo network(InstallerServer());
  const Strings& strings = AppShell::InterfaceStrings();
  const QString failed = strings.get_Item(u"settings.about.checkFailed"_s);
  struct Case {
    const char* name;
    std::optional<Answer> answer;  // none: the machine is offline
    QString told;
  };
  const auto feed = [](const nlohmann::json& body) { return QByteArray::fromStdString(body.dump()); };
  const std::vector<Case> cases = {
      {"a newer build the maker signed", Answer{.Body = feed(maker.Feed("9.0.0", digest))},
       strings.get_Item(u"settings.about.updateAvailable"_s).arg(u"9.0.0"_s)},
      {"no newer build", Answer{.Body = feed(maker.Feed("0.0.1", digest))}, strings.get_Item(u"settings.about.upToDate"_s)},
      {"signed by another key", Answer{.Body = feed(stranger.Feed("9.0.0", digest))}, failed},
      {"the server is busy", Answer{.Status = 503, .Body = "busy"}, failed},
      {"the answer breaks off", Answer{.Body = feed(maker.Feed("9.0.0", digest)), .CutAfter = 20}, failed},
      {"offline", std::nullopt, failed},
  };
  // Whatever else the program asks at its start, the feed's address gets the case's answer.
  const QByteArray feedPath = CoreBridge::NetworkEndpoint(u"windowsUpdateFeed"_s).At(u"https"_s).path().toUtf8();
  std::optional<Answer> answer;
  std::atomic<int> feedAsked = 0;
  InstallerServer().Route([&](const LocalHttpsServer::Request& request) -> std::optional<Answer> {
    if (request.Path != feedPath) return std::nullopt;
    ++feedAsked;
    return answer;
  });
  ASSERT_NO_FATAL_FAILURE(Start());
  shell->OpenSettingsSection(u"about"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  QString check;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"kind"_s) == u"selfUpdate"_s) check = block.toMap().value(u"action"_s).toString();
  }
  ASSERT_FALSE(check.isEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppUpdater::Shared().Publish(UpdatePhase::Idle, std::nullopt, {});
    const int asked = feedAsked;
    answer = c.answer;
    std::optional<ProgramNetworkTo> offline;
    if (!c.answer) offline.emplace(ProgramNetworkTo::Nowhere());
    settings->act(check, {});
    ASSERT_TRUE(EventsUntil([&] {
      const UpdatePhase phase = AppUpdater::Shared().Phase();
      return phase != UpdatePhase::Idle && phase != UpdatePhase::Checking;
    }));
    EXPECT_TRUE(EventsUntil([&] { return AboutRow().value(u"status"_s).toString() == c.told; }))
        << AboutRow().value(u"status"_s).toString().toStdString();
    EXPECT_EQ(feedAsked, asked + (c.answer ? 1 : 0)) << "the feed is read from the maker's host";
    EXPECT_TRUE(Started().empty()) << "a check starts nothing";
  }
}

}  // namespace program_self_update_test
