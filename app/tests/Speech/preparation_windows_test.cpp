/*
 * Drives the preparation window and the model update question through their real Qt Quick
 * surfaces, comparing the state held in C++ with what the items show. Snapshots are either raised
 * directly on the installer's signal or produced by downloads from a local HTTPS server whose
 * answers each test queues beforehand. Windows, downloads and waiting coroutines advance only
 * while events are processed, so the tests pump the event loop before they look at a result. Some
 * tests also save pictures of the windows for each language.
 */
#include "Speech/RecognitionPreparationWindow.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQuick/QQuickWindow>

#include <functional>
#include <optional>

#include "await_task.h"
#include "model_install_fixtures.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

using Snapshot = RecognitionModelInstaller::Snapshot;
using Bar = RecognitionPreparationWindow::Bar;

// The defaults suit a plain state; only unpacking sets the flag and only a failure carries a key.
Snapshot Snap(const char* state, std::int64_t done, std::int64_t total, bool extracting = false, const char* key = "") {
  return {QString::fromLatin1(state), done, total, extracting, QString::fromLatin1(key)};
}

// Draws the window offscreen into "speech-snapshots/<name>.png" beside the tests.
void SpeechSnapshot(QQuickWindow& window, const QString& name) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/speech-snapshots"_s;
  // QImage::save does not create folders, so the folder has to exist before the picture is
  // written.
  QDir().mkpath(folder);
  // Drawing lays the surface out, and the window then takes its height: draw until it stays.
  QSize drawn;
  QImage image;
  // The null check forces a first pass. After that the loop stops once a grab leaves the size as
  // it was just before, and ten rounds bound it for a window that never settles.
  for (int round = 0; round < 10 && (image.isNull() || window.size() != drawn); ++round) {
    QCoreApplication::processEvents();
    drawn = window.size();
    image = window.grabWindow();
  }
  // ASSERT leaves only this helper, not the test that called it, so a caller carries on with its
  // next picture.
  ASSERT_FALSE(image.isNull()) << name.toStdString();
  // The grabbed image is measured in device pixels: at a ratio of 2, a window 500 wide gives an
  // image 1000 wide, and dividing brings the two back to the same unit.
  EXPECT_EQ(image.size() / image.devicePixelRatio(), window.size()) << name.toStdString();
  EXPECT_TRUE(image.save(folder + u'/' + name + u".png"_s)) << name.toStdString();
}

// Built on first use and kept until the process ends, so the tests here share one server. Answers
// are replaced with Serve before the download that needs them.
LocalHttpsServer& PreparationServer() {
  static LocalHttpsServer server;
  return server;
}

// Gives each test its own folder, installer and window. Members are destroyed in reverse order, so
// the window goes before the installer it was built on, and the warning collector outlives both.
// The archive and the strings are initialised before the constructor body, which already uses
// them.
class PreparationWindowTest : public InTemporaryFolder {
 protected:
  PreparationWindowTest() {
    RecognitionModelInstaller::Options options;
    options.Folder = Path("recognition");
    // Size and digest are computed from the very bytes that the server will send, so a complete
    // download passes its check.
    options.BaseSource = ModelDownload::Source{PreparationServer().Url(QStringLiteral("/base.tar.bz2")), QStringLiteral("base.tar.bz2"),
                                               archive_.size(), DigestOf(archive_)};
    options.UpdateStore.emplace(Path("update.json"));
    options.ShippedModels = Path("shipped");
    installer_ = std::make_unique<RecognitionModelInstaller>(std::move(options));
    window_ = std::make_unique<RecognitionPreparationWindow>(strings_, *installer_);
  }
  // A QML warning raised at any point in the test fails it here, even if each text and button
  // looked right.
  void TearDown() override { EXPECT_EQ(warnings_.Text(), QString()); }
  // Raises the installer's signal from outside, so a state can be shown without the installation
  // that would lead to it. Events are processed afterwards to let the surface catch up.
  void Render(const Snapshot& snapshot) {
    Q_EMIT installer_->Changed(snapshot);
    QCoreApplication::processEvents();
  }
  QString Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }
  QQuickItem* Element(const char* name) const { return window_->Element(QString::fromLatin1(name)); }
  QString Shown(const char* name) const { return Element(name)->property("text").toString(); }
  // Reads the bar back from the drawn item in the same form as the window's own value, so both can
  // be compared with one expected Bar.
  Bar ShownBar(const char* name) const {
    return {Element(name)->property("indeterminate").toBool(), Element(name)->property("value").toDouble()};
  }
  // Waits until the installer's download has begun.
  void UntilDownloading() const {
    while (window_->DoneBytes < 100) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  const QByteArray archive_ = ModelArchiveBytes();
  const Strings strings_ = Strings::For(QStringLiteral("en"));
  QmlWarnings warnings_;
  std::unique_ptr<RecognitionModelInstaller> installer_;
  std::unique_ptr<RecognitionPreparationWindow> window_;
};

