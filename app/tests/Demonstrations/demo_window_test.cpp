// The demonstrations window over the core's catalogue: the sidebar, selection and paging, the
// smart keyboard's availability, each lesson run on the desk through its view, keys pressed while
// pages change, lessons closed mid-way, the user's own data left untouched, and every page drawn
// offscreen in each interface language ("demo-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QDirIterator>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Demonstrations/DemoDictationLesson.h"
#include "Demonstrations/DemoFeedbackLesson.h"
#include "Demonstrations/DemoHudLesson.h"
#include "Demonstrations/DemoKeyboardLesson.h"
#include "Demonstrations/DemoPasteLastLesson.h"
#include "Demonstrations/DemoTermsLesson.h"
#include "Demonstrations/DemoTranslationLesson.h"
#include "Demonstrations/DemoWindow.h"
#include "Foundation/AppFolders.h"
#include "Shell/default_shortcuts.h"
#include "SmartKeyboard/LexiconFiles.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// Every drawn item by that name, where repeaters put theirs too.
QList<QQuickItem*> DemoItemsNamed(QQuickItem* item, const QString& name) {
  // Walks depth first along the visual children and lists an item before its descendants, so the
  // first match is the outermost one.
  QList<QQuickItem*> found;
  if (item->objectName() == name) found.append(item);
  for (QQuickItem* child : item->childItems()) found.append(DemoItemsNamed(child, name));
  return found;
}

QStringList IdsOf(const std::vector<CoreBridge::DemoPage>& pages) {
  QStringList ids;
  for (const auto& page : pages) ids << page.Id;
  return ids;
}

// The whole catalogue, as the shell hands it over; the window offers the pages it can play.
DemoWindow::Catalogue Playable() {
  CoreBridge::DemoCatalogRecord record = CoreBridge::DemoCatalog();
  return {std::move(record.Sections), std::move(record.Pages)};
}

// Every file of the data folder with its size and time, to show that practice wrote nothing there.
QStringList DataFolderFiles() {
  QStringList files;
  // A file's path, size and modification time are joined into one line. QDirIterator promises no
  // order, hence the sort: two lists are equal when no file was added, removed, resized or
  // rewritten.
  for (QDirIterator it(AppFolders::Root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    it.next();
    files << it.filePath() + u" "_s + QString::number(it.fileInfo().size()) + u" "_s +
                 it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
  }
  files.sort();
  return files;
}

class DemoWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LexiconFiles::LoadIntoCore(); }
  // Runs after the test body, when the windows it held as locals are already gone. Warnings from
  // QML raised while a window was being torn down therefore fail the test as well.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // The hooks capture the fixture and read its members when called. A test can change shortcuts or
  // smartKeyboard after the window is made, but the window must not outlive the fixture.
  std::unique_ptr<DemoWindow> Make(const std::optional<QString>& page = std::nullopt, const QString& language = u"en"_s) {
    DemoWindow::Hooks hooks;
    hooks.ShortcutFor = [this](const QString& action) { return shortcuts.value(action); };
    hooks.OpenSettings = [this](const QString& section) { openedSettings << section; };
    hooks.ShowsSmartKeyboard = [this] { return smartKeyboard; };
    // The presets the program ships beside itself, which this test binary's folder lacks.
    hooks.BuiltInTerms = QStringLiteral(PELKO_SOURCE_APP_FOLDER "/TermPresets");
    return std::make_unique<DemoWindow>(Strings::For(language), hooks, Playable(), page);
  }
  template <typename Lesson>
  static Lesson& LessonOf(DemoWindow& window) {
    // The window owns the lesson and swaps it as pages change, so take the reference again after a
    // selection and copy out beforehand whatever is needed later.
    auto* lesson = dynamic_cast<Lesson*>(window.Lesson());
    EXPECT_NE(lesson, nullptr);
    return *lesson;
  }
  // Searches the tree of QObject parents and returns null if nothing has that name. Items made by
  // a repeater need the visual walk above instead.
  static QQuickItem* In(const IDemoLesson& lesson, const char* name) {
    return lesson.View()->findChild<QQuickItem*>(QString::fromUtf8(name));
  }

  QmlWarnings warnings;
  QHash<QString, QString> shortcuts;
  QStringList openedSettings;
  // What the availability hook answers. Changing it has no effect by itself; the window asks again
  // in RefreshAvailability.
  bool smartKeyboard = true;
};

