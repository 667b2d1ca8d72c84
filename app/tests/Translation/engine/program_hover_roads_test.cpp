// The hover translation's windows as the program wires them, on the desk, over the tiny translation
// model: each control of the pinned window and the hover panel reaches the setting and the
// translation it names, and what goes wrong on the way (a damaged model, a settings or font-size
// file that cannot be read, a busy or secret clipboard) is told to the user and the log, never shown
// as a translation, and leaves the user's files as they were.
#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Shell/AppShell.h"
#include "Shell/Hover/HoverServices.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Translation/DictationTranslator.h"
#include "Translation/LanguageNames.h"
#include "Translation/Windows/HoverLanguagePickerBinding.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "Translation/Windows/PinnedWordPanel.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "no_way_out.h"
#include "qml_warnings.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace hover_roads {

using namespace Qt::StringLiterals;

constexpr std::u16string_view kSentence = u"Доброго ранку.";
constexpr std::u16string_view kOther = u"Добрий вечір.";

// Every text a text box shows, in order. The box's change signal is declared in QML, so an action's
// slot relays it to a function.
struct ShownTexts {
  explicit ShownTexts(QQuickItem* box) {
    QObject::connect(box, SIGNAL(textChanged()), &relay, SLOT(trigger()));
    QObject::connect(&relay, &QAction::triggered, [this, box] { Shown << box->property("text").toString(); });
  }
  QAction relay;
  QStringList Shown;
};

class ProgramHoverRoadsTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    models = AppFolders::get_TranslationModels() + u"/test"_s;
    modelFolder = ModelFixtures::TranslationModel(models + u"/uk-en"_s);
    WriteBytes(modelFolder + u"/manifest.json"_s,
               R"({"id":"test/uk-en","routes":[{"from":"uk","to":"en"}]})");
    for (const QString& name : kTouchedFiles) {
      const QString path = AppFolders::InRoot(name);
      if (QFile::exists(path)) kept[name] = ReadBytes(path);
      QFile::remove(path);
    }
    // Both languages of the model among the user's translation languages, so that either
    // direction between them stays as chosen.
    TranslationLanguagesStore().Add(u"uk"_s);
    TranslationLanguagesStore().Add(u"en"_s);
    CoreBridge::Json settings = CoreBridge::Json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    settings["isEnabled"] = true;
    settings["direction"] = {{"from", "uk"}, {"to", "en"}};
    HoverSettingsStore().Save(QString::fromStdString(settings.dump()));
    ReportConsentStore().Save(true);  // the log is kept only with the consent
    AppLog::StartFresh();

    notepad = driver.Notepad();
    driver.SetWindowRect(notepad.window, {0, 0, 1000, 600});
    field = AddField(kSentence, {100, 100, 900, 120});
    driver.Select(field, 0, static_cast<int>(kSentence.size()));

    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
  }
  void TearDown() override {
    EXPECT_EQ(warnings.Text(), QString());
    features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    for (const QString& name : kTouchedFiles) {
      const QString path = AppFolders::InRoot(name);
      QFile::remove(path);
      if (kept.contains(name)) WriteBytes(path, kept[name]);
    }
    QDir(models).removeRecursively();
    DeskTest::TearDown();
  }

  desk::u32 AddField(std::u16string_view text, RECT rect) {
    desk::FieldSpec spec;
    spec.text = std::u16string(text);
    spec.rect = rect;
    return driver.AddField(notepad.window, spec);
  }
  // A second model, for the way back, which translates otherwise than the first.
  void InstallEnglishToUkrainian() {
    const QString folder = ModelFixtures::TranslationModel(models + u"/en-uk"_s, u"pre_f32"_s);
    WriteBytes(folder + u"/manifest.json"_s, R"({"id":"test/en-uk","routes":[{"from":"en","to":"uk"}]})");
  }
  static QString Log() { return AppLog::Snapshot().join(u'\n'); }
  static QString Text(const char16_t* key) { return AppShell::InterfaceStrings().get_Item(QString::fromUtf16(key)); }
  static QString Translated(const QString& text, const QString& from, const QString& to) {
    DictationTranslator::Outcome outcome;
    const QString translation = DictationTranslator().Translate(text, to, {from}, outcome);
    EXPECT_EQ(outcome.Reason, QString()) << outcome.Message.toStdString();
    return translation;
  }
  QString Shown() const {
    HoverPanelWindow* panel = features.Looks.HoverPanel();
    return panel != nullptr && panel->IsVisible() ? panel->Element(u"Translation"_s)->property("text").toString() : QString();
  }
  // The hover key over the sentence, until the panel shows something.
  void HoverOver(double x, double y) {
    driver.SetCursor({static_cast<int>(x), static_cast<int>(y)});
    features.Services->TranslateUnderCursor();
    ASSERT_TRUE(EventsUntil([&] { return !Shown().isEmpty(); })) << Log().toStdString();
  }
  PinnedTranslationWindow* Pin() {
    features.Looks.HoverPanel()->PinForTools();
    PinnedTranslationWindow* pinned = features.Looks.Pinned();
    EXPECT_NE(pinned, nullptr);
    return pinned;
  }
  static QString Pane(PinnedTranslationWindow* pinned, const char16_t* name) {
    return pinned->Element(QString::fromUtf16(name))->property("text").toString();
  }
  // The user selects part of a pane's text, as a double click on a word does.
  static void SelectIn(PinnedTranslationWindow* pinned, const char16_t* pane, int start, int end) {
    QMetaObject::invokeMethod(pinned->Element(QString::fromUtf16(pane)), "select", Q_ARG(int, start), Q_ARG(int, end));
  }
  WordLookupWindow* OpenLookup() {
    std::static_pointer_cast<SubtitleControl>(features.Subtitles)->OpenWordLookup();  // the subtitles window's button
    return features.Looks.WordLookup();
  }
  // The user picks a language in a window's picker, by its name.
  static void PickIn(QQuickItem* picker, const QString& code) {
    const int index = static_cast<int>(picker->property("model").toStringList().indexOf(LanguageNames::Of(code, AppShell::InterfaceStrings())));
    ASSERT_GE(index, 0) << code.toStdString();
    picker->setProperty("currentIndex", index);
  }
  template <typename Window>
  static void PickDirection(Window* window, const QString& from, const QString& to) {
    PickIn(window->Element(u"FromPicker"_s), from);
    PickIn(window->Element(u"ToPicker"_s), to);
  }
  static CoreBridge::LanguageDirection Showing(HoverLanguagePickerBinding& pickers) { return {pickers.From(), pickers.To()}; }
  static bool Spoke(desk::Driver& driver, const QString& text) {
    for (const desk::SpokenText& spoken : driver.SpokenTexts()) {
      for (const auto& [language, piece] : spoken.pieces) {
        if (QString::fromStdU16String(piece).contains(text)) return true;
      }
    }
    return false;
  }

  // A paste long enough that its translation is still running when the box changes.
  static constexpr int kLongPaste = 60;
  inline static const QStringList kTouchedFiles = {u"hover-settings.json"_s, u"translation-style.json"_s, u"subtitles.json"_s,
                                                   u"translation-languages-migration.json"_s, u"transcripts.json"_s,
                                                  u"pinned-fonts.json"_s};
  QMap<QString, QByteArray> kept;
  QmlWarnings warnings;
  QString models;
  QString modelFolder;
  desk::App notepad;
  desk::u32 field = 0;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  const QString sentence = QString::fromStdU16String(std::u16string(kSentence));
};

