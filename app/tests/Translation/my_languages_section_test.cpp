// The translation languages card: the one wording of a language's readiness, each row's action,
// the add menu, and its drawing offscreen in each interface language ("translation-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include "Hud/fake_languages_model.h"
#include "Translation/TranslationLanguageStatusText.h"
#include "Translation/Windows/MyLanguagesSection.h"
#include "Windows/DisplayFacts.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Summary = CoreBridge::TranslationLanguageSummary;

Summary Of(const char* kind, std::int64_t bytes = 0, std::optional<double> progress = std::nullopt, QString key = {}) {
  Summary summary;
  summary.Readiness.Kind = QString::fromLatin1(kind);
  summary.Readiness.Progress = progress;
  summary.Readiness.Key = std::move(key);
  summary.LocalBytes = bytes;
  return summary;
}

TEST(TranslationLanguageStatusTextTest, OneWordingPerReadiness) {
  const Strings strings = Strings::For(u"en"_s);
  Summary unsupported = Of("ready");
  unsupported.Availability.HasNoSupportedDirections = true;
  const struct {
    const char* name;
    Summary summary;
    bool showSize;
    QString expected;
  } cases[] = {
      {"no supported direction wins", unsupported, false, u"No translation with your other languages"_s},
      {"ready", Of("ready"), false, u"Ready"_s},
      {"not checked", Of("notChecked"), false, u"Not checked yet"_s},
      {"to download, size not asked", Of("needsDownload", 5000000), false, QString()},
      {"to download, its size", Of("needsDownload", 5000000), true, ByteSize::Spell(5000000)},
      {"to download, size unknown", Of("needsDownload"), true, u"size unknown"_s},
      {"downloading 0.426 is 42", Of("downloading", 0, 0.426), false, u"Downloading: 42%"_s},
      {"downloading without progress", Of("downloading"), false, u"Downloading…"_s},
      {"failed without a key", Of("failed"), false, u"The download failed"_s},
      {"failed with its key", Of("failed", 0, std::nullopt, u"settings.translation.readiness.checkAgain"_s), false,
       u"Check again"_s},
      {"another kind", Of("somethingElse"), true, QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslationLanguageStatusText::Describe(strings, c.summary, c.showSize), c.expected) << c.name;
  }
}

// An item by name through the item tree, where a repeater puts its rows.
QQuickItem* Find(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = Find(child, name)) return found;
  }
  return nullptr;
}

class MyLanguagesSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model->snapshot.Languages = {u"en"_s, u"uk"_s, u"de"_s, u"fr"_s};
    model->snapshot.Rows = {{u"en"_s, Of("ready")},
                            {u"uk"_s, Of("needsDownload", 0)},
                            {u"de"_s, Of("failed", 0, std::nullopt, u"settings.translation.readiness.downloadFailed"_s)}};
    model->snapshot.Summary = Of("needsDownload", 0);
  }
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // The row of a language: its status and its action button.
  std::pair<QString, QQuickItem*> Row(QQuickItem* card, const QString& code) {
    QQuickItem* row = Find(card, u"Language_"_s + code);
    EXPECT_NE(row, nullptr) << code.toStdString();
    QQuickItem* status = Find(row, u"Status"_s);
    return {status->isVisible() ? status->property("text").toString() : QString(), Find(row, u"Action"_s)};
  }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  std::shared_ptr<FakeLanguagesModel> model = std::make_shared<FakeLanguagesModel>();
  QStringList troubles;
  MyLanguagesSection section{strings, model, [this](const QString& message) { troubles << message; }};
};

TEST_F(MyLanguagesSectionTest, EachLanguageShowsItsStatusAndTheActionThatMakesItUsable) {
  QQuickWindow window;
  QQuickItem* card = section.Build();
  card->setParentItem(window.contentItem());
  card->setWidth(420);
  QCoreApplication::processEvents();
  const struct {
    QString code;
    QString status;
    QString action;
  } rows[] = {
      {u"en"_s, u"Ready"_s, QString()},
      {u"uk"_s, QString(), u"Download (size unknown)"_s},
      {u"de"_s, u"The download failed"_s, u"Download again"_s},
      {u"fr"_s, u"Not checked yet"_s, u"Prepare"_s},
  };
  for (const auto& row : rows) {
    const auto [status, action] = Row(card, row.code);
    EXPECT_EQ(status, row.status) << row.code.toStdString();
    EXPECT_EQ(action->isVisible() ? action->property("text").toString() : QString(), row.action) << row.code.toStdString();
  }
  QMetaObject::invokeMethod(Row(card, u"uk"_s).second, "clicked");
  EXPECT_EQ(model->calls, QStringList{u"download uk"_s});
  EXPECT_EQ(card->findChild<QQuickItem*>(u"Total"_s)->property("text").toString(), u"size unknown"_s);
  card->setParentItem(nullptr);
}

TEST_F(MyLanguagesSectionTest, TheAddMenuOffersTheCandidatesInTheCoresOrder) {
  QQuickItem* card = section.Build();
  model->snapshot.Candidates = {{u"pl"_s, Of("needsDownload")}, {u"ru"_s, Of("ready")}};
  QMetaObject::invokeMethod(card->findChild<QQuickItem*>(u"Add"_s), "clicked");
  ASSERT_NE(section.AddMenu(), nullptr);
  QStringList labels;
  for (QAction* item : section.AddMenu()->actions()) labels << item->text();
  EXPECT_EQ(labels, (QStringList{u"Russian · Ready"_s, u"Polish · size unknown"_s}));
  section.AddMenu()->actions().front()->trigger();
  EXPECT_EQ(model->calls, QStringList{u"add ru"_s});

  model->snapshot.Candidates.clear();
  QMetaObject::invokeMethod(card->findChild<QQuickItem*>(u"Add"_s), "clicked");
  ASSERT_EQ(section.AddMenu()->actions().size(), 1);
  EXPECT_FALSE(section.AddMenu()->actions().front()->isEnabled());
  EXPECT_EQ(section.AddMenu()->actions().front()->text(), u"Every language is already chosen"_s);
}

TEST(MyLanguagesSectionDrawing, DrawsInEachLanguage) {
  QmlWarnings warnings;
  auto model = std::make_shared<FakeLanguagesModel>();
  model->snapshot.Languages = {u"en"_s, u"uk"_s, u"de"_s};
  model->snapshot.Rows = {{u"en"_s, Of("ready")}, {u"uk"_s, Of("downloading", 0, 0.4)}, {u"de"_s, Of("needsDownload", 0)}};
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    MyLanguagesSection section(table, model, nullptr);
    QQuickWindow window;
    QQuickItem* card = section.Build();
    card->setParentItem(window.contentItem());
    card->setWidth(420);
    QCoreApplication::processEvents();
    window.resize(420, static_cast<int>(card->implicitHeight()));
    window.show();
    QCoreApplication::processEvents();
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString folder = QCoreApplication::applicationDirPath() + u"/translation-snapshots"_s;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + u"/my-languages-"_s + language + u".png"_s));
    card->setParentItem(nullptr);
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