TEST_F(DemoWindowTest, TheSidebarSelectsAndPagesInTheCoresOrder) {
  const auto window = Make();
  const auto pages = window->VisiblePages();
  // The test indexes pages 1 and 2 below, so it stops here if there are fewer than three.
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(window->SelectedId(), pages.front().Id);
  EXPECT_EQ(window->ShownId(), pages.front().Id);
  EXPECT_FALSE(window->Element(u"PreviousButton"_s)->isEnabled());
  EXPECT_TRUE(window->Element(u"NextButton"_s)->isEnabled());
  window->Move(1);
  EXPECT_EQ(window->SelectedId(), pages[1].Id);
  // The first step back returns to the front page; the second has nowhere to go and must neither
  // wrap round nor fail.
  window->Move(-1);
  window->Move(-1);
  EXPECT_EQ(window->SelectedId(), pages.front().Id);
  window->Select(pages.back().Id);
  EXPECT_FALSE(window->Element(u"NextButton"_s)->isEnabled());
  // An unknown id is ignored and the selection stays on the last page.
  window->Select(u"no such page"_s);
  EXPECT_EQ(window->SelectedId(), pages.back().Id);
  const QVariantList sections = window->Element(u"Surface"_s)->property("sections").toList();
  ASSERT_FALSE(sections.isEmpty());
  EXPECT_TRUE(sections.front().toMap()[u"open"_s].toBool());

  // Closing the open section of the selected page keeps the page shown.
  IDemoLesson* lesson = window->Lesson();
  const QString section = pages.back().Section;
  window->ToggleSection(section);
  EXPECT_EQ(window->Lesson(), lesson);
  EXPECT_EQ(window->ShownId(), pages.back().Id);

  const auto again = Make(pages[2].Id);
  EXPECT_EQ(again->ShownId(), pages[2].Id);
  // Raises the signal the page sends for its settings link. The window must pass that page's own
  // Settings value to the hook.
  QMetaObject::invokeMethod(again->Element(u"PageContent"_s), "settingsClicked", Q_ARG(QString, pages[2].Settings));
  EXPECT_EQ(openedSettings, QStringList{pages[2].Settings});
}

TEST_F(DemoWindowTest, OnlyPagesWithALessonAreOffered) {
  const auto window = Make();
  const QStringList ids = IdsOf(window->VisiblePages());
  for (const QString& id : {u"hud"_s, u"indicators"_s, u"liveDictation"_s, u"hold"_s}) EXPECT_TRUE(ids.contains(id)) << id.toStdString();
  for (const QString& id : {u"meeting"_s, u"history"_s}) EXPECT_FALSE(ids.contains(id)) << id.toStdString();
  // Fixes which lesson serves the page: the indicators are played by the HUD lesson.
  window->Select(u"indicators"_s);
  EXPECT_NE(dynamic_cast<DemoHudLesson*>(window->Lesson()), nullptr);
}