// The pinned window's own controls: the speak button reads the original aloud; the auto-pronounce
// toggle is kept and speaks each word looked up; a word of the original gets its alternatives with
// their confirmation, a word of the translation is looked up the other way; a text typed in the
// user's own language becomes the original; a direction chosen there is kept, shown in the hover
// panel and used for the translation at once.
TEST_F(ProgramHoverRoadsTest, EveryControlOfThePinnedWindowReachesItsSettingAndItsTranslation) {
  const QString english = Translated(sentence, u"uk"_s, u"en"_s);
  HoverOver(130, 110);
  ASSERT_EQ(Shown(), english);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);

  Click(pinned->Element(u"OriginalSpeak"_s));
  EXPECT_TRUE(EventsUntil([&] { return Spoke(driver, u"Доброго"_s); }));

  QQuickItem* pronounce = pinned->Element(u"AutoPronounce"_s);
  pronounce->setProperty("checked", true);
  QMetaObject::invokeMethod(pronounce, "toggled");
  EXPECT_TRUE(HoverServices::HoverAutoPronounce()) << "the toggle is kept in the hover settings";

  // Any later change of the translation pane starts this timer.
  QTimer translationChanged;
  translationChanged.setInterval(3600000);
  QObject::connect(pinned->Element(u"Translation"_s), SIGNAL(textChanged()), &translationChanged, SLOT(start()));
  SelectIn(pinned, u"Original", 8, 13);  // "ранку"
  QElapsedTimer sinceSelection;
  sinceSelection.start();
  ASSERT_TRUE(EventsUntil([&] { return Pane(pinned, u"Word").startsWith(u"ранку — "_s) && sinceSelection.elapsed() > 1500; }))
      << Pane(pinned, u"Word").toStdString() << "\n"
      << (pinned->WordPanel() ? pinned->WordPanel()->Text().toStdString() : std::string("(no panel)")) << "\n"
      << Log().toStdString();
  ASSERT_NE(pinned->WordPanel(), nullptr);
  const QString alternatives = pinned->WordPanel()->Text();
  EXPECT_FALSE(alternatives.startsWith(Text(u"hover.word.searching"))) << "the search is over";
  const bool labelled = alternatives.contains(Text(u"hover.word.confirmed")) ||
                        alternatives.contains(Text(u"hover.word.unconfirmed")) ||
                        alternatives.contains(Text(u"hover.word.untranslated"));
  EXPECT_TRUE(labelled) << alternatives.toStdString();
  EXPECT_FALSE(translationChanged.isActive()) << "a selection is no edit: the original is not translated again";
  QObject::disconnect(pinned->Element(u"Translation"_s), nullptr, &translationChanged, nullptr);
  EXPECT_TRUE(EventsUntil([&] { return Spoke(driver, u"ранку"_s); })) << "the word is read aloud with auto-pronounce on";

  // A word of the translation is looked up the other way.
  InstallEnglishToUkrainian();
  const QString firstWord = english.section(u' ', 0, 0);
  ASSERT_FALSE(firstWord.isEmpty());
  SelectIn(pinned, u"Translation", 0, static_cast<int>(firstWord.size()));
  EXPECT_TRUE(EventsUntil([&] { return Pane(pinned, u"Word").startsWith(firstWord + u" — "_s); }))
      << Pane(pinned, u"Word").toStdString();

  // A text typed in the user's own language becomes the original, in the original's language,
  // which is then translated again.
  pinned->Element(u"OwnLanguage"_s)->setProperty("text", u"Good evening."_s);
  const QString original = Translated(u"Good evening."_s, u"en"_s, u"uk"_s);
  EXPECT_TRUE(EventsUntil([&] { return pinned->OriginalText() == original; })) << pinned->OriginalText().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return pinned->TranslationText() == Translated(original, u"uk"_s, u"en"_s); }))
      << pinned->TranslationText().toStdString();

  const QString ukrainian = Translated(original, u"en"_s, u"uk"_s);
  Q_EMIT pinned->DirectionChanged(u"en"_s, u"uk"_s);
  EXPECT_EQ(HoverServices::HoverDirection().From, u"en"_s);
  EXPECT_EQ(HoverServices::HoverDirection().To, u"uk"_s);
  EXPECT_EQ(features.Looks.HoverPanel()->Pickers().From(), u"en"_s);
  EXPECT_EQ(features.Looks.HoverPanel()->Pickers().To(), u"uk"_s);
  EXPECT_TRUE(EventsUntil([&] { return pinned->TranslationText() == ukrainian; })) << pinned->TranslationText().toStdString();
  EXPECT_EQ(pinned->OriginalText(), original) << "the original stays as it was";
}

