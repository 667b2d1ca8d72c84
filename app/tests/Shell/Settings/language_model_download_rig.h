// The program started on the desk with the local language models card open, over the maker's
// content host played by a local server that lists two models of one file each. A model's file
// stops a third of the way in while the rig holds it, so a download stays under way for as long
// as a row needs; each row then lets it go and checks what the card shows and what is installed.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>

#include "Foundation/AppFolders.h"
#include "Translation/IntelligenceModelStore.h"
#include "digest_of.h"
#include "settings_download_rig.h"
#include "test_files.h"

class LanguageModelDownloadRig : public SettingsDownloadRig {
 public:
  static inline const QString kFirst = QStringLiteral("test-small");
  static inline const QString kSecond = QStringLiteral("test-large");
  static constexpr qint64 kHeldAfter = 100000;

  // The program as the user starts it, with the models card shown and the catalogue read.
  void StartWithTheCard() {
    Start();
    OpenTheCard();
  }
  void OpenTheCard() {
    shell->OpenSettingsSection(QStringLiteral("dictionaries"), QStringLiteral("localAI"));
    ASSERT_NE(Settings(), nullptr);
    ASSERT_TRUE(EventsUntil([&] { return !Row(kFirst).isEmpty() && !Row(kSecond).isEmpty(); })) << "the catalogue lists both";
  }
  // The program's end as the tray's quit ends it, and its next start.
  void QuitAndStartAgain() {
    Stop();
    ASSERT_FALSE(Store().IsInstalled(kFirst)) << "a file stopped short installs nothing";
    EXPECT_FALSE(QFileInfo::exists(FileOf(kFirst))) << "no unchecked bytes at the model's own name";
    ASSERT_NO_FATAL_FAILURE(StartWithTheCard());
    EXPECT_EQ(Row(kFirst).value(QStringLiteral("caption")), Text("downloads.action.download"));
  }

  // The user's press on a model's row button.
  void Press(const QString& id) {
    ASSERT_NE(Settings(), nullptr);
    Settings()->languageModelPressed(id);
  }
  // The model's file has begun to arrive and waits at the hold.
  void ExpectUnderWay(const QString& id) {
    EXPECT_TRUE(EventsUntil([&] { return Row(id).value(QStringLiteral("status")).toString().endsWith(u'%'); }))
        << Status(id).toStdString();
  }
  // The row tells a download that runs and offers to cancel it.
  void ExpectShownRunning(const QString& id) {
    EXPECT_EQ(Row(id).value(QStringLiteral("caption")), Text("downloads.action.cancel"));
    const QString status = Status(id);
    EXPECT_TRUE(status == Text("downloads.status.downloading") || status.endsWith(u'%')) << status.toStdString();
  }
  void Release() { held->store(false); }
  void WaitInstalled(const QString& id) {
    EXPECT_TRUE(EventsUntil([&] { return Row(id).value(QStringLiteral("caption")) == Text("localAI.action.makeActive"); }))
        << Status(id).toStdString();
    EXPECT_EQ(Status(id), Text("downloads.status.ready"));
    EXPECT_TRUE(Store().IsInstalled(id));
    EXPECT_EQ(ReadBytes(FileOf(id)), Weights(id)) << "the whole file, checked";
  }

  QVariantMap Row(const QString& id) const {
    if (Settings() == nullptr) return {};
    QCoreApplication::processEvents();
    const QVariantList rows = Settings()->View().property("languageModels").toMap().value(QStringLiteral("rows")).toList();
    for (const QVariant& row : rows) {
      if (row.toMap().value(QStringLiteral("id")) == id) return row.toMap();
    }
    return {};
  }
  QString Status(const QString& id) const { return Row(id).value(QStringLiteral("status")).toString(); }

  static IntelligenceModelStore Store() { return IntelligenceModelStore(AppFolders::get_IntelligenceModels()); }
  static QString FolderOf(const QString& id) {
    const std::optional<QString> manifest = Store().ManifestFile(id);
    return manifest ? manifest->section(u'/', 0, -2) : QString();
  }
  static QString FileOf(const QString& id) { return FolderOf(id) + u'/' + id + QStringLiteral(".gguf"); }
  // The model's file downloads the program made this test, with the ranges they asked from.
  QList<QByteArray> FileRequests(const QString& id) const {
    QList<QByteArray> ranges;
    for (const LocalHttpsServer::Request& request : Requests()) {
      if (request.Method == "GET" && request.Path == FilePath(id)) ranges.append(request.Headers.value("range"));
    }
    return ranges;
  }

 protected:
  void SetUp() override {
    SettingsDownloadRig::SetUp();
    RemoveModels();
    ContentHost().Route([this](const LocalHttpsServer::Request& request) { return Answering(request); });
  }
  void TearDown() override {
    Release();
    Stop();
    RemoveModels();
    SettingsDownloadRig::TearDown();
  }

  // The next answer for a model's file closes its connection this far in, as a network that goes.
  std::atomic<qint64> cutAfter = -1;
  std::shared_ptr<std::atomic<bool>> held = std::make_shared<std::atomic<bool>>(true);

 private:
  static QByteArray FilePath(const QString& id) { return "/files/" + id.toUtf8() + ".gguf"; }
  static QByteArray Weights(const QString& id) {
    QByteArray bytes(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(id.size() + i * 7 + (i >> 9));
    return bytes;
  }
  static std::string Catalogue() {
    nlohmann::json models = nlohmann::json::array();
    for (const QString& id : {kFirst, kSecond}) {
      models.push_back({{"id", id.toStdString()}, {"displayName", id.toStdString()}, {"bytes", Weights(id).size()}});
    }
    return nlohmann::json{{"models", models}}.dump();
  }
  static std::string Manifest(const QString& id) {
    const nlohmann::json file = {{"name", (id + QStringLiteral(".gguf")).toStdString()},
                                 {"url", "https://content.example" + FilePath(id).toStdString()},
                                 {"sha256", DigestOf(Weights(id)).toStdString()},
                                 {"bytes", Weights(id).size()}};
    return nlohmann::json{{"id", id.toStdString()}, {"files", {file}}}.dump();
  }

 protected:
  // The content host's answers: the catalogue, the models' manifests and their files.
  std::optional<Answer> Answering(const LocalHttpsServer::Request& request) {
    if (request.Path.endsWith("/intelligence/catalog.json")) return Answer{.Body = QByteArray::fromStdString(Catalogue())};
    for (const QString& id : {kFirst, kSecond}) {
      if (request.Path.endsWith("/intelligence/" + id.toUtf8() + "/manifest.json")) {
        return Answer{.Body = QByteArray::fromStdString(Manifest(id))};
      }
      if (request.Path == FilePath(id)) {
        if (const qint64 cut = cutAfter.exchange(-1); cut >= 0) return Answer{.Body = Weights(id), .CutAfter = cut};
        return Answer{.Body = Weights(id), .StallAfter = kHeldAfter, .HeldWhile = held};
      }
    }
    return Answer{.Status = 404};
  }

 private:
  static void RemoveModels() {
    for (const QString& id : {kFirst, kSecond}) {
      if (const QString folder = FolderOf(id); !folder.isEmpty()) QDir(folder).removeRecursively();
    }
  }
};