TEST_F(DemoWindowTest, TheSearchFiltersThePagesAtOnceAndKeepsAStillVisibleLesson) {
  const auto window = Make(u"hold"_s);
  QQuickItem* search = window->Element(u"demo.search"_s);
  QQuickItem* clear = window->Element(u"ClearSearch"_s);
  EXPECT_FALSE(clear->isVisible());
  const QString firstSection = window->VisiblePages().front().Section;
  window->ToggleSection(firstSection);  // closed before searching, closed again after

  // Case and accents are the core's business: the typed title finds its page.
  IDemoLesson* hold = window->Lesson();
  const QString title = Strings::For(u"en"_s).get_Item(u"demo.page.hold.title"_s).toUpper();
  // Setting the property runs the QML change handler at once, so the query and the page list are
  // already updated on the next line.
  search->setProperty("text", title);
  EXPECT_EQ(window->Query(), title);
  EXPECT_TRUE(IdsOf(window->VisiblePages()).contains(u"hold"_s));
  // The same pointer means the lesson was not rebuilt, so whatever the user did in it survives the
  // filter.
  EXPECT_EQ(window->Lesson(), hold);
  EXPECT_TRUE(clear->isVisible());
  const QVariantList found = window->Element(u"Surface"_s)->property("sections").toList();
  for (const QVariant& section : found) EXPECT_TRUE(section.toMap()[u"open"_s].toBool());
  // While a query is active the sections show open, and toggling one does not close it.
  window->ToggleSection(firstSection);
  EXPECT_TRUE(window->Element(u"Surface"_s)->property("sections").toList().front().toMap()[u"open"_s].toBool());

  // A query that leaves the page out selects the first result and stops the old lesson.
  search->setProperty("text", u"chips"_s);
  ASSERT_FALSE(window->VisiblePages().empty());
  EXPECT_FALSE(IdsOf(window->VisiblePages()).contains(u"hold"_s));
  EXPECT_EQ(window->SelectedId(), window->VisiblePages().front().Id);
  EXPECT_EQ(window->ShownId(), window->SelectedId());

  // With no match there is no lesson either; the host shows the empty-result view, and both paging
  // buttons go off because there is nothing to page through.
  search->setProperty("text", u"zzqx nothing matches"_s);
  EXPECT_TRUE(window->VisiblePages().empty());
  EXPECT_TRUE(window->Element(u"Surface"_s)->property("sections").toList().isEmpty());
  EXPECT_EQ(window->Lesson(), nullptr);
  EXPECT_NE(window->Element(u"PageHost"_s)->findChild<QQuickItem*>(u"NoResults"_s), nullptr);
  EXPECT_FALSE(window->Element(u"PreviousButton"_s)->isEnabled());
  EXPECT_FALSE(window->Element(u"NextButton"_s)->isEnabled());
  EXPECT_TRUE(clear->isVisible());

  // Raises the signal of the empty view's own button, which must clear the search box and the
  // window's query together.
  QMetaObject::invokeMethod(window->Element(u"PageHost"_s)->findChild<QQuickItem*>(u"NoResults"_s), "clearClicked");
  EXPECT_EQ(search->property("text").toString(), QString());
  EXPECT_EQ(window->Query(), QString());
  EXPECT_FALSE(clear->isVisible());
  // The empty result dropped the old selection, so clearing goes to the first page and not back to
  // "hold".
  EXPECT_EQ(window->SelectedId(), window->VisiblePages().front().Id);
  EXPECT_NE(window->Lesson(), nullptr);
  const QVariantList back = window->Element(u"Surface"_s)->property("sections").toList();
  ASSERT_FALSE(back.isEmpty());
  // The section closed before the search is closed again: the search overrides the open state for
  // display and does not overwrite it.
  EXPECT_FALSE(back.front().toMap()[u"open"_s].toBool());
}

TEST_F(DemoWindowTest, WithoutTheSmartKeyboardItsPagesGoAndTheSelectionMovesOn) {
  const auto window = Make(u"keyboardLayout"_s);
  ASSERT_EQ(window->ShownId(), u"keyboardLayout"_s);
  // The hook now answers differently, but the page stays until the refresh. Its page then leaves
  // the list, so the selection falls to the first one still visible.
  smartKeyboard = false;
  window->RefreshAvailability();
  for (const auto& page : window->VisiblePages()) EXPECT_FALSE(page.RequiresSmartKeyboard) << page.Id.toStdString();
  EXPECT_EQ(window->SelectedId(), window->VisiblePages().front().Id);
  EXPECT_EQ(window->ShownId(), window->SelectedId());
}

TEST_F(DemoWindowTest, TheKeyboardLessonRepairsAWordTypedOnTheWrongLayoutThroughTheCore) {
  const auto window = Make(u"keyboardLayout"_s);
  auto& lesson = LessonOf<DemoKeyboardLesson>(*window);
  QQuickItem* field = In(lesson, "PracticeField");
  EXPECT_EQ(field->property("text").toString(), u"ghbdtn"_s);
  // The lesson rewrites the field from within its change handler, so the repaired word can be read
  // straight away without running the event loop.
  field->setProperty("text", u"ghbdtn "_s);
  EXPECT_EQ(field->property("text").toString(), u"привет "_s);
  EXPECT_TRUE(In(lesson, "UndoButton")->isEnabled());
  EXPECT_EQ(In(lesson, "Status")->property("text").toString(), Strings::For(u"en"_s).get_Item(u"demo.keyboard.practice.changed"_s));
  EXPECT_TRUE(In(lesson, "BeforeSample")->isVisible());
  // The view reports its buttons through one signal carrying a name. Raising it here takes the
  // same route into the lesson as a button does.
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"undo"_s));
  EXPECT_EQ(field->property("text").toString(), u"ghbdtn "_s);
  EXPECT_FALSE(In(lesson, "UndoButton")->isEnabled());
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"enter"_s));
  // The line break that ended the word is drawn as a visible sign in the sample.
  EXPECT_EQ(In(lesson, "AfterSample")->property("text").toString().contains(u"⏎"_s), true);
}