// The hover panel's direction and refinement switches: each is kept, and the pinned text follows.
TEST_F(ProgramHoverRoadsTest, APanelDirectionOrRefinementChangeIsKeptAndThePinnedWindowFollows) {
  HoverOver(130, 110);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  HoverPanelWindow* panel = features.Looks.HoverPanel();
  InstallEnglishToUkrainian();

  Q_EMIT panel->DirectionChanged(u"en"_s, u"uk"_s);
  EXPECT_EQ(HoverServices::HoverDirection().To, u"uk"_s);
  EXPECT_EQ(pinned->Pickers().From(), u"en"_s);
  EXPECT_EQ(pinned->Pickers().To(), u"uk"_s);
  // The text under the pointer is translated again in the new direction, and the pinned window
  // takes the new result.
  const QString before = Shown();
  ASSERT_TRUE(EventsUntil([&] { return Shown() != before; })) << Log().toStdString();
  EXPECT_TRUE(EventsUntil([&] { return pinned->TranslationText() == Shown(); }));

  Q_EMIT panel->DirectionChanged(u"uk"_s, u"en"_s);
  ASSERT_TRUE(EventsUntil([&] { return Shown() == Translated(sentence, u"uk"_s, u"en"_s); })) << Shown().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return pinned->TranslationText() == Shown(); }));

  // Refinement asked for, with no local model installed: the plain translation stays, and the
  // indicator does not run on.
  pinned->Element(u"Translation"_s)->setProperty("text", QString());
  panel->Element(u"ImproveAi"_s)->setProperty("checked", true);
  EXPECT_TRUE(HoverServices::ImprovesHoverWithAi());
  EXPECT_TRUE(EventsUntil([&] {
    return pinned->TranslationText() == Translated(sentence, u"uk"_s, u"en"_s) && !pinned->Element(u"Progress"_s)->isVisible();
  })) << pinned->TranslationText().toStdString();

  // The panel's pin button once more closes the pinned window, and the panel shows it unpinned.
  panel->PinForTools();
  EXPECT_TRUE(EventsUntil([&] { return features.Looks.Pinned() == nullptr; }));
  EXPECT_EQ(panel->Element(u"Root"_s)->property("pinBrush").toString(), u"HoverBrush"_s);
}

