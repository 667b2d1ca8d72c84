// The language pickers of the translation windows: their items, the direction they keep and
// announce, and the offer to add a language.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtWidgets/QMenu>

#include <thread>

#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Hud/fake_languages_model.h"
#include "Hud/signal_record.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Direction = std::pair<QString, QString>;

// A languages model that tells of its changes, as the program's does, from another thread.
class ChangingModel : public QObject, public FakeLanguagesModel {
  Q_OBJECT
 Q_SIGNALS:
  // The class is declared in a .cpp file, so its signal code comes from the .moc include at the
  // end of the file.
  void Changed();
};

// The pickers are tested inside a real hover panel, since their items and indexes live in its QML
// elements. A test gives them a fake languages model, changes an index as a user would, and
// compares what the pickers hold with what they announced. The announcements are recorded from the
// start of each test, so their counts add up through its steps.
class HoverLanguagePickerBindingTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // Chosen languages and the candidates that could be added.
  std::shared_ptr<FakeLanguagesModel> Model(const QStringList& languages, const QStringList& candidates = {}) {
    auto model = std::make_shared<FakeLanguagesModel>();
    model->snapshot.Languages = languages;
    for (const QString& code : candidates) model->snapshot.Candidates.insert(code, {});
    return model;
  }
  QQuickItem* From() { return panel.Element(u"FromPicker"_s); }
  QQuickItem* To() { return panel.Element(u"ToPicker"_s); }
  QStringList Items(QQuickItem* picker) { return picker->property("model").toStringList(); }
  // Setting the index takes the place of a click in the list; the last index is the item that adds
  // a language, not a language.
  void Pick(QQuickItem* picker, int index) { picker->setProperty("currentIndex", index); }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  HoverPanelWindow panel{strings};
  // A reference into the panel, so the panel must be declared first; the two records below connect
  // to it in turn.
  HoverLanguagePickerBinding& pickers = panel.Pickers();
  std::shared_ptr<std::vector<Direction>> changed = Record<Direction>(&pickers, &HoverLanguagePickerBinding::DirectionChanged);
  std::shared_ptr<std::vector<int>> unavailable =
      Record<int>(&pickers, &HoverLanguagePickerBinding::AddLanguageUnavailable);
};

TEST_F(HoverLanguagePickerBindingTest, WithoutChosenLanguagesThePickersListTheCoresTargetOrder) {
  const QStringList order = CoreBridge::TranslationTargetOrder();
  const QStringList items = Items(From());
  // One more than the core's order, for the add item at the end.
  ASSERT_EQ(items.size(), order.size() + 1);
  EXPECT_EQ(items.front(), u"English"_s);
  EXPECT_EQ(items.back(), u"Add a language"_s);
  EXPECT_EQ(Items(To()), items);
}

TEST_F(HoverLanguagePickerBindingTest, APickIsAnnouncedUnlessBothSidesAreTheSame) {
  pickers.Model(Model({u"en"_s, u"ru"_s, u"uk"_s}));
  pickers.ShowDirection(u"en"_s, u"ru"_s);
  EXPECT_EQ(pickers.From(), u"en"_s);
  EXPECT_EQ(pickers.To(), u"ru"_s);
  // The indexes follow the model's order en, ru, uk, so 2 is uk. The first pick gives en → uk; the
  // second would give uk → uk.
  Pick(To(), 2);
  Pick(From(), 2);
  EXPECT_EQ(*changed, (std::vector<Direction>{{u"en"_s, u"uk"_s}})) << "uk → uk is not announced";
  EXPECT_EQ(pickers.From(), u"uk"_s) << "the pickers keep what the user picked";
  // The last direction stays the last valid one, although the pickers now show uk on both sides.
  EXPECT_EQ(pickers.LastDirection(), (CoreBridge::LanguageDirection{u"en"_s, u"uk"_s}));
  // An index of -1 means nothing is chosen: the code is empty, and half a direction is not
  // announced.
  Pick(From(), -1);
  EXPECT_EQ(pickers.From(), QString());
  EXPECT_EQ(changed->size(), 1U);
}

