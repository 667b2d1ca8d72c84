// The languages card of the translation section as the program opens it, on a machine whose
// catalogue cannot be read: a download asked on the card reads the catalogue and says it failed.
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <nlohmann/json.hpp>

#include <map>

#include "Foundation/Stores/TranslationStyleStore.h"
#include "local_https_server.h"
#include "no_way_out.h"
#include "program_network.h"
#include "tests/Translation/published_translation_model.h"
#include "settings_program_fixture.h"

namespace settings_program_translation_download {

using namespace Qt::StringLiterals;

// A way out that holds every request of this process at a local proxy until it is answered with a
// refusal, which the request fails with.
class HeldWayOut {
 public:
  HeldWayOut() : before_(QNetworkProxy::applicationProxy()) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) held_.append(socket);
    });
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server_.serverPort()));
  }
  ~HeldWayOut() { QNetworkProxy::setApplicationProxy(before_); }
  HeldWayOut(const HeldWayOut&) = delete;
  HeldWayOut& operator=(const HeldWayOut&) = delete;

  qsizetype Held() const { return held_.size(); }
  // Answers every held request with the status line, which the request fails with.
  void AnswerAll(const char* status) {
    for (QTcpSocket* socket : std::exchange(held_, {})) {
      socket->write(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      socket->disconnectFromHost();
    }
  }

 private:
  QTcpServer server_;
  QList<QTcpSocket*> held_;
  QNetworkProxy before_;
};

class SettingsProgramTranslationDownloadTest : public settings_program_fixture::SettingsProgramFixture {
 protected:
  void SetUp() override {
    SettingsProgramFixture::SetUp();
    styleBefore = TranslationStyleStore().Load();
    TranslationStyleStore().Save(uR"({"preset":"none","target":"de","targets":["en","de"]})"_s);
  }
  void TearDown() override {
    SettingsProgramFixture::TearDown();
    TranslationStyleStore().Save(styleBefore);
  }
  // The item of that name the settings window draws.
  static QQuickItem* Item(QQuickItem* within, const QString& name) {
    if (within->objectName() == name) return within;
    for (QQuickItem* child : within->childItems()) {
      if (QQuickItem* found = Item(child, name)) return found;
    }
    return nullptr;
  }

  QString styleBefore;
};

TEST_F(SettingsProgramTranslationDownloadTest, ADownloadOnTheCardReadsTheCatalogueAndTellsItsFailure) {
  const NoWayOut offline;
  ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s));
  int troubles = 0;
  QObject::connect(settings, &ShellSettingsWindow::Trouble, [&troubles] { ++troubles; });
  ASSERT_TRUE(EventsUntil([&] { return troubles == 1; })) << "the card's own read on opening fails";
  QQuickItem* row = nullptr;
  ASSERT_TRUE(EventsUntil([&] { return (row = Item(settings->Window().contentItem(), u"Language_de"_s)) != nullptr; }));
  QQuickItem* download = Item(row, u"Action"_s);
  ASSERT_NE(download, nullptr);
  ASSERT_TRUE(download->isVisible()) << "the language needs its models";

  QMetaObject::invokeMethod(download, "clicked");
  EXPECT_TRUE(EventsUntil([&] { return troubles == 2; })) << "the download's read fails and is told: " << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"настройки: HttpRequestFailure"_s)) << Log().toStdString();
}

// The recording languages tab reads the catalogue for its languages card and for its target picker
// each time it is drawn. Offline, the failure is told once; the same failure again is not, while a
// download the user asks for after it still tells its own.
TEST_F(SettingsProgramTranslationDownloadTest, AFailingCatalogueReadIsToldOnceHoweverManyDrawnCardsRead) {
  HeldWayOut way;
  ASSERT_NO_FATAL_FAILURE(Open(u"recording"_s, u"languages"_s));
  ASSERT_TRUE(EventsUntil([&] { return way.Held() >= 2; })) << "the card and the picker each read";
  const auto told = [] { return AppLog::Snapshot().filter(u"настройки: "_s); };
  way.AnswerAll("403 Forbidden");
  ASSERT_TRUE(EventsUntil([&] { return told().size() >= 1; })) << Log().toStdString();
  const QString dropped = told().first().section(u"настройки: "_s, 1);

  QQuickItem* row = nullptr;
  ASSERT_TRUE(EventsUntil([&] { return (row = Item(settings->Window().contentItem(), u"Language_de"_s)) != nullptr; }));
  QMetaObject::invokeMethod(Item(row, u"Action"_s), "clicked");
  ASSERT_TRUE(EventsUntil([&] { return way.Held() >= 1; })) << "the download reads the catalogue";
  way.AnswerAll("502 Bad Gateway");
  ASSERT_TRUE(EventsUntil([&] { return told().size() >= 2 && !told().last().endsWith(dropped); })) << Log().toStdString();
  EXPECT_EQ(told().filter(dropped).size(), 1) << Log().toStdString();
}

