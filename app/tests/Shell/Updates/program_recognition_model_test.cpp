// The recognition model as the program starts on the desk with no model installed: the settings'
// recognition row installs the registry's model on the user's word from the local server, and an
// installed model is updated from the offer the downloads view reads. A refused, cut, wrong or
// unwritable download and an offline machine are told in the row, leave nothing taken for a model
// and, for an update, keep the model in use. The process's one installer keeps the network client
// it made first, so each test runs in a process of its own.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"
#include "Settings/SettingsWindow.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/RegistryModelInstall.h"
#include "Speech/SherpaModelFiles.h"
#include "await_task.h"
#include "model_install_fixtures.h"
#include "program_network.h"
#include "qml_warnings.h"
#include "test_files.h"
#include "tests/Settings/settings_blocks.h"
#include "tests/Shell/program_on_desk.h"

namespace program_recognition_model_test {

using namespace Qt::StringLiterals;
using Answer = LocalHttpsServer::Answer;
using Request = LocalHttpsServer::Request;

const QByteArray kRegistryPath = "/recognition/parakeet-onnx.json";

class ProgramRecognitionModelTest : public ProgramOnDesk {
 protected:
  void TearDown() override {
    ProgramOnDesk::TearDown();
    server.Route({});
  }

  // The registry names `manifest`; its files are answered by `file` (the file's name → the answer).
  void Offer(const PinnedModelManifest& manifest, std::function<Answer(const QString&)> file) {
    const QByteArray registry = R"({"manifest":"https://content.example/manifest-)" + manifest.Revision.toUtf8() + R"(.json"})";
    const QByteArray text = manifest.ToJsonText().toUtf8();
    server.Route([registry, text, file, revision = manifest.Revision.toUtf8()](const Request& request) -> std::optional<Answer> {
      if (request.Path == kRegistryPath) return Answer{.Body = registry};
      if (request.Path == "/manifest-" + revision + ".json") return Answer{.Body = text};
      if (request.Path.startsWith("/files/")) return file(QString::fromUtf8(request.Path.mid(7)));
      return Answer{.Status = 404};
    });
  }
  static Answer Pinned(const QString& name, char seed = 0) { return Answer{.Body = ModelFileBytes(name, seed)}; }

  SettingsWindow* OpenModels() {
    shell->OpenSettingsSection(u"dictionaries"_s, u"recognition"_s);
    return dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  }
  static QString RowAction(SettingsWindow& settings) {
    for (const QVariant& block : AllSettingsBlocks(settings.Blocks())) {
      if (block.toMap().value(u"kind"_s) == u"recognitionRow"_s) return block.toMap().value(u"action"_s).toString();
    }
    return {};
  }
  static QVariantMap Row(SettingsWindow& settings) {
    QCoreApplication::processEvents();
    return settings.View().property("recognitionRow").toMap();
  }
  static RecognitionModelInstaller& Installer() { return RecognitionModelInstaller::Shared(); }
  // Does `act` and waits for the installation it starts to end; answers its last snapshot.
  static RecognitionModelInstaller::Snapshot Ended(const std::function<void()>& act) {
    // Snapshots come from the installation's threads too: taken on this one.
    const auto last = std::make_shared<std::optional<RecognitionModelInstaller::Snapshot>>();
    const QMetaObject::Connection watch = QObject::connect(
        &Installer(), &RecognitionModelInstaller::Changed, &Installer(),
        [last](const RecognitionModelInstaller::Snapshot& snapshot) {
          if (snapshot.State != u"downloading"_s) *last = snapshot;
        },
        Qt::QueuedConnection);
    act();
    EXPECT_TRUE(EventsUntil([&] { return last->has_value() && !Installer().IsRunning(); }));
    QObject::disconnect(watch);
    QCoreApplication::processEvents();
    return last->value_or(Installer().Current());
  }
  static QString Text(SettingsWindow& settings, const QString& key) { return settings.Texts().get_Item(key); }

