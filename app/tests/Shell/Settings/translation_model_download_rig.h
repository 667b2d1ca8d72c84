// The program started on the desk with German among the translation languages and its languages
// card shown in the settings window, over the maker's content host played by a local server that
// publishes the one model German needs. The model's large file stops a third of the way in while
// the rig holds it, so a download stays under way for as long as a row needs; each row then lets
// it go and checks what the card shows and what is installed.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtQuick/QQuickItem>

#include <atomic>
#include <memory>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "settings_download_rig.h"
#include "test_files.h"
#include "tests/Translation/published_translation_model.h"

class TranslationModelDownloadRig : public SettingsDownloadRig {
 public:
  static constexpr qint64 kHeldAfter = 100000;
  static constexpr qint64 kFileBytes = 300000;

  // The program as the user starts it, with the languages card shown.
  void StartWithTheCard() {
    Start();
    OpenTheCard(QStringLiteral("translation"));
  }
  // The card as a section or tab draws it: the translation section, or the recording languages tab.
  void OpenTheCard(const QString& section, const std::optional<QString>& tab = std::nullopt) {
    ASSERT_NO_FATAL_FAILURE(Show(section, tab));
    ASSERT_TRUE(EventsUntil([&] { return !Action().isEmpty(); })) << "German's row offers its action";
  }
  void Show(const QString& section, const std::optional<QString>& tab = std::nullopt) {
    shell->OpenSettingsSection(section, tab);
    ASSERT_NE(Settings(), nullptr);
  }

  // The user's press on German's row button.
  void Press() {
    QQuickItem* action = RowItem(QStringLiteral("Action"));
    ASSERT_NE(action, nullptr);
    QMetaObject::invokeMethod(action, "clicked");
  }
  // The model's file has begun to arrive and waits at the hold.
  void ExpectUnderWay() {
    EXPECT_TRUE(EventsUntil([&] { return Status().endsWith(u'%') && Status() != Percent(0); })) << Status().toStdString();
  }
  // The row tells a download that runs and offers to cancel it.
  void ExpectShownRunning() {
    EXPECT_EQ(Action(), Text("translation.languages.cancel"));
    EXPECT_TRUE(Status() == Text("translation.languages.downloading") || Status().endsWith(u'%')) << Status().toStdString();
  }
  // The failure told on the row with the retry where the download was, nothing installed.
  void ExpectToldWithItsRetry() {
    EXPECT_TRUE(EventsUntil([&] { return Action() == Text("translation.languages.retryDownload"); })) << Status().toStdString();
    EXPECT_EQ(Status(), Text("settings.translation.readiness.downloadFailed"));
    EXPECT_FALSE(QFile::exists(InModel("manifest.json"))) << "nothing installed";
  }
  void Release() { held->store(false); }
  void WaitInstalled() {
    EXPECT_TRUE(EventsUntil([&] { return Status() == Text("translation.languages.ready"); })) << Status().toStdString();
    EXPECT_TRUE(QFile::exists(InModel("manifest.json")));
    for (const auto& [name, bytes] : Model().Files) EXPECT_EQ(ReadBytes(InModel(name.constData())), bytes) << "the whole file, checked";
  }

  QString Status() const { return TextOf(QStringLiteral("Status")); }
  QString Action() const { return TextOf(QStringLiteral("Action")); }
  static QString Percent(int percent) { return Text("translation.languages.progress").arg(percent); }

  static QString InModel(const char* name) {
    return AppFolders::get_TranslationModels() + QStringLiteral("/test/xx-de/") + QString::fromUtf8(name);
  }
  // The large file's downloads the program made this test.
  qsizetype FileRequests() const {
    qsizetype count = 0;
    for (const LocalHttpsServer::Request& request : Requests()) {
      count += request.Method == "GET" && request.Path.endsWith("/translation/test/xx-de/model.bin");
    }
    return count;
  }

 protected:
  void SetUp() override {
    SettingsDownloadRig::SetUp();
    styleBefore = TranslationStyleStore().Load();
    TranslationStyleStore().Save(QStringLiteral(R"({"preset":"none","target":"de","targets":["en","de"]})"));
    RemoveModel();
    ContentHost().Route([this](const LocalHttpsServer::Request& request) { return Answering(request); });
  }
  void TearDown() override {
    Release();
    Stop();
    RemoveModel();
    TranslationStyleStore().Save(styleBefore);
    SettingsDownloadRig::TearDown();
  }

  // The next answer for the large file closes its connection half-way, as a network that goes.
  std::atomic<bool> cutNext = false;
  std::shared_ptr<std::atomic<bool>> held = std::make_shared<std::atomic<bool>>(true);

 private:
  static const PublishedTranslationModel& Model() {
    static const PublishedTranslationModel model({{"model.bin", Weights()}, {"shared_vocabulary.json", "[\"a\"]"}});
    return model;
  }
  static QByteArray Weights() {
    QByteArray bytes(kFileBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 9));
    return bytes;
  }
  std::optional<Answer> Answering(const LocalHttpsServer::Request& request) {
    if (request.Path.endsWith("/translation/catalog.json")) return Answer{.Body = Model().Catalogue};
    const bool large = request.Method == "GET" && request.Path.endsWith("/model.bin");
    Answer answer = Model().Answer(request, false, large && cutNext.exchange(false));
    if (large && answer.CutAfter < 0) {
      answer.StallAfter = kHeldAfter;
      answer.HeldWhile = held;
    }
    return answer;
  }
  static void RemoveModel() { QDir(AppFolders::get_TranslationModels() + QStringLiteral("/test/xx-de")).removeRecursively(); }
  // The item of that name in German's row of the card, when drawn.
  QQuickItem* RowItem(const QString& name) const {
    if (Settings() == nullptr) return nullptr;
    QQuickItem* row = Find(&Settings()->View(), QStringLiteral("Language_de"));
    return row ? Find(row, name) : nullptr;
  }
  QString TextOf(const QString& name) const {
    QCoreApplication::processEvents();
    QQuickItem* item = RowItem(name);
    return item && item->isVisible() ? item->property("text").toString() : QString();
  }
  static QQuickItem* Find(QQuickItem* within, const QString& name) {
    if (within->objectName() == name) return within;
    for (QQuickItem* child : within->childItems()) {
      if (QQuickItem* found = Find(child, name)) return found;
    }
    return nullptr;
  }

  QString styleBefore;
};