TEST_F(PreparationWindowTest, SurfaceShowsTheTextsAndButtons) {
  window_->Open();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window_->Window().isVisible());
  EXPECT_EQ(window_->Window().title(), Text("recognitionPreparation.windowTitle"));
  EXPECT_EQ(window_->Window().width(), 500);
  const std::pair<const char*, const char*> texts[] = {
      {"Headline", "recognitionPreparation.title"},          {"Explanation", "recognitionPreparation.explanation"},
      {"ResourceTitle", "downloads.resource.parakeet.title"}, {"ResourceDetail", "downloads.resource.parakeet.detail"},
      {"OnceNote", "recognitionPreparation.onceNote"},        {"ResourceStatus", "downloads.status.notStarted"},
      {"Retry", "downloads.action.retry"},                   {"Cancel", "downloads.action.cancel"}};
  // The captions are in place before a snapshot arrives. Retry's text is compared too although the
  // button is hidden, as the next checks show.
  for (const auto& [name, key] : texts) EXPECT_EQ(Shown(name), Text(key)) << name;
  EXPECT_FALSE(Element("Failure")->isVisible());
  EXPECT_FALSE(Element("Retry")->isVisible());
  EXPECT_TRUE(Element("Cancel")->isVisible());
  // The window's height follows its content.
  EXPECT_GT(window_->Window().height(), 200);
}

TEST_F(PreparationWindowTest, SnapshotsRenderStatusBarsAndFailure) {
  struct Case {
    const char* name;
    Snapshot snapshot;
    const char* status;
    Bar bar;
    bool failureVisible;
    const char* failureKey;
  };
  // The bar's value is done divided by total: 5 of 20 gives 0.25, and a failure at 3 of 10 keeps
  // 0.3. Unpacking is indeterminate, and ready counts as full even with a total of 0, where a
  // plain division would have no answer. A failure without a key is still visible but has no text.
  const Case cases[] = {
      {"not downloaded", Snap("notDownloaded", 0, 10, false, ""), "downloads.status.notStarted", {false, 0}, false, ""},
      {"downloading", Snap("downloading", 5, 20, false, ""), "downloads.status.downloading", {false, 0.25}, false, ""},
      {"unpacking", Snap("downloading", 20, 20, true, ""), "downloads.status.unpacking", {true, 1}, false, ""},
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
    // There is a single resource, so the overall bar has to match the resource's bar.
    EXPECT_EQ(window_->Overall, c.bar);
    EXPECT_EQ(window_->Failure.Visible, c.failureVisible);
    // Looks at the key's first character: an empty key expects an empty text instead of a lookup.
    EXPECT_EQ(window_->Failure.Text, *c.failureKey ? Text(c.failureKey) : QString());
    // Nothing is pending: no retry whatever the state.
    EXPECT_FALSE(window_->Retry.Visible);
    // The surface draws the same.
    EXPECT_EQ(Shown("ResourceStatus"), Text(c.status));
    EXPECT_EQ(ShownBar("ResourceBar"), c.bar);
    EXPECT_EQ(ShownBar("Overall"), c.bar);
    EXPECT_EQ(Element("Failure")->isVisible(), c.failureVisible);
    EXPECT_EQ(Shown("Failure"), window_->Failure.Text);
    EXPECT_FALSE(Element("Retry")->isVisible());
  }
}