  LocalHttpsServer server;
  ProgramNetworkTo network{server};
};

// The first model comes on the user's word; each failed attempt is told in the row with the retry
// offered and leaves no model behind, and the next attempt, served right, installs it.
TEST_F(ProgramRecognitionModelTest, TheRegistryModelIsInstalledOnTheUsersWordAndEachFailedAttemptIsTold) {
  const PinnedModelManifest manifest = RecognitionManifest(server, QString(40, u'a'));
  const QString folder = RegistryModelInstall::FolderFor(AppFolders::get_RecognitionModels(), manifest);
  // The registry is there from the start: the settings' view reads it as it opens, and a read that
  // found nothing is not repeated within the day.
  Offer(manifest, [](const QString&) { return Answer{.Status = 404}; });
  Start();
  SettingsWindow* settings = OpenModels();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Row(*settings).value(u"status"_s), Text(*settings, u"downloads.status.notStarted"_s)) << "a new user has no model";
  const QString install = RowAction(*settings);
  ASSERT_FALSE(install.isEmpty());

  struct Case {
    const char* name;
    std::function<Answer(const QString&)> file;
    const char* told;
    std::optional<rlim_t> diskLimit = std::nullopt;
  };
  const Case cases[] = {
      {"the server refuses", [](const QString&) { return Answer{.Status = 503}; }, "downloads.failure.unknown"},
      {"a file is not there", [](const QString&) { return Answer{.Status = 404}; }, "downloads.failure.notFound"},
      {"the answer breaks off half-way",
       [](const QString& name) {
         Answer cut = Pinned(name);
         cut.CutAfter = cut.Body.size() / 2;
         return cut;
       },
       "downloads.failure.network"},
      {"another file than the pinned one", [](const QString& name) { return Pinned(name, 7); }, "downloads.failure.corrupted"},
      {"no room where the model is stored", [](const QString& name) { return Pinned(name); }, "downloads.failure.diskError", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Offer(manifest, c.file);
    {
      std::optional<FileSizeLimit> full;
      if (c.diskLimit) full.emplace(*c.diskLimit);
      const RecognitionModelInstaller::Snapshot ended = Ended([&] { settings->act(install, {}); });
      EXPECT_EQ(ended.State, u"failed"_s);
      EXPECT_EQ(ended.FailureKey, QString::fromLatin1(c.told));
    }
    const QVariantMap row = Row(*settings);
    EXPECT_EQ(row.value(u"status"_s), Text(*settings, QString::fromLatin1(c.told)));
    EXPECT_TRUE(row.value(u"buttonShown"_s).toBool()) << "the retry is offered";
    EXPECT_FALSE(Installer().IsTierInstalled(u"tuned"_s));
    EXPECT_FALSE(SherpaModelFiles::IsInstalled(folder));
    EXPECT_FALSE(Installer().SelectedModel().Folder.has_value());
  }

  // The program closed while a file is still coming: the installation ends cancelled, and the
  // next start's install takes the model.
  Offer(manifest, [](const QString& name) {
    Answer held = Pinned(name);
    held.StallAfter = held.Body.size() / 2;
    return held;
  });
  const qsizetype asked = server.Requests().size();
  const RecognitionModelInstaller::Snapshot closed = Ended([&] {
    settings->act(install, {});
    ASSERT_TRUE(EventsUntil([&] { return server.Requests().size() > asked && Installer().IsRunning(); }));
    Stop();
  });
  EXPECT_EQ(closed.State, u"cancelled"_s);
  EXPECT_FALSE(Installer().IsTierInstalled(u"tuned"_s));
  Start();
  settings = OpenModels();
  ASSERT_NE(settings, nullptr);

  Offer(manifest, [](const QString& name) { return Pinned(name); });
  EXPECT_EQ(Ended([&] { settings->act(RowAction(*settings), {}); }).State, u"ready"_s);
  EXPECT_TRUE(SherpaModelFiles::IsInstalled(folder));
  EXPECT_EQ(Installer().SelectedModel().Folder, folder);
  EXPECT_EQ(Row(*settings).value(u"status"_s), Text(*settings, u"downloads.status.ready"_s));
}

// Offline, the user's install ends told as a network failure, with nothing taken for a model.
TEST_F(ProgramRecognitionModelTest, OfflineTheInstallIsToldAndLeavesNoModel) {
  const ProgramNetworkTo offline(ProgramNetworkTo::Nowhere());
  Start();
  SettingsWindow* settings = OpenModels();
  ASSERT_NE(settings, nullptr);
  const RecognitionModelInstaller::Snapshot ended = Ended([&] { settings->act(RowAction(*settings), {}); });
  EXPECT_EQ(ended.State, u"failed"_s);
  EXPECT_EQ(Row(*settings).value(u"status"_s), Text(*settings, ended.FailureKey));
  EXPECT_FALSE(ended.FailureKey.isEmpty());
  EXPECT_FALSE(Installer().IsTierInstalled(u"tuned"_s));
  EXPECT_FALSE(SherpaModelFiles::IsInstalled(AppFolders::get_RecognitionModels()));
}

// An installed model and a newer one offered: the downloads view asks, the user's "Update" that
// breaks off keeps the model in use and says so in the update row; the next one, served right,
// replaces it.
TEST_F(ProgramRecognitionModelTest, AnUpdateThatFailsKeepsTheModelInUseAndTheNextOneReplacesIt) {
  const QString models = AppFolders::get_RecognitionModels();
  const PinnedModelManifest installed = RecognitionManifest(server, QString(40, u'a'));
  const QString old = RegistryModelInstall::FolderFor(models, installed);
  // The model an earlier run installed, as it left it.
  ASSERT_TRUE(QDir().mkpath(old));
  for (const PinnedModelManifest::File& file : installed.Files) WriteBytes(PinnedModelManifest::FileIn(old, file), ModelFileBytes(file.Path));
  WriteBytes(old + u'/' + QString::fromLatin1(RegistryModelInstall::kSnapshotReceipt),
             R"({"id":"parakeet","revision":")" + installed.Revision.toUtf8() + R"("})");
  WriteBytes(models + u'/' + QString::fromLatin1(RecognitionModelInstaller::kTunedReceipt), installed.ToJsonText().toUtf8());

  PinnedModelManifest newer = RecognitionManifest(server, QString(40, u'b'), 3);
  newer.ModelDirectory = u"parakeet-tuned-b"_s;
  const QString fresh = RegistryModelInstall::FolderFor(models, newer);
  Offer(newer, [](const QString& name) {
    Answer cut = Pinned(name, 3);
    cut.CutAfter = cut.Body.size() / 2;
    return cut;
  });
  QSet<QWindow*> earlier;
  for (QWindow* window : QGuiApplication::topLevelWindows()) earlier.insert(window);
  Start();
  ASSERT_EQ(Installer().SelectedModel().Folder, old);
  SettingsWindow* settings = OpenModels();
  ASSERT_NE(settings, nullptr);

  const QString title = Text(*settings, u"modelUpdate.alert.title"_s);
  QQuickWindow* question = nullptr;
  ASSERT_TRUE(EventsUntil([&] {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (!earlier.contains(window) && window->isVisible() && window->title() == title) question = qobject_cast<QQuickWindow*>(window);
    }
    return question != nullptr;
  })) << "the downloads view reads the offer and asks";
  QQuickItem* asking = DrawnWithSignal(question->contentItem(), "updateClicked()");
  ASSERT_NE(asking, nullptr);
  EXPECT_EQ(Ended([&] { QMetaObject::invokeMethod(asking, "updateClicked"); }).State, u"failed"_s);
  EXPECT_EQ(Installer().SelectedModel().Folder, old) << "the model in use stays";
  EXPECT_TRUE(SherpaModelFiles::IsInstalled(old));
  EXPECT_FALSE(SherpaModelFiles::IsInstalled(fresh));
  QCoreApplication::processEvents();
  const QVariantMap update = settings->View().property("modelUpdate").toMap();
  EXPECT_TRUE(update.value(u"visible"_s).toBool() && update.value(u"enabled"_s).toBool()) << "the update can be asked for again";
  EXPECT_EQ(update.value(u"failure"_s), Text(*settings, u"downloads.failure.network"_s));

  Offer(newer, [](const QString& name) { return Pinned(name, 3); });
  QString action;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"kind"_s) == u"modelUpdate"_s) action = block.toMap().value(u"action"_s).toString();
  }
  ASSERT_FALSE(action.isEmpty());
  EXPECT_EQ(Ended([&] { settings->act(action, {}); }).State, u"ready"_s);
  EXPECT_EQ(Installer().SelectedModel().Folder, fresh);
  EXPECT_TRUE(SherpaModelFiles::IsInstalled(fresh));
}

}  // namespace program_recognition_model_test
