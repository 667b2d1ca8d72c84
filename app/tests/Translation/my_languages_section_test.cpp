// The translation languages card: the one wording of a language's readiness, each row's action,
// the add menu, and its drawing offscreen in each interface language ("translation-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QtMath>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include "Foundation/AppLog.h"
#include "Foundation/SystemFailureException.h"
#include "Hud/fake_languages_model.h"
#include "Translation/TranslationLanguageStatusText.h"
#include "Translation/Windows/MyLanguagesSection.h"
#include "Windows/DisplayFacts.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Summary = CoreBridge::TranslationLanguageSummary;

// Builds a summary with only the given fields set. A size of 0 stands for one that is not known.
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
  // The kind stays "ready" on purpose: the missing directions must be looked at before the kind,
  // or the text would be "Ready".
  unsupported.Availability.HasNoSupportedDirections = true;
  // The progress is cut down, not rounded: 0.426 is 42.6 percent and reads 42, where rounding
  // would give 43. A failure's key, when present, names the string to show in place of the general
  // one. An unknown kind gives no text, even with the size asked for.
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
  // The item must not be null. Calls are nested in these tests, so a language's row has to exist
  // before anything is looked for inside it.
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = Find(child, name)) return found;
  }
  return nullptr;
}

// The section is built over a fake model that records its calls as text in "calls"; the tests set
// the snapshot by hand and compare the calls. The callbacks note what they were asked in the
// fixture's fields.
class MyLanguagesSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // French is listed but has no entry in Rows: the card must still draw it, as a language that
    // has not been checked.
    model->snapshot.Languages = {u"en"_s, u"uk"_s, u"de"_s, u"fr"_s};
    model->snapshot.Rows = {{u"en"_s, Of("ready")},
                            {u"uk"_s, Of("needsDownload", 0)},
                            {u"de"_s, Of("failed", 0, std::nullopt, u"settings.translation.readiness.downloadFailed"_s)}};
    model->snapshot.Summary = Of("needsDownload", 0);
  }
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // The row of a language: its status and its action button.
  std::pair<QString, QQuickItem*> Row(QQuickItem* card, const QString& code) {
    // The status is empty when its item is hidden, while the button is returned in either state,
    // so the caller checks its visibility.
    QQuickItem* row = Find(card, u"Language_"_s + code);
    EXPECT_NE(row, nullptr) << code.toStdString();
    QQuickItem* status = Find(row, u"Status"_s);
    return {status->isVisible() ? status->property("text").toString() : QString(), Find(row, u"Action"_s)};
  }

  MyLanguagesSection::Options Settings() {
    MyLanguagesSection::Options options;
    options.AskConfirm = [this](QString title, QString message, QString confirm) -> QCoro::Task<bool> {
      // The whole question is kept as "title | message | button", so one comparison covers all
      // three texts and the count tells how often the user was asked.
      questions << title + u" | "_s + message + u" | "_s + confirm;
      co_return answer;
    };
    options.RefreshCatalog = [this]() -> QCoro::Task<void> {
      // Counted before the failure is thrown, so a read that fails is counted as well.
      ++catalogReads;
      if (catalogFails) throw SystemFailureException::Refused(u"каталог словарей не пришёл"_s);
      co_return;
    };
    return options;
  }
  // A row's button, when shown.
  QString Shown(QQuickItem* card, const QString& code, const char* button) {
    QQuickItem* item = Find(Find(card, u"Language_"_s + code), QString::fromLatin1(button));
    return item->isVisible() ? item->property("text").toString() : QString();
  }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  std::shared_ptr<FakeLanguagesModel> model = std::make_shared<FakeLanguagesModel>();
  QStringList troubles;
  QStringList questions;
  bool answer = false;
  int catalogReads = 0;
  bool catalogFails = false;
  // Declared last because its initializer uses the strings, the model and the callbacks, which
  // refer to the fields above. Being last, it is also destroyed first, while those still exist.
  MyLanguagesSection section{strings, model, [this](const std::exception& failure) { troubles << AppLog::Loggable(failure); }, Settings()};
};

