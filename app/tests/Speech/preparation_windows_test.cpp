#include "Speech/RecognitionPreparationWindow.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "test_files.h"

namespace {

using Snapshot = RecognitionModelInstaller::Snapshot;
using Bar = RecognitionPreparationWindow::Bar;

Snapshot Snap(const char* state, std::int64_t done, std::int64_t total, bool extracting = false, const char* key = "") {
  return {QString::fromLatin1(state), done, total, extracting, QString::fromLatin1(key)};
}

LocalHttpsServer& Server() {
  static LocalHttpsServer server;
  return server;
}

class PreparationWindowTest : public InTemporaryFolder {
 protected:
  PreparationWindowTest() {
    RecognitionModelInstaller::Options options;
    options.Folder = Path("recognition");
    options.BaseSource = ModelDownload::Source{Server().Url(QStringLiteral("/base.tar.bz2")), QStringLiteral("base.tar.bz2"),
                                               archive_.size(), DigestOf(archive_)};
    options.UpdateStore.emplace(Path("update.json"));
    options.ShippedModels = Path("shipped");
    installer_ = std::make_unique<RecognitionModelInstaller>(std::move(options));
    window_ = std::make_unique<RecognitionPreparationWindow>(strings_, *installer_);
  }
  void Render(const Snapshot& snapshot) {
    Q_EMIT installer_->Changed(snapshot);
    QCoreApplication::processEvents();
  }
  QString Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

  const QByteArray archive_ = ModelArchiveBytes();
  const Strings strings_ = Strings::For(QStringLiteral("en"));
  std::unique_ptr<RecognitionModelInstaller> installer_;
  std::unique_ptr<RecognitionPreparationWindow> window_;
};

TEST_F(PreparationWindowTest, SnapshotsRenderStatusBarsAndFailure) {
  EXPECT_EQ(window_->ResourceStatus.Text, Text("downloads.status.notStarted"));
  EXPECT_FALSE(window_->Failure.Visible);
  EXPECT_FALSE(window_->Retry.Visible);
  struct Case {
    const char* name;
    Snapshot snapshot;
    const char* status;
    Bar bar;
    bool failureVisible;
    const char* failureKey;
  };
  const Case cases[] = {
      {"not downloaded", Snap("notDownloaded", 0, 10, false, ""), "downloads.status.notStarted", {false, 0}, false, ""},
      {"downloading", Snap("downloading", 5, 20, false, ""), "downloads.status.downloading", {false, 0.25}, false, ""},
      {"unpacking", Snap("downloading", 20, 20, true, ""), "downloads.status.downloading", {true, 1}, false, ""},
      {"ready is full", Snap("ready", 0, 0, false, ""), "downloads.status.ready", {false, 1}, false, ""},
      {"failed with a key", Snap("failed", 3, 10, false, "downloads.failure.diskFull"), "downloads.status.failed", {false, 0.3},
       true, "downloads.failure.diskFull"},
      {"failed without a key", Snap("failed", 0, 1, false, ""), "downloads.status.failed", {false, 0}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Render(c.snapshot);
    EXPECT_EQ(window_->ResourceStatus.Text, Text(c.status));
    EXPECT_EQ(window_->ResourceBar, c.bar);
    EXPECT_EQ(window_->Overall, c.bar);
    EXPECT_EQ(window_->Failure.Visible, c.failureVisible);
    EXPECT_EQ(window_->Failure.Text, *c.failureKey ? Text(c.failureKey) : QString());
    // Nothing is pending: no retry whatever the state.
    EXPECT_FALSE(window_->Retry.Visible);
  }
}

// The window shows the bytes and the core's estimate while the download runs; cancelling ends the
// preparation with false and cancels the installer; a late snapshot renders without a retry.
TEST_F(PreparationWindowTest, PreparationShowsProgressAndCancelEndsIt) {
  Server().Serve({{.Body = archive_, .StallAfter = 100}});
  auto first = window_->PrepareAsync();
  auto second = window_->PrepareAsync();
  while (window_->DoneBytes < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(window_->TotalBytes, archive_.size());
  EXPECT_TRUE(installer_->IsRunning());
  window_->CancelClicked();
  EXPECT_FALSE(Await(std::move(first)));
  EXPECT_FALSE(Await(std::move(second)));
  EXPECT_FALSE(window_->IsOpen());
  while (installer_->IsRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Render(Snap("failed", 0, 1, false, ""));
  EXPECT_FALSE(window_->Retry.Visible);
}

TEST_F(PreparationWindowTest, FailedAttemptOffersRetryAndTheRetryFinishes) {
  Server().Serve({{.Status = 404}, {.Body = archive_}});
  auto preparation = window_->PrepareAsync();
  while (installer_->Current().State != QStringLiteral("failed")) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window_->Retry.Visible);
  EXPECT_EQ(window_->Failure.Text, Text("downloads.failure.notFound"));
  window_->RetryClicked();
  EXPECT_TRUE(Await(std::move(preparation)));
  EXPECT_EQ(window_->ResourceBar, (Bar{false, 1}));
}

TEST(ModelUpdateWindow, NamesWholeMegabytesAndKeepsTheFirstAnswer) {
  const Strings strings = Strings::For(QStringLiteral("en"));
  ModelUpdateWindow update(strings, 487211443);
  EXPECT_EQ(update.Message, strings.get_Item(QStringLiteral("modelUpdate.alert.message")).arg(487));
  update.UpdateClicked();
  update.Closing();
  EXPECT_TRUE(Await(update.AnswerAsync()));
  EXPECT_FALSE(update.IsOpen());

  ModelUpdateWindow closed(strings, 1);
  closed.Closing();
  EXPECT_FALSE(Await(closed.AnswerAsync()));
}

}  // namespace