// A model that cannot be opened: the panel, the pinned window and the word look-up each say that
// the translation failed, the log says why, the user's text is never shown as its translation and
// no use is counted; once the model is whole again, the pinned window's retry translates.
TEST_F(ProgramHoverRoadsTest, ADamagedModelIsToldInEveryWindowAndARetryAfterTheRepairTranslates) {
  const QString healthy = Translated(sentence, u"uk"_s, u"en"_s);
  const QByteArray model = ReadBytes(modelFolder + u"/model.bin"_s);
  WriteBytes(modelFolder + u"/model.bin"_s, "not a model");

  HoverOver(130, 110);
  const QString told = Shown();
  EXPECT_NE(told, sentence);
  EXPECT_FALSE(told.contains(sentence));
  EXPECT_TRUE(Log().contains(u"перевод под курсором не вышел: failed"_s)) << Log().toStdString();

  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  EXPECT_EQ(pinned->OriginalText(), sentence);
  EXPECT_NE(pinned->TranslationText(), sentence);
  EXPECT_NE(pinned->TranslationText(), Text(u"hover.pinned.translating"));
  EXPECT_FALSE(pinned->TranslationText().isEmpty());

  std::static_pointer_cast<SubtitleControl>(features.Subtitles)->OpenWordLookup();  // the subtitles window's button
  WordLookupWindow* lookup = features.Looks.WordLookup();
  ASSERT_NE(lookup, nullptr);
  lookup->Element(u"Input"_s)->setProperty("text", u"ранку"_s);
  const auto hint = [&] { return lookup->Element(u"Hint"_s)->property("text").toString(); };
  ASSERT_TRUE(EventsUntil([&] { return !hint().isEmpty() && hint() != Text(u"wordLookup.windowTitle"); })) << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"подбор слова: "_s)) << Log().toStdString();
  // Closed, the look-up is forgotten; the next use opens a fresh one.
  lookup->Window().close();
  ASSERT_TRUE(EventsUntil([&] { return features.Looks.WordLookup() == nullptr; }));
  std::static_pointer_cast<SubtitleControl>(features.Subtitles)->OpenWordLookup();
  ASSERT_NE(features.Looks.WordLookup(), nullptr);
  EXPECT_TRUE(features.Looks.WordLookup()->Window().isVisible());
  EXPECT_EQ(features.Looks.WordLookup()->Element(u"Input"_s)->property("text").toString(), QString());

  WriteBytes(modelFolder + u"/model.bin"_s, model);
  Click(pinned->Element(u"BackRetry"_s));
  EXPECT_TRUE(EventsUntil([&] { return pinned->TranslationText() == healthy; })) << pinned->TranslationText().toStdString();
}

// Own-language text with no model for its way back: the window says it was not translated and
// keeps it, the original stays, and Replace is refused, as it would put the old original back over
// itself; once the model is there, the text becomes the original and Replace puts it in the field.
TEST_F(ProgramHoverRoadsTest, OwnLanguageTextThatCannotBeTranslatedIsToldKeptAndNeverReplacedByTheOldOriginal) {
  HoverOver(130, 110);
  const QPointer<PinnedTranslationWindow> pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  pinned->Element(u"OwnLanguage"_s)->setProperty("text", u"Good evening."_s);
  QQuickItem* original = pinned->Element(u"Original"_s);
  ASSERT_LT(original->opacity(), 1.0) << "the text is on its way";
  ASSERT_TRUE(EventsUntil([&] { return original->opacity() == 1.0; }));
  EXPECT_EQ(Pane(pinned, u"Status"), Text(u"hover.pinned.ownTextUntranslated")) << Log().toStdString();
  EXPECT_EQ(pinned->OriginalText(), sentence);

  Click(pinned->Element(u"Replace"_s));
  QElapsedTimer sinceReplace;
  sinceReplace.start();
  // Past the time a back-translation notice stays, and long enough for a replacement to end.
  EventsUntil([&] { return !pinned || sinceReplace.elapsed() > 3500; });
  ASSERT_TRUE(pinned && features.Looks.Pinned() == pinned) << "nothing was replaced: the window stays";
  EXPECT_EQ(driver.FieldText(field), std::u16string(kSentence));
  EXPECT_EQ(Pane(pinned, u"Status"), Text(u"hover.pinned.ownTextUntranslated"));
  EXPECT_EQ(Pane(pinned, u"OwnLanguage"), u"Good evening."_s) << "what the user wrote stays";

  InstallEnglishToUkrainian();
  Click(pinned->Element(u"RetranslateSpoken"_s));
  const QString translated = Translated(u"Good evening."_s, u"en"_s, u"uk"_s);
  ASSERT_TRUE(EventsUntil([&] { return pinned->OriginalText() == translated; })) << pinned->OriginalText().toStdString();
  EXPECT_EQ(Pane(pinned, u"Status"), QString());
  Click(pinned->Element(u"Replace"_s));
  EXPECT_TRUE(EventsUntil([&] { return features.Looks.Pinned() == nullptr; })) << Log().toStdString();
  EXPECT_EQ(QString::fromStdU16String(driver.FieldText(field)), translated);
}