TEST_F(MyLanguagesSectionTest, EachLanguageShowsItsStatusAndTheActionThatMakesItUsable) {
  QQuickWindow window;
  QQuickItem* card = section.Build();
  // A card without a window has no scene; inside the window and with a width its rows can be laid
  // out.
  card->setParentItem(window.contentItem());
  card->setWidth(420);
  QCoreApplication::processEvents();
  // Ukrainian still has to be downloaded: it shows no status, and the size goes into the button's
  // caption instead. Ready is the one state here without an action.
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
  // The refresh comes from Build, once the catalogue was read, and the download from the click;
  // the exact list also rules out any further call.
  EXPECT_EQ(model->calls, (QStringList{u"refresh"_s, u"download uk"_s})) << "the catalogue was read when built";
  EXPECT_EQ(catalogReads, 1);

  // The snapshot is changed behind the section's back, so the test asks for the redraw itself.
  model->snapshot.Rows[u"uk"_s] = Of("downloading", 0, 0.5);
  section.Redraw();
  QCoreApplication::processEvents();
  EXPECT_EQ(Row(card, u"uk"_s).second->property("text").toString(), u"Cancel"_s);
  QMetaObject::invokeMethod(Row(card, u"uk"_s).second, "clicked");
  EXPECT_EQ(model->calls.back(), u"cancel uk"_s);
  // The total comes from the snapshot's own Summary, not from the rows: its size is still 0
  // although Ukrainian is now downloading.
  EXPECT_EQ(card->findChild<QQuickItem*>(u"Total"_s)->property("text").toString(), u"size unknown"_s);
  // The window is local and dies before the section, which belongs to the fixture, so the card is
  // taken out of it first.
  card->setParentItem(nullptr);
}

TEST_F(MyLanguagesSectionTest, TheAddMenuOffersTheCandidatesInTheCoresOrder) {
  QQuickItem* card = section.Build();
  // Set after Build: the menu is filled from the snapshot at the click, not when the card is
  // built.
  model->snapshot.Candidates = {{u"pl"_s, Of("needsDownload")}, {u"ru"_s, Of("ready")}};
  QMetaObject::invokeMethod(card->findChild<QQuickItem*>(u"Add"_s), "clicked");
  ASSERT_NE(section.AddMenu(), nullptr);
  QStringList labels;
  for (QAction* item : section.AddMenu()->actions()) labels << item->text();
  // Russian comes before Polish, so the order is neither by code nor by name.
  EXPECT_EQ(labels, (QStringList{u"Russian · Ready"_s, u"Polish · size unknown"_s}));
  section.AddMenu()->actions().front()->trigger();
  EXPECT_EQ(model->calls.back(), u"add ru"_s);

  model->snapshot.Candidates.clear();
  QMetaObject::invokeMethod(card->findChild<QQuickItem*>(u"Add"_s), "clicked");
  // With no candidates the menu still opens, holding one disabled line that says why.
  ASSERT_EQ(section.AddMenu()->actions().size(), 1);
  EXPECT_FALSE(section.AddMenu()->actions().front()->isEnabled());
  EXPECT_EQ(section.AddMenu()->actions().front()->text(), u"Every language is already chosen"_s);
}

TEST_F(MyLanguagesSectionTest, RemovingAskToDeleteOnlyTheFilesItFreed) {
  QQuickItem* card = section.Build();
  EXPECT_EQ(Find(Find(card, u"Language_"_s + u"de"_s), u"Remove"_s)->property("Accessible.name"), QVariant());
  // The model that became unused, its size in bytes, and the language whose removal freed it.
  const UnusedFilesOffer offer{{u"opus/de-en"_s}, 5000000, u"de"_s};
  // The language is removed in all three cases; the question is only about the files. When it is
  // declined, the last call therefore stays "remove de", and only a confirmation adds the
  // deletion. The fake keeps German in its snapshot, so the same row can be removed three times.
  const struct {
    const char* name;
    std::optional<UnusedFilesOffer> offer;
    bool answer;
    int questions;
    QString lastCall;
  } cases[] = {
      {"models still used: nothing asked", std::nullopt, true, 0, u"remove de"_s},
      {"declined: the files stay", offer, false, 1, u"remove de"_s},
      {"confirmed: the files go", offer, true, 1, u"delete opus/de-en"_s},
  };
  for (const auto& c : cases) {
    model->offer = c.offer;
    answer = c.answer;
    // Emptied for each case, as the expected count is for one removal and not a running total.
    questions.clear();
    QMetaObject::invokeMethod(Find(Find(card, u"Language_de"_s), u"Remove"_s), "clicked");
    EXPECT_EQ(questions.size(), c.questions) << c.name;
    EXPECT_EQ(model->calls.back(), c.lastCall) << c.name;
  }
  // The text left from the confirmed case: it names the language removed and the size that would
  // be freed.
  EXPECT_EQ(questions.front(), u"Delete unused files? | German is removed. Delete its models too (%1)? | Delete"_s.arg(
                                   ByteSize::Spell(5000000)));

  // With a single language left the Remove button is hidden, so the list cannot be emptied from
  // the card.
  model->snapshot.Languages = {u"en"_s};
  section.Redraw();
  QCoreApplication::processEvents();
  EXPECT_EQ(Shown(card, u"en"_s, "Remove"), QString()) << "the last language cannot be removed";
}

