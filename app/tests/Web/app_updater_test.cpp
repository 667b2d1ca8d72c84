#include <gmock/gmock.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "Translation/local_sender.h"
#include "Web/AppUpdater.h"
#include "Web/feed_signer.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "digest_of.h"
#include "local_https_server.h"

namespace {

using nlohmann::json;
using Answer = LocalHttpsServer::Answer;

const QByteArray kInstaller = "the installer's bytes";

LocalHttpsServer& UpdateServer() {
  static LocalHttpsServer server;
  return server;
}

class AppUpdaterTest : public DeskTest {
 protected:
  AppUpdater& Updater() {
    if (!updater_) {
      AppUpdater::Options options;
      options.Feed = UpdateCheckService([](QUrl address, CancellationToken cancellation) {
        return UpdateCheckService::Download(std::move(address), std::move(cancellation), SenderTo(UpdateServer()));
      });
      options.Settings = AppUpdateSettingsStore(folder.filePath(QStringLiteral("app-update.json")));
      options.Keys = [this] { return QStringList{signer.PublicKey()}; };
      options.CurrentVersion = [] { return QStringLiteral("1.0.0"); };
      options.Clock = [this] { return now; };
      options.UpdatesFolder = Updates();
      options.Http = [] { return SenderTo(UpdateServer()); };
      updater_ = std::make_unique<AppUpdater>(std::move(options));
    }
    return *updater_;
  }
  QString Updates() const { return folder.filePath(QStringLiteral("updates")); }
  QStringList UpdateFiles() const { return QDir(Updates()).entryList(QDir::Files); }
  void Check(const json& feed, int status = 200) {
    UpdateServer().Serve({{.Status = status, .Body = QByteArray::fromStdString(feed.dump())}});
    Await(Updater().CheckAsync());
  }

  QTemporaryDir folder;
  FeedSigner signer{kInstaller};
  QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