// A long text asked in the word look-up, then the box changed before its answer came: only the
// answer to the text now in the box is ever shown, and an emptied box shows none.
TEST_F(ProgramHoverRoadsTest, TheLookUpShowsOnlyTheAnswerToTheTextNowInTheBox) {
  WordLookupWindow* lookup = OpenLookup();
  ASSERT_NE(lookup, nullptr);
  const QString pasted = QStringList(kLongPaste, sentence).join(u"\n\n"_s);
  ShownTexts output(lookup->Element(u"Output"_s));
  for (const QString& typed : {QString(), u"ранку"_s}) {
    SCOPED_TRACE(typed.toStdString());
    lookup->Element(u"Input"_s)->setProperty("text", pasted);
    Click(lookup->Element(u"Refresh"_s));
    QCoreApplication::processEvents();  // the ask reaches the shell
    lookup->Element(u"Input"_s)->setProperty("text", typed);
    Click(lookup->Element(u"Refresh"_s));
    output.Shown.clear();
    // Every answer delivered, that of the pause after typing too.
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    EventsUntil([&] {
      return sinceAsked.elapsed() > WordLookupWindow::AskDelayMs * 2 && QThreadPool::globalInstance()->activeThreadCount() == 0;
    });
    QCoreApplication::processEvents();
    const QString expected = typed.isEmpty() ? QString() : Translated(typed, u"uk"_s, u"en"_s);
    EXPECT_EQ(lookup->Element(u"Output"_s)->property("text").toString(), expected);
    for (const QString& shown : output.Shown) EXPECT_EQ(shown, expected) << shown.size() << " characters shown";
  }
}

// A direction the user picks in the word look-up is stored, and the open hover panel and pinned
// window show it; the pinned window's retry then translates as its pickers say.
TEST_F(ProgramHoverRoadsTest, ADirectionPickedInTheLookUpIsShownByThePanelAndThePinnedWindow) {
  InstallEnglishToUkrainian();
  HoverOver(130, 110);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  WordLookupWindow* lookup = OpenLookup();
  ASSERT_NE(lookup, nullptr);
  const CoreBridge::LanguageDirection chosen{u"en"_s, u"uk"_s};
  PickDirection(lookup, chosen.From, chosen.To);
  EXPECT_EQ(HoverServices::HoverDirection(), chosen);
  EXPECT_EQ(Showing(features.Looks.HoverPanel()->Pickers()), chosen) << "the panel shows the stored direction";
  EXPECT_EQ(Showing(pinned->Pickers()), chosen) << "the pinned window shows the stored direction";
  Click(pinned->Element(u"Retry"_s));
  const QString expected = Translated(sentence, u"en"_s, u"uk"_s);
  EXPECT_TRUE(EventsUntil([&] { return pinned->TranslationText() == expected; })) << pinned->TranslationText().toStdString();
}