TEST_F(MyLanguagesSectionTest, TheFirstRunFormOnlyChoosesAndShowsSizes) {
  MyLanguagesSection::Options options = Settings();
  options.AllowRemove = false;
  options.ForOnboarding = true;
  // A second section over the same model, with no failure handler; the fixture's own section is
  // not built in this test.
  MyLanguagesSection onboarding(strings, model, nullptr, options);
  QQuickItem* card = onboarding.Build();
  QCoreApplication::processEvents();
  for (const QString& code : model->snapshot.Languages) {
    EXPECT_EQ(Shown(card, code, "Action"), QString()) << code.toStdString();
    EXPECT_EQ(Shown(card, code, "Remove"), QString()) << code.toStdString();
  }
  // There is no action button here whose caption could carry the size, so the status line tells
  // it, unlike in the settings card, where the same language has no status.
  EXPECT_EQ(Find(Find(card, u"Language_uk"_s), u"Status"_s)->property("text").toString(), u"size unknown"_s);
  model->snapshot.Candidates = {{u"ru"_s, Of("ready")}};
  QMetaObject::invokeMethod(card->findChild<QQuickItem*>(u"Add"_s), "clicked");
  onboarding.AddMenu()->actions().front()->trigger();
  // The same menu calls "choose" here and "add" in the settings card, so the model can tell a
  // first choice from a later addition.
  EXPECT_EQ(model->calls.back(), u"choose ru"_s);
}

TEST_F(MyLanguagesSectionTest, ACatalogueThatCannotBeReadIsReportedAndTheCardStays) {
  catalogFails = true;
  // No events are processed before the checks: Build starts the read itself, and the callback
  // throws without ever waiting. The exception must go to the failure handler and not out of
  // Build.
  section.Build();
  // One attempt only: a failed read is not repeated by itself.
  EXPECT_EQ(catalogReads, 1);
  EXPECT_EQ(troubles, QStringList{QString::fromUtf8(SystemFailureException::Refused(u"каталог словарей не пришёл"_s).what())})
      << "the failure as it was thrown";
  EXPECT_TRUE(model->calls.isEmpty()) << "no refresh after a failed read";
}

TEST(MyLanguagesSectionDrawing, DrawsInEachLanguage) {
  QmlWarnings warnings;
  auto model = std::make_shared<FakeLanguagesModel>();
  model->snapshot.Languages = {u"en"_s, u"uk"_s, u"de"_s};
  model->snapshot.Rows = {{u"en"_s, Of("ready")}, {u"uk"_s, Of("downloading", 0, 0.4)}, {u"de"_s, Of("needsDownload", 0)}};
  model->snapshot.Summary = Of("downloading", 0, 0.4);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    MyLanguagesSection::Options options;
    // No reader is given in these options, so the card must not try to read the catalogue when
    // built.
    options.RefreshCatalogOnBuild = false;
    MyLanguagesSection section(table, model, nullptr, options);
    QQuickWindow window;
    QQuickItem* card = section.Build();
    card->setParentItem(window.contentItem());
    card->setWidth(420);
    window.resize(420, 100);
    window.show();
    // The card grows as its rows are laid out: the window follows it until it stays the same.
    for (int round = 0; round < 20 && window.height() != qCeil(card->implicitHeight()); ++round) {
      window.resize(420, qCeil(card->implicitHeight()));
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(window.height(), qCeil(card->implicitHeight())) << language.toStdString();
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    const QString folder = QCoreApplication::applicationDirPath() + u"/translation-snapshots"_s;
    QDir().mkpath(folder);
    // One picture for each language under a fixed name, so a new run replaces the former ones. The
    // picture is only saved, not compared: the test itself checks the height, the grab and the
    // warnings.
    EXPECT_TRUE(image.save(folder + u"/my-languages-"_s + language + u".png"_s));
    // The window is destroyed before the section at the end of each round, so the card leaves it
    // first.
    card->setParentItem(nullptr);
  }
  // Read once after all the languages, so a warning from any of the three drawings fails the test.
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