TEST_F(DemoWindowTest, ASegmentedChoiceKeepsOneSegmentCheckedThroughClicksAndAReset) {
  const auto window = Make(u"keyboardLayout"_s);
  auto& lesson = LessonOf<DemoKeyboardLesson>(*window);
  QQuickItem* segments = In(lesson, "PairSegments");
  ASSERT_NE(segments, nullptr);
  // Collects the checked segments by walking the visual children, as a repeater makes them.
  // Comparing the whole list catches two checked segments as well as none.
  const auto checked = [segments] {
    QStringList on;
    for (const QQuickItem* segment : segments->childItems()) {
      if (segment->property("checked").toBool()) on << segment->objectName();
    }
    return on;
  };
  const auto click = [segments](const QString& id) {
    QQuickItem* segment = DemoItemsNamed(segments, u"Segment."_s + id).value(0);
    QMetaObject::invokeMethod(segment, "toggle");  // a click flips a toggle before it tells of itself
    Click(segment);
  };
  ASSERT_EQ(checked(), QStringList{u"Segment.en-ru"_s});
  // The toggle unchecks the segment that was already chosen, so the lesson has to check it again
  // although the pair did not change.
  click(u"en-ru"_s);
  EXPECT_EQ(checked(), QStringList{u"Segment.en-ru"_s}) << "the chosen segment stays chosen";
  click(u"en-uk"_s);
  EXPECT_EQ(checked(), QStringList{u"Segment.en-uk"_s});
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"reset"_s));
  EXPECT_EQ(checked(), QStringList{u"Segment.en-ru"_s}) << "the reset lesson's own pair";
}

TEST_F(DemoWindowTest, TheDictationLessonsPlayTheSampleWordByWord) {
  const auto hold = Make(u"hold"_s);
  auto& lesson = LessonOf<DemoDictationLesson>(*hold);
  QQuickItem* source = In(lesson, "SourceField");
  source->setProperty("text", u"one two three four five"_s);
  // Pressing starts and hears "one", the tick adds "two", and releasing finishes, so the result is
  // "one two". The sample field is locked in the meantime.
  QMetaObject::invokeMethod(lesson.View(), "pressed");
  EXPECT_FALSE(source->isEnabled());
  EXPECT_TRUE(lesson.TimerRunning());
  lesson.Tick();
  QMetaObject::invokeMethod(lesson.View(), "released");
  // It arrives before the event loop has run and must not start a second recording over the
  // result.
  QMetaObject::invokeMethod(lesson.View(), "clicked");  // the release's own click
  EXPECT_EQ(In(lesson, "ResultField")->property("text").toString(), u"one two"_s);
  EXPECT_EQ(lesson.Stage().View().Capsule()->opacity(), 0);
  // Once the loop has run, a click counts as a new one. The next click starts afresh, so the
  // result drops to the first word.
  QCoreApplication::processEvents();
  QMetaObject::invokeMethod(lesson.View(), "clicked");  // from the keyboard
  EXPECT_EQ(In(lesson, "ResultField")->property("text").toString(), u"one"_s);
  source->setProperty("text", u"   "_s);
  QMetaObject::invokeMethod(lesson.View(), "clicked");
  EXPECT_FALSE(lesson.Model().IsRecording());

  const auto secretary = Make(u"secretary"_s);
  auto& progressive = LessonOf<DemoDictationLesson>(*secretary);
  // This page writes while listening: "alpha" on the click, "alpha beta" after one tick, with no
  // stop needed. The button reads as stop in the meantime.
  In(progressive, "SourceField")->setProperty("text", u"alpha beta gamma"_s);
  QMetaObject::invokeMethod(progressive.View(), "clicked");
  EXPECT_EQ(In(progressive, "ResultField")->property("text").toString(), u"alpha"_s);
  progressive.Tick();
  EXPECT_EQ(In(progressive, "ResultField")->property("text").toString(), u"alpha beta"_s);
  EXPECT_EQ(In(progressive, "ActionButton")->property("text").toString(),
            Strings::For(u"en"_s).get_Item(u"demo.dictation.practice.stop"_s));
  // Leaving the page mid-recording stops everything it ran.
  secretary->Move(-1);
  EXPECT_NE(secretary->ShownId(), u"secretary"_s);
}

