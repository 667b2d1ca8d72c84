// The program started on the desk with the settings' recognition row shown and no model installed,
// over the maker's content host played by a local server whose registry offers the toy model of
// four files. The first file stops half-way in while the rig holds it, so the download stays under
// way for as long as a row needs; each row then lets it go and checks what the row shows and what
// is installed. The host lists the local language models too, for a row that downloads one beside.
// The process's one installer keeps the network client it made first: each row runs in a process
// of its own, named among the tests CMakeLists.txt keeps out of the one-process run.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Dictation/DictationSession.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Settings/language_model_download_rig.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/RegistryModelInstall.h"
#include "Speech/SherpaModelFiles.h"
#include "model_install_fixtures.h"
#include "qml_warnings.h"
#include "tests/Settings/settings_blocks.h"

class RecognitionDownloadRig : public LanguageModelDownloadRig {
 public:
  static inline const QString kHeldFile = QStringLiteral("encoder.int8.onnx");

  // The program as the user starts it, with the recognition row shown.
  void StartWithTheRow() {
    Start();
    shell->Start();
    ASSERT_NO_FATAL_FAILURE(OpenTheRow());
  }
  void OpenTheRow() {
    shell->OpenSettingsSection(QStringLiteral("dictionaries"), QStringLiteral("recognition"));
    ASSERT_NE(Settings(), nullptr);
    ASSERT_FALSE(RecognitionRow().isEmpty());
  }
  void ShowAnotherSection() {
    shell->OpenSettingsSection(QStringLiteral("general"));
    ASSERT_NE(Settings(), nullptr);
  }

  // The held file's next answer closes its connection half-way in, as a network that goes.
  void CutTheHeldFile() { cutAfter = ModelFileBytes(kHeldFile).size() / 2; }

  // The user's press on the row's button.
  void PressTheRow() {
    ASSERT_NE(Settings(), nullptr);
    QString action;
    for (const QVariant& block : AllSettingsBlocks(Settings()->Blocks())) {
      if (block.toMap().value(QStringLiteral("kind")) == QStringLiteral("recognitionRow")) {
        action = block.toMap().value(QStringLiteral("action")).toString();
      }
    }
    ASSERT_FALSE(action.isEmpty()) << "the row offers its button";
    Settings()->act(action, {});
  }
  // The held file has begun to arrive and waits at the hold.
  void ExpectModelUnderWay() {
    EXPECT_TRUE(EventsUntil([&] { return ModelStatus().endsWith(u'%') && Installer().IsRunning(); }))
        << ModelStatus().toStdString();
  }
  // The row tells the running download by its share done, with no button while it runs.
  void ExpectModelShownRunning() {
    const QVariantMap row = RecognitionRow();
    EXPECT_TRUE(row.value(QStringLiteral("status")).toString().endsWith(u'%')) << ModelStatus().toStdString();
    EXPECT_FALSE(row.value(QStringLiteral("buttonShown")).toBool());
  }
  // A failed download: told on the row with the retry, and nothing taken for a model.
  void ExpectModelToldFailed(const char* told) {
    ASSERT_TRUE(EventsUntil([&] { return !Installer().IsRunning() && ModelStatus() == Text(told); }))
        << ModelStatus().toStdString();
    EXPECT_TRUE(RecognitionRow().value(QStringLiteral("buttonShown")).toBool()) << "the retry is offered";
    EXPECT_EQ(RecognitionRow().value(QStringLiteral("caption")), Text("downloads.action.retry"));
    ExpectNoModel();
  }
  void ExpectNoModel() {
    EXPECT_FALSE(Installer().IsTierInstalled(QStringLiteral("tuned")));
    EXPECT_FALSE(Installer().SelectedModel().Folder.has_value());
    EXPECT_FALSE(SherpaModelFiles::IsInstalled(ModelFolder()));
    EXPECT_FALSE(QFileInfo::exists(ModelFolder())) << "nothing at the model's own folder";
  }
  void WaitModelInstalled() {
    EXPECT_TRUE(EventsUntil([&] { return !Installer().IsRunning() && ModelStatus() == Text("downloads.status.ready"); }))
        << ModelStatus().toStdString();
    EXPECT_EQ(Installer().SelectedModel().Folder, ModelFolder());
    for (const PinnedModelManifest::File& file : Manifest().Files) {
      EXPECT_EQ(ReadBytes(PinnedModelManifest::FileIn(ModelFolder(), file)), ModelFileBytes(file.Path)) << "the whole file";
    }
  }

