// The keyboard lessons' own controls in the demonstrations window: the transformation the user
// saves works in the practice field and can be removed, a blank one is refused with a note; an
// abbreviation is added, refused the second time and removed, each with its note.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "Demonstrations/DemoKeyboardLesson.h"
#include "Demonstrations/DemoWindow.h"
#include "SmartKeyboard/LexiconFiles.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// Opens a whole DemoWindow on one page of the core's catalogue and works the lesson inside it
// through its view: drafts are sent by invoking a method, buttons are clicked, and results are
// read from the view's "view" map and the note.
class DemoKeyboardLessonControls : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the tests share what it loads.
  static void SetUpTestSuite() { LexiconFiles::LoadIntoCore(); }
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  void Open(const QString& page) {
    CoreBridge::DemoCatalogRecord record = CoreBridge::DemoCatalog();
    DemoWindow::Hooks hooks;
    // The hooks stand in for the application: no shortcuts, settings requests ignored, and the
    // smart keyboard reported as present so that its pages can be opened.
    hooks.ShortcutFor = [](const QString&) { return QString(); };
    hooks.OpenSettings = [](const QString&) {};
    hooks.ShowsSmartKeyboard = [] { return true; };
    window = std::make_unique<DemoWindow>(strings, hooks, DemoWindow::Catalogue{std::move(record.Sections), std::move(record.Pages)},
                                          page);
    // Gives null if the page has another kind of lesson. The fatal check below works only in a
    // function returning void, so Open must stay one.
    lesson = dynamic_cast<DemoKeyboardLesson*>(window->Lesson());
    ASSERT_NE(lesson, nullptr);
  }
  QQuickItem* Item(const char* name) const { return lesson->View()->findChild<QQuickItem*>(QString::fromUtf8(name)); }
  // A missing key yields an invalid QVariant, which reads as an empty list or string, so a
  // misspelt key looks like an empty result.
  QVariant View(const char* key) const { return lesson->View()->property("view").toMap().value(QString::fromUtf8(key)); }
  QString Note() const { return Item("Note")->property("text").toString(); }
  // What a draft field tells the lesson as the user types into it.
  void TypeDraft(const QString& draft, const QString& text) const {
    QMetaObject::invokeMethod(lesson->View(), "draftEdited", Q_ARG(QString, draft), Q_ARG(QString, text));
  }
  // Expected notes come from the same strings the window was given, so rewording a text does not
  // break the tests.
  QString Tr(const QString& key) const { return strings.get_Item(key); }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  std::unique_ptr<DemoWindow> window;
  // Points into the window's lesson: null until Open succeeds, and valid only as long as that
  // window lives.
  DemoKeyboardLesson* lesson = nullptr;
};

TEST_F(DemoKeyboardLessonControls, ASavedTransformationWorksInThePracticeFieldAndABlankOneIsRefused) {
  Open(u"transformations"_s);
  // Spaces alone must count as blank: the note tells the refusal and the list stays empty.
  TypeDraft(u"source"_s, u"   "_s);
  Click(Item("SaveTransformation"));
  EXPECT_EQ(Note(), Tr(u"autoKeyboard.transformations.invalid"_s));
  EXPECT_TRUE(View("transformations").toList().isEmpty());

  TypeDraft(u"source"_s, u"omw"_s);
  TypeDraft(u"result"_s, u"on my way"_s);
  Click(Item("SaveTransformation"));
  EXPECT_EQ(Note(), Tr(u"demo.keyboard.practice.saved"_s));
  const QVariantList saved = View("transformations").toList();
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].toMap().value(u"from"_s).toString(), u"omw"_s);
  EXPECT_EQ(saved[0].toMap().value(u"to"_s).toString(), u"on my way"_s);
  QQuickItem* field = Item("PracticeField");
  // The trailing space ends the word, and "omw " turns into "on my way". Only the start is
  // compared, which leaves open what follows the replacement.
  field->setProperty("text", u"omw "_s);
  EXPECT_TRUE(field->property("text").toString().startsWith(u"on my way"_s)) << field->property("text").toString().toStdString();

  // A transformation is removed by its source text.
  QMetaObject::invokeMethod(lesson->View(), "chosen", Q_ARG(QString, u"removeTransformation"_s), Q_ARG(QString, u"omw"_s));
  EXPECT_TRUE(View("transformations").toList().isEmpty());
  QMetaObject::invokeMethod(lesson->View(), "action", Q_ARG(QString, u"load"_s));
  // The same input as before now has to stay exactly as entered, space included.
  field->setProperty("text", u"omw "_s);
  EXPECT_EQ(field->property("text").toString(), u"omw "_s) << "a removed transformation no longer applies";
}

TEST_F(DemoKeyboardLessonControls, AnAbbreviationIsAddedRefusedOnceItIsThereAndRemoved) {
  Open(u"abbreviations"_s);
  // The draft is trimmed and put in capitals before it is stored: " zzq " becomes "ZZQ".
  TypeDraft(u"abbreviation"_s, u" zzq "_s);
  Click(Item("AddAbbreviation"));
  EXPECT_EQ(Note(), Tr(u"demo.keyboard.practice.saved"_s));
  EXPECT_EQ(View("addedAbbreviations").toString(), u"ZZQ"_s);
  // On the Russian layout the Z key gives Я and the Q key gives Й, so ZZQ reads ЯЯЙ.
  EXPECT_EQ(Item("PracticeField")->property("text").toString(), u"ЯЯЙ"_s) << "the sample typed on the other script";

  // No new draft is typed before this second click. The stored list must still hold ZZQ once, and
  // the note must be something other than the success text.
  Click(Item("AddAbbreviation"));
  EXPECT_NE(Note(), Tr(u"demo.keyboard.practice.saved"_s));
  EXPECT_FALSE(Note().isEmpty()) << "the refusal is told";
  EXPECT_EQ(View("addedAbbreviations").toString(), u"ZZQ"_s);

  Click(Item("RemoveAbbreviation"));
  EXPECT_EQ(Note(), Tr(u"demo.keyboard.practice.removed"_s));
  EXPECT_EQ(View("addedAbbreviations").toString(), QString());

  // The note about the removal is still showing at this point, so an empty one proves that the
  // switch cleared it.
  QMetaObject::invokeMethod(lesson->View(), "chosen", Q_ARG(QString, u"language"_s), Q_ARG(QString, u"ru"_s));
  EXPECT_EQ(Note(), QString()) << "another language starts without the last note";
  EXPECT_EQ(View("language").toString(), u"ru"_s);
}

}  // namespace