TEST_F(DemoWindowTest, ThePasteLastLessonInsertsIntoItsOwnFieldAndLeavesTheGateWhenItGoes) {
  const auto window = Make(u"pasteLast"_s);
  // The gate below needs a window that is really shown and active, so this test opens it instead
  // of only building it.
  window->Open();
  QCoreApplication::processEvents();
  auto& lesson = LessonOf<DemoPasteLastLesson>(*window);
  // Blank text cannot be remembered, so the button goes off with the field's change.
  In(lesson, "SourceField")->setProperty("text", u"   "_s);
  EXPECT_FALSE(In(lesson, "RememberButton")->isEnabled());
  In(lesson, "SourceField")->setProperty("text", u"XY"_s);
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"remember"_s));
  QQuickItem* target = In(lesson, "TargetField");
  target->setProperty("text", u"abcdefgh"_s);
  // Selects backwards, from 5 to 2. The paste must still replace "cde" and leave the caret at 2 +
  // 2 = 4.
  QMetaObject::invokeMethod(target, "select", Q_ARG(int, 5), Q_ARG(int, 2));
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"paste"_s));
  EXPECT_EQ(target->property("text").toString(), u"abXYfgh"_s);
  EXPECT_EQ(target->property("cursorPosition").toInt(), 4);

  // The hotkey is taken when the target field has the focus and its window is active. Both are
  // asserted first, so a failure to get them is not mistaken for a fault of the gate.
  target->forceActiveFocus();
  window->Window().requestActivate();
  QCoreApplication::processEvents();
  ASSERT_TRUE(lesson.TargetFocused());
  ASSERT_TRUE(window->Window().isActive());
  EXPECT_TRUE(DemoPasteLastGate::HandleIfFocused(DemoPasteLastSource::Hotkey));
  // Nothing was selected this time, so the second "XY" goes in at the caret, position 4, right
  // after the first.
  EXPECT_EQ(target->property("text").toString(), u"abXYXYfgh"_s);
  // Closing ends the lesson, which must detach from the gate; otherwise the hotkey would still
  // reach a field that is gone.
  window->Window().close();
  EXPECT_FALSE(DemoPasteLastGate::HandleIfFocused(DemoPasteLastSource::Hotkey));
}