TEST_F(HoverLanguagePickerBindingTest, AModelChangeReannouncesOnlyAnInvalidDirection) {
  auto model = Model({u"en"_s, u"ru"_s, u"uk"_s});
  pickers.Model(model);
  pickers.ShowDirection(u"uk"_s, u"en"_s);
  // Besides swapping ru for de, this moves uk from index 2 to 0, so the pickers must find their
  // languages again by code; keeping the old index would show de.
  model->snapshot.Languages = {u"uk"_s, u"en"_s, u"de"_s};
  pickers.OnModelChanged();
  EXPECT_TRUE(changed->empty()) << "uk → en is still valid";
  EXPECT_EQ(pickers.From(), u"uk"_s);
  model->snapshot.Languages = {u"en"_s, u"de"_s};
  pickers.OnModelChanged();
  ASSERT_EQ(changed->size(), 1U);
  // Which direction replaces the lost one is left open; it must not start from uk, and the pickers
  // must show exactly what they announced.
  EXPECT_NE(changed->front().first, u"uk"_s);
  EXPECT_EQ(pickers.From(), changed->front().first);
  EXPECT_EQ(pickers.To(), changed->front().second);
}

TEST_F(HoverLanguagePickerBindingTest, AModelThatTellsOfItsChangesIsFollowedOnTheUiThread) {
  auto model = std::make_shared<ChangingModel>();
  model->snapshot.Languages = {u"en"_s, u"ru"_s};
  pickers.Model(model);
  model->snapshot.Languages = {u"en"_s, u"ru"_s, u"uk"_s};
  // After join() the signal has surely been raised, yet the list still has its old three items,
  // en, ru and the add item, because the change waits in the queue of the UI thread.
  std::thread([&model] { Q_EMIT model->Changed(); }).join();
  EXPECT_EQ(Items(From()).size(), 3) << "not before the UI thread runs";
  QCoreApplication::processEvents();
  EXPECT_EQ(Items(From()), (QStringList{u"English"_s, u"Russian"_s, u"Ukrainian"_s, u"Add a language"_s}));
}

TEST_F(HoverLanguagePickerBindingTest, TheAddItemPutsThePickersBackAndOffersTheCandidates) {
  // The pickers have no model yet, so there is nothing to offer and the signal comes instead of a
  // menu.
  Pick(From(), static_cast<int>(Items(From()).size()) - 1);
  EXPECT_EQ(unavailable->size(), 1U) << "no model";

  auto model = Model({u"en"_s, u"ru"_s}, {u"xx"_s, u"de"_s});
  pickers.Model(model);
  pickers.ShowDirection(u"ru"_s, u"en"_s);
  // With two languages the add item is at index 2. It is picked on the target side, which decides
  // where the new language goes.
  Pick(To(), 2);
  EXPECT_EQ(pickers.From(), u"ru"_s);
  EXPECT_EQ(pickers.To(), u"en"_s) << "back on the last direction before the menu opens";
  ASSERT_NE(pickers.AddMenu(), nullptr);
  QStringList labels;
  for (QAction* entry : pickers.AddMenu()->actions()) labels << entry->text();
  EXPECT_EQ(labels, (QStringList{u"German"_s, u"XX"_s})) << "by name; a code without a name in upper case";
  pickers.AddMenu()->actions().front()->trigger();
  // The add is completed through the event queue; then German takes the target side and ru → de is
  // announced, with ru kept as the source.
  QCoreApplication::processEvents();
  EXPECT_EQ(model->calls, QStringList{u"add de"_s});
  EXPECT_EQ(*changed, (std::vector<Direction>{{u"ru"_s, u"de"_s}}));

  model->snapshot.Candidates.clear();
  // The index is worked out from the list as it is now, since the add above may have made it
  // longer.
  Pick(From(), static_cast<int>(Items(From()).size()) - 1);
  EXPECT_EQ(unavailable->size(), 2U) << "nothing left to add";

  model->snapshot.Candidates.insert(u"fr"_s, {});
  // This time there is a candidate, so the menu does open, and the refusal comes only after its
  // entry is chosen.
  model->addAnswer = false;
  Pick(From(), static_cast<int>(Items(From()).size()) - 1);
  ASSERT_NE(pickers.AddMenu(), nullptr);
  pickers.AddMenu()->actions().front()->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(unavailable->size(), 3U) << "an add that did not make the language ready";
  EXPECT_EQ(changed->size(), 1U) << "and the direction stays";
}

}  // namespace

#include "hover_language_picker_binding_test.moc"