// Typing in the open word look-up stores no direction: one just picked in the hover panel or the
// pinned window stays stored, and the look-up shows it and translates in it.
TEST_F(ProgramHoverRoadsTest, TypingInTheLookUpKeepsTheDirectionPickedInThePanelOrThePinnedWindow) {
  InstallEnglishToUkrainian();
  HoverOver(130, 110);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  WordLookupWindow* lookup = OpenLookup();
  ASSERT_NE(lookup, nullptr);
  int writes = 0;
  QObject counting;
  QObject::connect(&CoreSettingsFile::Events(), &SettingsFileEvents::Saved, &counting, [&writes](const QString& path) {
    if (QDir::cleanPath(path) == QDir::cleanPath(HoverSettingsStore().Path())) ++writes;
  });
  const struct {
    const char* road;
    std::function<void(const QString&, const QString&)> pick;
    CoreBridge::LanguageDirection direction;
    QString typed;
  } roads[] = {
      {"hover panel", [&](const QString& from, const QString& to) { PickDirection(features.Looks.HoverPanel(), from, to); },
       {u"en"_s, u"uk"_s}, u"Good morning."_s},
      {"pinned window", [&](const QString& from, const QString& to) { PickDirection(pinned, from, to); }, {u"uk"_s, u"en"_s},
       u"ранку"_s},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    road.pick(road.direction.From, road.direction.To);
    ASSERT_EQ(HoverServices::HoverDirection(), road.direction);
    EXPECT_EQ(Showing(lookup->Pickers()), road.direction) << "the look-up shows the stored direction";
    writes = 0;
    lookup->Element(u"Input"_s)->setProperty("text", road.typed);
    const QString expected = Translated(road.typed, road.direction.From, road.direction.To);
    const auto output = [&] { return lookup->Element(u"Output"_s)->property("text").toString(); };
    EXPECT_TRUE(EventsUntil([&] { return output() == expected; })) << output().toStdString();
    EXPECT_EQ(writes, 0) << "an ask stores no direction";
    EXPECT_EQ(HoverServices::HoverDirection(), road.direction);
  }
}

// Offline, before the catalogue is read: a language added from the look-up's pickers cannot be
// downloaded, and the user is told so, as for any language that cannot be added now.
TEST_F(ProgramHoverRoadsTest, ALanguageAddedFromThePickersOfflineIsToldAsNotAddedNow) {
  const NoWayOut offline;
  shell->Start();
  std::static_pointer_cast<SubtitleControl>(features.Subtitles)->OpenWordLookup();  // the subtitles window's button
  WordLookupWindow* lookup = features.Looks.WordLookup();
  ASSERT_NE(lookup, nullptr);
  QQuickItem* from = lookup->Element(u"FromPicker"_s);
  from->setProperty("currentIndex", from->property("model").toStringList().size() - 1);  // the add item
  QMenu* menu = lookup->Pickers().AddMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->actions().isEmpty());
  menu->actions().front()->trigger();
  const QString told = Text(u"hover.languages.add") + u": "_s + Text(u"hover.languages.addUnavailable");
  EXPECT_TRUE(EventsUntil([&] { return TrayBalloons().contains(told); })) << Log().toStdString();
  EXPECT_TRUE(Log().contains(u"языки наведения: язык не добавился — "_s)) << Log().toStdString();
}

// A settings file that cannot be read, so cannot be updated: the hover key's toggle, the
// auto-pronounce switch and a direction chosen in the pinned window each log that nothing was
// kept, nothing says it was, and the stored settings stay as they were.
TEST_F(ProgramHoverRoadsTest, AHoverSettingsFileThatCannotBeReadIsLoggedAndLeftAsItWas) {
  HoverOver(130, 110);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  const QString path = AppFolders::InRoot(u"hover-settings.json"_s);
  const QByteArray stored = ReadBytes(path);
  {
    const UnreadableFile unreadable(path);
    features.Services->ToggleHover();
    QQuickItem* pronounce = pinned->Element(u"AutoPronounce"_s);
    pronounce->setProperty("checked", true);
    QMetaObject::invokeMethod(pronounce, "toggled");
    Q_EMIT pinned->DirectionChanged(u"en"_s, u"uk"_s);
  }
  EXPECT_TRUE(Log().contains(u"перевод под курсором: настройка не записалась — "_s)) << Log().toStdString();
  EXPECT_FALSE(Log().contains(u"перевод под курсором: выключен"_s));
  EXPECT_TRUE(Log().contains(u"панель: настройка «autoPronounceWords» не записалась — "_s));
  EXPECT_TRUE(Log().contains(u"панель: направление не записалось — "_s));
  EXPECT_EQ(ReadBytes(path), stored);
  EXPECT_TRUE(HoverServices::HoverEnabled()) << "the hover stays on";
  EXPECT_FALSE(HoverServices::HoverAutoPronounce());
  EXPECT_EQ(HoverServices::HoverDirection().From, u"uk"_s);

  // Readable again, the toggle is kept and told.
  features.Services->ToggleHover();
  EXPECT_FALSE(HoverServices::HoverEnabled());
  EXPECT_TRUE(Log().contains(u"перевод под курсором: выключен"_s));
}