TEST_F(DemoWindowTest, TheTermsLessonEditsAPracticeListThrownAwayWithThePage) {
  const auto window = Make(u"terms"_s);
  auto& lesson = LessonOf<DemoTermsLesson>(*window);
  // Copied as text because the model goes away with the page, and the path is still needed at the
  // end.
  const QString folder = lesson.Model().Folder();
  EXPECT_TRUE(folder.startsWith(QDir::tempPath()));
  // Either a built-in preset is selected and its hint shows, or nothing is selected.
  EXPECT_TRUE(In(lesson, "BuiltInHint")->isVisible() || !lesson.Model().Selected());
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"create"_s));
  ASSERT_TRUE(lesson.Model().IsEditable());
  EXPECT_TRUE(In(lesson, "AddExampleButton")->isVisible());
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"addExample"_s));
  In(lesson, "PhraseField")->setProperty("text", u"I use pelko vox"_s);
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"apply"_s));
  EXPECT_EQ(In(lesson, "ResultText")->property("text").toString(), u"I use Pelkovox"_s);
  QMetaObject::invokeMethod(lesson.View(), "toggled", Q_ARG(bool, false));
  // The result is checked after a new apply, with the same phrase: the spoken form now stays as it
  // is.
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"apply"_s));
  EXPECT_EQ(In(lesson, "ResultText")->property("text").toString(), u"I use pelko vox"_s);
  EXPECT_TRUE(QDir(folder).exists());
  // Leaving the page must delete the folder, which existed a line earlier.
  window->Move(1);
  EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(DemoWindowTest, ThePracticePresetsKeepOneOfEachIdAndTheLessonKeepsAnswering) {
  const auto window = Make(u"terms"_s);
  auto& lesson = LessonOf<DemoTermsLesson>(*window);
  // A model makes its folder at the first save, so it is made by hand here to hold the files
  // below.
  ASSERT_TRUE(QDir().mkpath(lesson.Model().Folder()));
  // File names and ids differ on purpose: one preset has no id and two share one. The list must
  // leave out the empty id and offer the shared one once; which twin it keeps is left open.
  const std::pair<const char*, const char*> files[] = {{"stray", R"({"name":"Stray","terms":[]})"},
                                                        {"twin-a", R"({"id":"twin","name":"Twin A","terms":[]})"},
                                                        {"twin-b", R"({"id":"twin","name":"Twin B","terms":[]})"}};
  for (const auto& [name, text] : files) {
    // The file object ends with the loop's turn, which closes it, so the contents are on disk
    // before the lesson reads them.
    QFile file(lesson.Model().Folder() + u"/"_s + QString::fromLatin1(name) + u".json"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QMetaObject::invokeMethod(lesson.View(), "toggled", Q_ARG(bool, false));
  EXPECT_FALSE(lesson.Model().Enabled());
  QStringList ids;
  for (const auto& choice : lesson.Model().Presets(Strings::For(u"en"_s))) ids << choice.Id;
  EXPECT_FALSE(ids.contains(QString()));
  EXPECT_EQ(ids.count(u"twin"_s), 1);
  QMetaObject::invokeMethod(lesson.View(), "toggled", Q_ARG(bool, true));
  EXPECT_TRUE(lesson.Model().Enabled()) << "the lesson still hears the switch";
}

TEST_F(DemoWindowTest, KeysDuringPageChangesAndLessonsClosedMidWayLeaveTheUsersDataAlone) {
  // Taken before the window exists, so anything written while building, using or closing it shows
  // in the comparison at the end.
  const QStringList before = DataFolderFiles();
  const auto window = Make();
  window->Open();
  for (const auto& page : window->VisiblePages()) {
    // The space reaches the page that is still shown and the letter reaches the new one. Both are
    // delivered at once, with no event loop run in between.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QCoreApplication::sendEvent(&window->Window(), &space);
    window->Select(page.Id);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QCoreApplication::sendEvent(&window->Window(), &letter);
    // The recording is left running on purpose, so the next selection has to close the lesson
    // halfway.
    if (auto* dictation = dynamic_cast<DemoDictationLesson*>(window->Lesson())) dictation->Start();
    if (auto* keyboard = dynamic_cast<DemoKeyboardLesson*>(window->Lesson())) {
      QMetaObject::invokeMethod(keyboard->View(), "action", Q_ARG(QString, u"space"_s));
      // A setting and a word list are changed here. Both must land in the practice copy, or the
      // file comparison below fails.
      QMetaObject::invokeMethod(keyboard->View(), "toggled", Q_ARG(QString, u"fixTypos"_s), Q_ARG(bool, false));
      QMetaObject::invokeMethod(keyboard->View(), "action", Q_ARG(QString, u"addNeverWord"_s));
    }
    QCoreApplication::processEvents();
  }
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&window->Window(), &escape);
  EXPECT_TRUE(window->Closed());
  EXPECT_EQ(window->Lesson(), nullptr);
  // On a closed window these calls find no lesson and must do nothing, the pending events
  // included.
  window->Move(1);
  window->RefreshAvailability();
  QCoreApplication::processEvents();
  EXPECT_EQ(DataFolderFiles(), before);
}

TEST_F(DemoWindowTest, TheTranslationLessonWaitsForItsPreparationAndFollowsTheHudsChoices) {
  const auto window = Make(u"translatedDictation"_s);
  auto& lesson = LessonOf<DemoTranslationLesson>(*window);
  const auto act = [&lesson](const QString& name) { QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, name)); };
  QQuickItem* start = In(lesson, "StartButton");
  EXPECT_FALSE(start->isEnabled());
  // The preparation has two steps, and the start button stays off between them.
  act(u"prepare"_s);
  EXPECT_FALSE(start->isEnabled());
  act(u"complete"_s);
  EXPECT_TRUE(start->isEnabled());
  act(u"start"_s);
  // Raises the HUD's own signal for a chosen language. The sentence is English, so this choice is
  // refused: the target stays French and the recording goes on.
  Q_EMIT lesson.Stage().View().TargetChosen(u"en"_s);
  EXPECT_EQ(lesson.Model().Target(), u"fr"_s);
  EXPECT_TRUE(lesson.Model().IsRecording());
  act(u"speak"_s);
  EXPECT_EQ(In(lesson, "OutputField")->property("text").toString(), QString());  // hold: filled on release
  act(u"finish"_s);
  EXPECT_EQ(In(lesson, "OutputField")->property("text").toString(), u"Pouvons-nous déplacer notre réunion au jour de demain ?"_s);
  QMetaObject::invokeMethod(lesson.View(), "chosen", Q_ARG(QString, u"mode"_s), Q_ARG(QString, u"secretary"_s));
  act(u"start"_s);
  // German is a valid choice, and changing the target ends the recording. That is why a new start
  // follows before speaking.
  Q_EMIT lesson.Stage().View().TargetChosen(u"de"_s);
  EXPECT_FALSE(lesson.Model().IsRecording());
  act(u"start"_s);
  act(u"speak"_s);
  // In this mode the translation is there right after speaking, without the finish that the hold
  // mode needed.
  EXPECT_EQ(In(lesson, "OutputField")->property("text").toString(), u"Können wir unser Treffen auf den morgigen Tag verlegen?"_s);
}