// The card's download from the maker's content host over the program's own senders: a catalogue
// that does not read is told and downloads nothing; a file that breaks off or is not the listed
// one is told on the row and installs nothing; the listed files install the model and the row
// says the language is ready.
TEST_F(SettingsProgramTranslationDownloadTest, TheCardsDownloadTellsABrokenCatalogueACutAndAWrongFileAndInstallsTheListedOne) {
  LocalHttpsServer content;
  const ProgramNetworkTo network(content);
  const PublishedTranslationModel model({{"model.bin", QByteArray(6000, 'm')}, {"shared_vocabulary.json", "[\"a\"]"}});
  // 0 none, 1 a catalogue that does not read, 2 a cut, 3 another file, 4 a catalogue without its models
  std::atomic<int> fault = 0;
  content.Route([&](const LocalHttpsServer::Request& request) -> std::optional<LocalHttpsServer::Answer> {
    if (request.Path.endsWith("/translation/catalog.json")) {
      const QByteArray broken = fault == 1 ? QByteArray("{\"models\":[") : QByteArray("{\"version\":1}");
      return LocalHttpsServer::Answer{.Body = fault == 1 || fault == 4 ? broken : model.Catalogue};
    }
    return model.Answer(request, fault == 3, fault == 2);
  });
  const QString installed = AppFolders::get_TranslationModels() + u"/test/xx-de/manifest.json"_s;
  QStringList troubles;
  fault = 1;
  ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s));
  QObject::connect(settings, &ShellSettingsWindow::Trouble,
                   [&troubles](const QString&, const QString& message) { troubles.append(message); });
  ASSERT_TRUE(EventsUntil([&] { return troubles.size() == 1; })) << "the card's own read on opening fails";
  QQuickItem* row = nullptr;
  const auto drawnRow = [&] { return (row = Item(settings->Window().contentItem(), u"Language_de"_s)) != nullptr; };
  for (const auto& [name, kind, told] : {std::tuple{"a catalogue that does not read", 1, "каталог словарей не разобрался"},
                                         std::tuple{"a catalogue without its models", 4, "в каталоге словарей нет списка моделей"}}) {
    SCOPED_TRACE(name);
    fault = kind;
    ASSERT_TRUE(EventsUntil(drawnRow));
    const qsizetype before = troubles.size();
    QMetaObject::invokeMethod(Item(row, u"Action"_s), "clicked");
    EXPECT_TRUE(EventsUntil([&] { return troubles.size() > before && troubles.last().contains(QString::fromUtf8(told)); }))
        << "the catalogue is told: " << troubles.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(installed));
  }

  const auto status = [&] {
    drawnRow();
    return row ? Item(row, u"Status"_s)->property("text").toString() : QString();
  };
  const auto action = [&] {
    drawnRow();
    return row ? Item(row, u"Action"_s)->property("text").toString() : QString();
  };
  for (const auto& [name, kind] : {std::pair{"a download that breaks off", 2}, std::pair{"a file other than the listed one", 3}}) {
    SCOPED_TRACE(name);
    fault = kind;
    ASSERT_TRUE(EventsUntil(drawnRow));
    QMetaObject::invokeMethod(Item(row, u"Action"_s), "clicked");
    // Told on the row: the retry is offered where the download was.
    EXPECT_TRUE(EventsUntil([&] { return action() == Text("translation.languages.retryDownload"); }))
        << status().toStdString() << " / " << action().toStdString() << Log().toStdString();
    EXPECT_FALSE(QFile::exists(installed)) << "nothing installed";
  }
  fault = 0;
  ASSERT_TRUE(EventsUntil(drawnRow));
  QMetaObject::invokeMethod(Item(row, u"Action"_s), "clicked");
  ASSERT_TRUE(EventsUntil([&] { return QFile::exists(installed); })) << status().toStdString();
  for (const auto& [name, bytes] : model.Files) {
    EXPECT_EQ(ReadBytes(AppFolders::get_TranslationModels() + u"/test/xx-de/"_s + QString::fromUtf8(name)), bytes);
  }
  content.Route({});
}

}  // namespace settings_program_translation_download