  QVariantMap RecognitionRow() const {
    if (Settings() == nullptr) return {};
    QCoreApplication::processEvents();
    return Settings()->View().property("recognitionRow").toMap();
  }
  QString ModelStatus() const { return RecognitionRow().value(QStringLiteral("status")).toString(); }
  // The model's file downloads the program made this test, with the ranges they asked from.
  QList<QByteArray> ModelFileRequests(const QString& name) const {
    QList<QByteArray> ranges;
    for (const LocalHttpsServer::Request& request : Requests()) {
      if (request.Method == "GET" && request.Path == "/files/" + name.toUtf8()) ranges.append(request.Headers.value("range"));
    }
    return ranges;
  }
  // Each of the model's files was asked for once, the held one `held` times: first from its start,
  // then from the bytes kept.
  void ExpectModelRequests(int held) {
    for (const PinnedModelManifest::File& file : Manifest().Files) {
      const QList<QByteArray> ranges = ModelFileRequests(file.Path);
      EXPECT_EQ(ranges.size(), file.Path == kHeldFile ? held : 1) << file.Path.toStdString();
      EXPECT_EQ(ranges.value(0), QByteArray()) << file.Path.toStdString();
      for (qsizetype again = 1; again < ranges.size(); ++again) {
        EXPECT_EQ(ranges[again], "bytes=" + QByteArray::number(ModelFileBytes(file.Path).size() / 2) + '-');
      }
    }
  }

  // The model's preparation window the program opened, or none.
  QQuickWindow* Preparation() const {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && window->title() == Text("recognitionPreparation.windowTitle")) {
        return qobject_cast<QQuickWindow*>(window);
      }
    }
    return nullptr;
  }
  QString HudStatus() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud && hud->Window().isVisible() ? hud->View().Element(QStringLiteral("Status"))->property("text").toString()
                                            : QString();
  }
  bool DictationIdle() const {
    return std::static_pointer_cast<ProgramDictation>(features.Dictation)->Session().CurrentState() ==
           DictationSession::State::Idle;
  }
  static QString PreparationShown(QQuickWindow& preparation, const char* element) {
    const QQuickItem* item = DrawnNamed(preparation.contentItem(), QString::fromLatin1(element));
    return item ? item->property("text").toString() : QString();
  }

  static RecognitionModelInstaller& Installer() { return RecognitionModelInstaller::Shared(); }
  static const PinnedModelManifest& Manifest() {
    static const PinnedModelManifest manifest = RecognitionManifest(ContentHost(), QString(40, u'a'));
    return manifest;
  }
  static QString ModelFolder() { return RegistryModelInstall::FolderFor(AppFolders::get_RecognitionModels(), Manifest()); }

 protected:
  void SetUp() override {
    LanguageModelDownloadRig::SetUp();
    ContentHost().Route([this](const LocalHttpsServer::Request& request) { return Answering(request); });
  }

 private:
  std::optional<Answer> Answering(const LocalHttpsServer::Request& request) {
    if (request.Path == "/recognition/parakeet-onnx.json") {
      return Answer{.Body = R"({"manifest":"https://content.example/manifest.json"})"};
    }
    if (request.Path == "/manifest.json") return Answer{.Body = Manifest().ToJsonText().toUtf8()};
    for (const PinnedModelManifest::File& file : Manifest().Files) {
      if (request.Path != "/files/" + file.Path.toUtf8()) continue;
      const QByteArray bytes = ModelFileBytes(file.Path);
      if (file.Path != kHeldFile) return Answer{.Body = bytes};
      if (const qint64 cut = cutAfter.exchange(-1); cut >= 0) return Answer{.Body = bytes, .CutAfter = cut};
      return Answer{.Body = bytes, .StallAfter = bytes.size() / 2, .HeldWhile = held};
    }
    return LanguageModelDownloadRig::Answering(request);
  }
};