TEST_F(DemoWindowTest, TheFeedbackLessonsPreviewOnlyWhatTheCoresRulesAccept) {
  const auto dictation = Make(u"feedbackDictation"_s);
  auto& lesson = LessonOf<DemoFeedbackLesson>(*dictation);
  // The form of this report is locked until consent is given, whereas the idea form further down
  // is open from the start.
  EXPECT_FALSE(In(lesson, "Form")->isEnabled());
  QMetaObject::invokeMethod(lesson.View(), "consentToggled", Q_ARG(bool, true));
  EXPECT_TRUE(In(lesson, "Form")->isEnabled());
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"fillSample"_s));
  EXPECT_EQ(In(lesson, "ExpectedBox")->property("text").toString(), u"Pelkovox"_s);
  // A malformed address stops the preview: the review step stays hidden and the line below names
  // the reason.
  In(lesson, "EmailBox")->setProperty("text", u"not an address"_s);
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"send"_s));
  EXPECT_FALSE(In(lesson, "ReviewStep")->isVisible());
  EXPECT_EQ(In(lesson, "ErrorLine")->property("text").toString(), Strings::For(u"en"_s).get_Item(u"bugReport.error.badEmail"_s));
  // An empty address is accepted, so the address may be left out; only a malformed one blocks the
  // preview.
  In(lesson, "EmailBox")->setProperty("text", QString());
  QMetaObject::invokeMethod(lesson.View(), "action", Q_ARG(QString, u"send"_s));
  EXPECT_TRUE(lesson.Model().Preview().has_value());
  EXPECT_TRUE(In(lesson, "ReviewStep")->property("visible").toBool());
  // Changing the description hides the review, since it would show text the form no longer holds.
  In(lesson, "DescriptionBox")->setProperty("text", u"Something else"_s);
  EXPECT_FALSE(In(lesson, "ReviewStep")->property("visible").toBool());

  const auto idea = Make(u"feedbackIdea"_s);
  auto& form = LessonOf<DemoFeedbackLesson>(*idea);
  EXPECT_TRUE(In(form, "Form")->isEnabled());
  QMetaObject::invokeMethod(form.View(), "action", Q_ARG(QString, u"send"_s));
  EXPECT_FALSE(form.Model().Preview().has_value());
  // An empty idea is refused silently, without an error text.
  EXPECT_EQ(In(form, "ErrorLine")->property("text").toString(), QString());
}

TEST_F(DemoWindowTest, ShortcutRowsFollowTheAssignedCombinations) {
  const auto window = Make(u"hold"_s);
  auto& lesson = LessonOf<DemoDictationLesson>(*window);
  QQuickItem* row = In(lesson, "ShortcutRow");
  EXPECT_EQ(row->property("value").toString(), Strings::For(u"en"_s).get_Item(u"onboarding.tour.noCombo"_s));
  // The window is not told of this change. It asks for the combinations again when it is
  // activated, so the event sent below is what updates the row.
  shortcuts[u"pushToTalk"_s] = u"Ctrl+Shift+D"_s;
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&window->Window(), &activate);
  EXPECT_EQ(row->property("value").toString(), u"Ctrl+Shift+D"_s);
  // The combination is a text of its own weight, not key caps.
  const QQuickItem* value = row->findChild<QQuickItem*>(u"Value"_s);
  EXPECT_TRUE(value->isVisible());
  EXPECT_EQ(value->property("text").toString(), u"Ctrl+Shift+D"_s);
  EXPECT_EQ(value->property("font").value<QFont>().pixelSize(), 13);
  EXPECT_EQ(value->property("font").value<QFont>().weight(), 500);
  EXPECT_TRUE(DemoItemsNamed(row, u"KeyPlate"_s).isEmpty());
}