// Nothing readable under the pointer and nothing selected, so the hover key falls back to the
// clipboard: held by another program, the copy of the selection is skipped and logged; marked
// secret by the program that wrote it, the clipboard is not read at all. Either way the panel
// shows the hint, never the clipboard's text.
TEST_F(ProgramHoverRoadsTest, ABusyOrSecretClipboardIsNotReadAndThePanelShowsTheHint) {
  driver.Select(field, 0, 0);
  driver.SetClipboardText(u"Доброго вечора.");
  driver.HoldClipboard(60000);
  HoverOver(500, 400);
  driver.HoldClipboard(0);
  EXPECT_EQ(Shown(), Text(u"hover.reader.selectTextHint"));
  EXPECT_TRUE(Log().contains(u"копия выделенного: буфер обмена занят"_s)) << Log().toStdString();

  const std::u16string secret = u"Доброго вечора.";
  const auto* bytes = reinterpret_cast<const BYTE*>(secret.c_str());
  driver.SetClipboard({{13 /* unicode text */, std::vector<BYTE>(bytes, bytes + (secret.size() + 1) * 2)},
                       {driver.ClipboardFormat(u"ExcludeClipboardContentFromMonitorProcessing"), {0, 0, 0, 0}}});
  features.Looks.HoverPanel()->Hide();
  HoverOver(500, 400);
  EXPECT_EQ(Shown(), Text(u"hover.reader.selectTextHint"));
  EXPECT_TRUE(Log().contains(u"перевод под курсором: буфер помечен секретом — не читаем"_s)) << Log().toStdString();
}

// With the hover keys held the panel follows the pointer: resting on another text translates that
// one; released away from the panel, the panel goes.
TEST_F(ProgramHoverRoadsTest, HeldHoverKeysFollowThePointerToTheNextText) {
  AddField(kOther, {600, 400, 990, 420});
  const QString other = QString::fromStdU16String(std::u16string(kOther));
  driver.SetCursor({130, 110});
  features.Services->HoverHeld();
  const auto original = [&] { return features.Looks.HoverPanel()->Element(u"OriginalLabel"_s)->property("text").toString(); };
  ASSERT_TRUE(EventsUntil([&] { return Shown() == Translated(sentence, u"uk"_s, u"en"_s); })) << Shown().toStdString();
  EXPECT_EQ(original(), sentence);
  driver.SetCursor({620, 410});
  EXPECT_TRUE(EventsUntil([&] { return original() == other; })) << original().toStdString();
  EXPECT_EQ(Shown(), Translated(other, u"uk"_s, u"en"_s));
  driver.SetCursor({990, 590});
  features.Services->HoverReleased();
  EXPECT_FALSE(features.Looks.HoverPanel()->IsVisible());
}

// A sentence the user dictated in their own language and had translated, hovered later: the pinned
// window shows what was said, under the title for it, beside the translation.
TEST_F(ProgramHoverRoadsTest, ATranslatedDictationHoveredLaterShowsWhatWasSaid) {
  TranscriptStore().Add(QString::number(QDateTime::currentSecsSinceEpoch()), u"history.source.dictation"_s, u"Good morning."_s,
                        u"pasted"_s, sentence, u"uk"_s);
  HoverOver(130, 110);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  EXPECT_TRUE(EventsUntil([&] { return Pane(pinned, u"OwnLanguage") == u"Good morning."_s; }))
      << Pane(pinned, u"OwnLanguage").toStdString();
  EXPECT_EQ(Pane(pinned, u"OwnLanguageTitle"), Text(u"hover.pinned.spokenTitle"));
  EXPECT_EQ(pinned->OriginalText(), sentence);
}

// A damaged font-size file: the pinned window opens at its built-in sizes and says so in the log, a
// size button logs the trouble instead of writing over the file, and the translation is shown as
// ever.
TEST_F(ProgramHoverRoadsTest, ADamagedFontSizeFileIsLoggedAndLeftAsItWas) {
  const QString path = AppFolders::InRoot(u"pinned-fonts.json"_s);
  WriteBytes(path, "[1, 2]");
  HoverOver(130, 110);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  EXPECT_TRUE(Log().contains(u"закреплённый перевод: размеры шрифта не прочитались"_s)) << Log().toStdString();
  const auto troubles = [] { return static_cast<int>(AppLog::Snapshot().filter(u"закреплённый перевод: "_s).size()); };
  const int before = troubles();
  Click(pinned->Element(u"OriginalLarger"_s));
  EXPECT_EQ(troubles(), before + 1) << Log().toStdString();
  EXPECT_EQ(ReadBytes(path), QByteArray("[1, 2]"));
  EXPECT_EQ(pinned->TranslationText(), Shown());
}