TEST_F(PreparationWindowTest, EachStateDrawsInEachLanguage) {
  const std::pair<const char*, Snapshot> states[] = {
      {"notStarted", Snap("notDownloaded", 0, 10)},
      {"downloading", Snap("downloading", 5, 20)},
      {"unpacking", Snap("downloading", 20, 20, true)},
      {"failed", Snap("failed", 3, 10, false, "downloads.failure.diskFull")},
      {"ready", Snap("ready", 0, 0)}};
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    // Each language needs a window of its own, since the strings are passed in at construction.
    // The installer is shared by all of them.
    window_ = std::make_unique<RecognitionPreparationWindow>(Strings::For(language), *installer_);
    window_->Open();
    for (const auto& [state, snapshot] : states) {
      // A failure shows while the user's preparation waits: with its Retry, as the user meets it.
      const bool failed = snapshot.State == u"failed"_s;
      // Filled only for the failed state; the task has to stay alive while the picture is taken,
      // because Retry shows only while a preparation is waiting.
      std::optional<QCoro::Task<bool>> preparation;
      if (failed) {
        // The 404 brings about a real failure first. The snapshot rendered afterwards then puts
        // the disk-full text on screen for the picture, while the preparation is still pending.
        PreparationServer().Serve({{.Status = 404}});
        preparation = window_->PrepareAsync();
        while (installer_->Current().State != u"failed"_s) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
      Render(snapshot);
      EXPECT_EQ(window_->Retry.Visible, failed) << state;
      // The unpacking bars run: their moving part comes into view.
      QElapsedTimer running;
      running.start();
      while (snapshot.Extracting && running.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      SpeechSnapshot(window_->Window(), u"preparation-"_s + QLatin1StringView(state) + u'-' + language);
      if (preparation) {
        // Ends the waiting preparation before the next state is drawn; otherwise it would still be
        // pending when "ready" is rendered, where no Retry is expected.
        window_->CancelClicked();
        EXPECT_FALSE(Await(std::move(*preparation)));
      }
    }
  }
}

// The window shows the bytes and the core's estimate while the download runs; the cancel button or
// closing the window ends the preparation with false, cancels the installer and closes the window;
// a late snapshot renders without a retry.
TEST_F(PreparationWindowTest, CancelOrClosingEndsThePreparation) {
  const struct {
    const char* name;
    std::function<void(RecognitionPreparationWindow&)> end;
  } cases[] = {
      {"cancel button", [](RecognitionPreparationWindow& window) { Click(window.Element(u"Cancel"_s)); }},
      {"closed window", [](RecognitionPreparationWindow& window) { window.Window().close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window_ = std::make_unique<RecognitionPreparationWindow>(strings_, *installer_);
    window_->Open();
    // The server stops after 100 bytes, the very count UntilDownloading waits for. The download is
    // therefore certain to be unfinished when the window is cancelled or closed.
    PreparationServer().Serve({{.Body = archive_, .StallAfter = 100}});
    // A QCoro task starts running when it is called, so both callers are already waiting here.
    // Ending the preparation must answer both of them, not just the first.
    auto first = window_->PrepareAsync();
    auto second = window_->PrepareAsync();
    UntilDownloading();
    EXPECT_EQ(window_->TotalBytes, archive_.size());
    EXPECT_TRUE(installer_->IsRunning());
    c.end(*window_);
    EXPECT_FALSE(Await(std::move(first)));
    EXPECT_FALSE(Await(std::move(second)));
    EXPECT_FALSE(window_->IsOpen());
    // The window is gone as soon as the callers have their answer, but the installer may need more
    // events to stop. The loop below waits for that, so the next case does not begin during this
    // one's installation.
    EXPECT_FALSE(window_->Window().isVisible());
    while (installer_->IsRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Render(Snap("failed", 0, 1, false, ""));
    EXPECT_FALSE(Element("Retry")->isVisible());
  }
}

TEST_F(PreparationWindowTest, FailedAttemptOffersRetryAndTheRetryFinishes) {
  // The answers are used in order: the first attempt gets the 404, the retry gets the archive.
  PreparationServer().Serve({{.Status = 404}, {.Body = archive_}});
  auto preparation = window_->PrepareAsync();
  while (installer_->Current().State != QStringLiteral("failed")) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Element("Retry")->isVisible());
  EXPECT_EQ(Shown("Failure"), Text("downloads.failure.notFound"));
  // The same task stays pending across the failure: the click starts a new attempt, and its
  // success is what the first call finally returns.
  Click(Element("Retry"));
  EXPECT_TRUE(Await(std::move(preparation)));
  EXPECT_EQ(window_->ResourceBar, (Bar{false, 1}));
}

// The open question, found as the user sees it.
QQuickWindow* OpenQuestion(const QString& title) {
  // Ask hands back only the answer, so the window is looked up by its title among the visible
  // ones. Null means that none is open, which the tests also use to check that the question has
  // gone.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->title() == title) return qobject_cast<QQuickWindow*>(window);
  }
  return nullptr;
}

// "update" answers true, "later" and closing the window false; closing after "update" keeps true.
TEST(ModelUpdateWindow, AskAnswersEachButtonAndTheClosedWindow) {
  const Strings strings = Strings::For(u"en"_s);
  const QString title = strings.get_Item(u"modelUpdate.alert.title"_s);
  // The second case closes the window after the click: the first answer stands, and closing must
  // not turn it into false.
  const struct {
    const char* name;
    std::function<void(QQuickWindow&)> act;
    bool answer;
  } cases[] = {
      {"update", [](QQuickWindow& window) { Click(window.findChild<QQuickItem*>(u"Update"_s)); }, true},
      {"update, then closed", [](QQuickWindow& window) {
         Click(window.findChild<QQuickItem*>(u"Update"_s));
         window.close();
       }, true},
      {"later", [](QQuickWindow& window) { Click(window.findChild<QQuickItem*>(u"Later"_s)); }, false},
      {"closed", [](QQuickWindow& window) { window.close(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the question opens, so warnings from loading its surface are caught as well.
    const QmlWarnings warnings;
    // The message is expected to say 487: the size is counted in millions of bytes, where units of
    // 1024 × 1024 would give 464. The window can be looked up right away, because the task runs up
    // to its first wait within this call.
    auto answer = ModelUpdateWindow::Ask(strings, 487211443);
    QQuickWindow* window = OpenQuestion(title);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->width(), 480);
    const std::pair<const char*, QString> texts[] = {
        {"Title", title},
        {"Message", strings.get_Item(u"modelUpdate.alert.message"_s).arg(487)},
        {"Later", strings.get_Item(u"modelUpdate.alert.later"_s)},
        {"Update", strings.get_Item(u"modelUpdate.alert.update"_s)}};
    for (const auto& [name, text] : texts) {
      EXPECT_EQ(window->findChild<QQuickItem*>(QLatin1StringView(name))->property("text").toString(), text) << name;
    }
    c.act(*window);
    EXPECT_EQ(Await(std::move(answer)), c.answer);
    EXPECT_EQ(OpenQuestion(title), nullptr);
    EXPECT_EQ(warnings.Text(), QString());
  }
}

TEST(ModelUpdateWindow, DrawsInEachLanguage) {
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const QmlWarnings warnings;
    const Strings strings = Strings::For(language);
    auto answer = ModelUpdateWindow::Ask(strings, 487211443);
    QQuickWindow* window = OpenQuestion(strings.get_Item(u"modelUpdate.alert.title"_s));
    ASSERT_NE(window, nullptr);
    SpeechSnapshot(*window, u"model-update-"_s + language);
    // Closing is what lets the task finish, with false. It also keeps this window from being found
    // by a later search for the same title.
    window->close();
    EXPECT_FALSE(Await(std::move(answer)));
    EXPECT_EQ(warnings.Text(), QString());
  }
}

}  // namespace