TEST_F(DemoWindowTest, EveryPageDrawsInEachLanguage) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/demo-snapshots"_s;
  QDir().mkpath(folder);
  // Pending events run first, so that layout and bindings have settled before the picture is
  // taken. A fatal assertion here leaves just this lambda, and the loop goes on to the next page.
  const auto save = [&folder](DemoWindow& window, const QString& name) {
    QCoreApplication::processEvents();
    const QImage image = window.Window().grabWindow();
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    EXPECT_TRUE(image.save(folder + u"/"_s + name + u".png"_s)) << name.toStdString();
  };
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    // Set before the window is made, so the pictures show assigned combinations in this language
    // rather than the text for none.
    shortcuts = DefaultShortcuts(Strings::For(language));
    const auto window = Make(std::nullopt, language);
    window->Window().show();
    for (const auto& page : window->VisiblePages()) {
      window->Select(page.Id);
      save(*window, page.Id + u"-"_s + language);
    }
    window->Select(u"keyboardLayout"_s);
    In(*window->Lesson(), "PracticeField")->setProperty("text", u"ghbdtn "_s);
    save(*window, u"keyboardLayout-repaired-"_s + language);
    window->Select(u"secretary"_s);
    auto& dictation = LessonOf<DemoDictationLesson>(*window);
    // Start and one tick leave the lesson in the middle of recording with two words heard, which
    // is the state to be drawn.
    dictation.Start();
    dictation.Tick();
    save(*window, u"secretary-recording-"_s + language);
    window->Select(u"feedbackIdea"_s);
    QMetaObject::invokeMethod(window->Lesson()->View(), "action", Q_ARG(QString, u"fillSample"_s));
    QMetaObject::invokeMethod(window->Lesson()->View(), "action", Q_ARG(QString, u"send"_s));
    QCoreApplication::processEvents();
    // Scrolls to the end so that the review step is in the picture. Content of 900 in a view of
    // 600 gives 300; content shorter than the view would give a negative offset, which is raised
    // to 0. The events run just before let the content height include the review.
    if (auto* page = window->Element(u"PageScroll"_s)->property("contentItem").value<QObject*>()) {
      page->setProperty("contentY", std::max(0.0, page->property("contentHeight").toDouble() - page->property("height").toDouble()));
    }
    save(*window, u"feedbackIdea-review-"_s + language);
    window->Select(u"liveDictation"_s);
    auto& hud = LessonOf<DemoHudLesson>(*window);
    QMetaObject::invokeMethod(hud.View(), "chosen", Q_ARG(QString, u"draft"_s), Q_ARG(QString, u"chips"_s));
    // Feeds the preview a draft by its signal, in two parts, as no speech is running here.
    Q_EMIT hud.Preview().DraftShown(DraftLine{u"one two three four"_s, u" five six"_s});
    save(*window, u"liveDictation-chips-"_s + language);
    QQuickItem* search = window->Element(u"demo.search"_s);
    // The room the hint needs: the width of its text in the box's own font plus the padding on
    // both sides. The check allows half a pixel, so a need of 200.4 passes in a box of 200.
    const qreal hintNeeds = QFontMetricsF(search->property("font").value<QFont>()).horizontalAdvance(search->property("placeholderText").toString()) +
                            search->property("leftPadding").toReal() + search->property("rightPadding").toReal();
    EXPECT_GE(search->width() + 0.5, hintNeeds) << "the search box's hint shows whole in " << language.toStdString();
    // The query is taken from the translated strings, so the search has something to match in each
    // language.
    search->setProperty("text", Strings::For(language).get_Item(u"settings.dictation.appearance.draft.chips"_s));
    save(*window, u"search-found-"_s + language);
    search->setProperty("text", u"zzqx"_s);
    save(*window, u"search-nothing-"_s + language);
    window->ClearSearch();
    window->Window().close();

    // With default hooks and an empty catalogue there is no page to select, and the window must
    // still open and draw.
    DemoWindow empty(Strings::For(language), {}, {});
    empty.Window().show();
    save(empty, u"no-pages-"_s + language);
    empty.Window().close();
  }
}

}  // namespace