// An application that answers no accessibility client: the hover takes its selection instead, and
// the pinned window's replacement pastes the rewritten text over that selection; as the paste
// cannot be confirmed there, the window stays and says the text is on the clipboard, which holds it.
TEST_F(ProgramHoverRoadsTest, ASelectionReadWithoutAccessibilityIsPastedOverAndLeftOnTheClipboard) {
  driver.WithoutUia(notepad.window);
  HoverOver(130, 110);
  EXPECT_EQ(features.Looks.HoverPanel()->Element(u"OriginalLabel"_s)->property("text").toString(), sentence);
  PinnedTranslationWindow* pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  pinned->Element(u"Original"_s)->setProperty("text", u"Доброго вечора."_s);
  Q_EMIT pinned->ReplaceAsked();
  EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"Доброго вечора."; }))
      << QString::fromStdU16String(driver.FieldText(field)).toStdString() << "\n" << Log().toStdString();
  const auto status = [&] { return pinned->Element(u"Status"_s)->property("text").toString(); };
  EXPECT_TRUE(EventsUntil([&] { return !status().isEmpty(); }));
  EXPECT_EQ(status(), Text(u"hover.pinned.copiedPasteYourself"));
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"Доброго вечора."));
  EXPECT_EQ(features.Looks.Pinned(), pinned);
}

// A clipboard manager that keeps the clipboard open after every copy for longer than the program
// waits: the hover's copy of a selection cannot give the user's clipboard back, and the tray says so.
TEST_F(ProgramHoverRoadsTest, AClipboardTheCopyCouldNotGiveBackIsTold) {
  shell->Start();
  driver.WithoutUia(notepad.window);
  driver.SetClipboardText(u"the user's");
  driver.HoldClipboardAfterCopies(7000);
  HoverOver(130, 110);
  const QString told = Text(u"menu.translateUnderCursor") + u": "_s + Text(u"hud.clipboardNotGivenBack");
  EXPECT_TRUE(EventsUntil([&] { return TrayBalloons().contains(told); })) << TrayBalloons().join(u'\n').toStdString();
  driver.HoldClipboardAfterCopies(0);
}

// Replace pressed while the text typed in the user's own language is still being translated is
// refused and said, and the window stays; once the translation has come, Replace puts it in place
// of the sentence, once however often it is asked in one go.
TEST_F(ProgramHoverRoadsTest, AReplaceWaitsForTheOwnLanguageTranslationAndPastesOnce) {
  InstallEnglishToUkrainian();
  HoverOver(130, 110);
  const QPointer<PinnedTranslationWindow> pinned = Pin();
  ASSERT_NE(pinned, nullptr);
  pinned->Element(u"OwnLanguage"_s)->setProperty("text", u"Good evening."_s);
  Q_EMIT pinned->ReplaceAsked();
  ASSERT_TRUE(EventsUntil([&] { return !pinned || !Pane(pinned, u"Status").isEmpty(); }));
  ASSERT_TRUE(pinned && features.Looks.Pinned() == pinned) << "nothing was replaced: the window stays";
  EXPECT_EQ(Pane(pinned, u"Status"), Text(u"hover.pinned.replaceAfterTranslation"));
  EXPECT_EQ(driver.FieldText(field), std::u16string(kSentence));

  const QString original = Translated(u"Good evening."_s, u"en"_s, u"uk"_s);
  ASSERT_TRUE(EventsUntil([&] { return pinned->OriginalText() == original; })) << pinned->OriginalText().toStdString();
  Q_EMIT pinned->ReplaceAsked();
  Q_EMIT pinned->ReplaceAsked();
  EXPECT_TRUE(EventsUntil([&] { return features.Looks.Pinned() == nullptr; })) << "a replacement closes the window";
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_EQ(QString::fromStdU16String(driver.FieldText(field)), original) << Log().toStdString();
}

// The pointer on a password field: its text is neither read nor shown nor translated nor logged;
// with nothing selected either, the panel shows the hint.
TEST_F(ProgramHoverRoadsTest, APasswordUnderThePointerIsNeverReadOrShown) {
  desk::FieldSpec spec;
  spec.text = std::u16string(kOther);
  spec.rect = {100, 200, 900, 220};
  spec.password = true;
  driver.AddField(notepad.window, spec);
  driver.Select(field, 0, 0);
  HoverOver(130, 210);
  EXPECT_EQ(Shown(), Text(u"hover.reader.selectTextHint"));
  const QString password = QString::fromStdU16String(std::u16string(kOther));
  EXPECT_FALSE(Log().contains(password) || Log().contains(Translated(password, u"uk"_s, u"en"_s))) << Log().toStdString();
}

}  // namespace hover_roads