 private:
  std::unique_ptr<AppUpdater> updater_;
};

TEST_F(AppUpdaterTest, ACheckIsDueADayAfterTheLast) {
  EXPECT_TRUE(Updater().CheckDue());
  Updater().Settings().RecordCheck(1'800'000'000 - 86399);
  EXPECT_FALSE(Updater().CheckDue());
  Updater().Settings().RecordCheck(1'800'000'000 - 86400);
  EXPECT_TRUE(Updater().CheckDue());
}

TEST_F(AppUpdaterTest, ASignedOfferIsDownloadedCheckedAndStarted) {
  // The digest's letter case does not matter.
  Check(signer.Feed("1.2.0", DigestOf(kInstaller).toUpper().toStdString()));
  ASSERT_EQ(Updater().Phase(), UpdatePhase::Available);
  const UpdateOffer offer = *Updater().Offer();
  EXPECT_EQ(offer.Version, QStringLiteral("1.2.0"));
  EXPECT_EQ(offer.Notes, QStringLiteral("<b>notes</b>"));
  EXPECT_EQ(offer.Size, kInstaller.size());
  EXPECT_EQ(Updater().Settings().LastCheckAt(), 1'800'000'000.0);

  int launched = 0;
  QObject::connect(&Updater(), &AppUpdater::InstallerLaunched, [&launched] { ++launched; });
  UpdateServer().Serve({{.Body = kInstaller}});
  EXPECT_TRUE(Await(Updater().InstallPendingAsync()));
  EXPECT_EQ(Updater().Phase(), UpdatePhase::InstallerStarted);
  EXPECT_EQ(launched, 1);
  EXPECT_EQ(UpdateFiles(), QStringList{QStringLiteral("Pelkovox-1.2.0.exe")});
  EXPECT_EQ(driver.RestartRegistrations(), 1);
  ASSERT_FALSE(driver.OpenedUris().empty());
  EXPECT_EQ(QString::fromStdU16String(driver.OpenedUris().back()),
            Updates() + QStringLiteral("/Pelkovox-1.2.0.exe /VERYSILENT /SUPPRESSMSGBOXES /NORESTART"));
}

TEST_F(AppUpdaterTest, AFeedThatDoesNotCheckOffersNothing) {
  const FeedSigner stranger{kInstaller};
  const std::string digest = DigestOf(kInstaller).toStdString();
  struct Case {
    const char* name;
    json feed;
    int status;
    UpdatePhase phase;
  };
  const Case cases[] = {
      {"not an object", json::array({1}), 200, UpdatePhase::Failed},
      {"another key", stranger.Feed("1.2.0", digest), 200, UpdatePhase::Failed},
      {"expired", signer.Feed("1.2.0", digest, "2020-01-01T00:00:00Z"), 200, UpdatePhase::Failed},
      {"server trouble", signer.Feed("1.2.0", digest), 500, UpdatePhase::Failed},
      {"not newer", signer.Feed("1.0.0", digest), 200, UpdatePhase::UpToDate},
  };
  for (const Case& c : cases) {
    now = now.addSecs(1);
    Check(c.feed, c.status);
    EXPECT_EQ(Updater().Phase(), c.phase) << c.name;
    EXPECT_EQ(Updater().Offer(), std::nullopt) << c.name;
    EXPECT_EQ(Updater().MessageKey(), c.phase == UpdatePhase::Failed ? AppUpdater::FailedKey : QString()) << c.name;
    EXPECT_EQ(Updater().Settings().LastCheckAt(), static_cast<double>(now.toSecsSinceEpoch())) << c.name;
  }
  int changes = 0;
  QObject::connect(&Updater(), &AppUpdater::Changed, [&changes] { ++changes; });
  EXPECT_FALSE(Await(Updater().InstallPendingAsync()));
  EXPECT_EQ(changes, 0);
}

TEST_F(AppUpdaterTest, AWrongDownloadNeverRunsAndLeavesNothingBehind) {
  Check(signer.Feed("1.2.0", DigestOf(kInstaller).toStdString()));
  ASSERT_EQ(Updater().Phase(), UpdatePhase::Available);
  struct Case {
    const char* name;
    Answer answer;
    bool refuseStart;
  };
  const Case cases[] = {
      {"other bytes", {.Body = "tampered installer"}, false},
      {"404", {.Status = 404, .Body = "missing"}, false},
      {"cut short", {.Body = kInstaller, .CutAfter = 4}, false},
      {"start refused", {.Body = kInstaller}, true},
  };
  for (const Case& c : cases) {
    driver.FailShellExecute(c.refuseStart);
    UpdateServer().Serve({c.answer});
    EXPECT_FALSE(Await(Updater().InstallPendingAsync())) << c.name;
    EXPECT_EQ(Updater().Phase(), UpdatePhase::Failed) << c.name;
    EXPECT_TRUE(Updater().Offer().has_value()) << c.name;
    EXPECT_EQ(UpdateFiles(), QStringList()) << c.name;
  }
  EXPECT_TRUE(driver.OpenedUris().empty());
}

TEST(AppUpdaterNameTest, TheInstallerNameIsOnePlainSegment) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://h/a/Setup-2.exe", "Setup-2.exe"}, {"https://h/a/", "Pelkovox-Setup.exe"},
      {"https://h/a/%2e%2e", "Pelkovox-Setup.exe"}, {"https://h/a/.", "Pelkovox-Setup.exe"},
      {"https://h/a/..%5Cevil.exe", "Pelkovox-Setup.exe"}, {"https://h/a/x%2F..%2Fevil.exe", "Pelkovox-Setup.exe"},
      {"relative/x.exe", "Pelkovox-Setup.exe"},
  };
  for (const auto& [address, name] : cases) {
    EXPECT_EQ(AppUpdater::FileNameFrom(QString::fromLatin1(address)), QString::fromLatin1(name)) << address;
  }
}

}  // namespace
