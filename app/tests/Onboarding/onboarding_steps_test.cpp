// The wizard's about, languages and tour pages, the tour's pager and practice field, and the
// usage consent's texts, each page drawn offscreen in each interface language. The wizard's own
// list of screens passes over the three steps, so their pages are asked for directly and put in
// the window's body, with the window on the permissions screen, from which Next goes on to the
// try-out.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <thread>

#include "Foundation/CoreBridge/Onboarding.h"
#include "Foundation/OnboardingPractice.h"
#include "Onboarding/ConsentText.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPracticeField.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/TourPager.h"
#include "Onboarding/UsageConsentStep.h"
#include "Shell/default_shortcuts.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "onboarding_test_window.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Drives the about, languages and tour pages inside a real wizard window and compares what they
// show, record and send with what is expected. Make ties the window's environment to the fixture's
// fields, so a test fills languages before calling it, because that pointer is copied, while
// smartKeyboard is read again whenever the window asks. Items are then found by name under the
// window's Surface element, clicked, and looked up again after the page changes. The pager and
// consent-text tests need no window and mostly run tables of cases. A test that leaves QML
// warnings fails in TearDown.
class OnboardingStepsTest : public InTemporaryFolder {
 protected:
  void TearDown() override {
    // The test body has ended and its windows are gone by now, so warnings from their destruction
    // count too, along with those from events still queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings.Text(), QString());
  }

  // The window with the step's page in its body.
  std::unique_ptr<OnboardingWindow> Make(const QString& step, const QString& language = u"en"_s) {
    // The window opens on the step saved in the store, so the save has to come before the
    // constructor; the check on Current below confirms it.
    store.Save(u"permissions"_s);
    OnboardingWindow::Environment environment = TestEnvironment();
    // Overrides the granted answer of TestEnvironment and agrees with the Denied state handed to
    // Blocks below.
    environment.Microphone = [] { return PermissionState::Denied; };
    environment.SmartKeyboardAvailable = [this] { return smartKeyboard; };
    // The coroutine never suspends, so the answers are in sent as soon as the page has called it.
    environment.SendAboutAnswers = [this](CoreBridge::Json answers) -> QCoro::Task<void> {
      sent.push_back(answers);
      co_return;
    };
    environment.Languages = languages;
    // The shell's combinations as a fresh install has them, which the tour's pages name.
    environment.Shell.emplace();
    // The table is moved into the lambda's own capture, so the lookup does not depend on a
    // temporary. A role without a combination gives an empty string.
    environment.Shell->ShortcutFor = [defaults = DefaultShortcuts(Strings::For(language))](const QString& role) { return defaults.value(role); };
    auto window = std::make_unique<OnboardingWindow>(Strings::For(language), store, environment);
    EXPECT_EQ(window->Current(), u"permissions"_s);
    QQuickItem* body = window->Element(u"Body"_s);
    // childItems returns its own list, so deleting a child, which takes it out of the body, does
    // not disturb the loop.
    for (QQuickItem* child : body->childItems()) delete child;
    for (QQuickItem* block : OnboardingPages::Blocks(*window, step, PermissionState::Denied)) {
      // The two parents do different work: the QObject parent owns the block and deletes it with
      // the body, and the item parent puts it in the scene, where it can be drawn and found by
      // name. The width is copied once and does not follow a later resize.
      block->setParent(body);
      block->setParentItem(body);
      block->setWidth(body->width());
    }
    return window;
  }

  QmlWarnings warnings;
  OnboardingStore store{Path("onboarding.txt")};
  // Read through the fixture on every call; a test that wants the automatic keyboard page sets it
  // before Make, since the pages are built there.
  bool smartKeyboard = false;
  std::vector<CoreBridge::Json> sent;
  // Null unless a test fills it, and then the window shares ownership with the fixture.
  std::shared_ptr<ChosenTranslationLanguages> languages;
};

// Gives null when no such item is drawn, which the tests also use to show that a page has gone.
QQuickItem* OnboardingDrawn(OnboardingWindow& window, const QString& name) { return DrawnNamed(window.Element(u"Surface"_s), name); }

// Options are named from the question and the answer, for example Option_occupation_student.
QQuickItem* Option(OnboardingWindow& window, const QString& key, const QString& option) {
  return OnboardingDrawn(window, u"Option_"_s + key + u"_"_s + option);
}

TEST(TourPagerTest, PagesComeFromTheCoreNamesThatThisSystemShows) {
  // The second case shows three ways to lose a page: "Secretary" with a capital does not match,
  // "prompt" gives no page, and "autoKeyboard" is dropped because the smart keyboard is absent, so
  // only PasteLast is left. "hover" gives no page even with the keyboard present.
  const struct {
    QStringList names;
    bool smartKeyboard;
    QList<TourPage> pages;
  } cases[] = {
      {{u"secretary"_s, u"hover"_s, u"meeting"_s}, true, {TourPage::Secretary, TourPage::Meeting}},
      {{u"Secretary"_s, u"prompt"_s, u"autoKeyboard"_s, u"pasteLast"_s}, false, {TourPage::PasteLast}},
      {{u"autoKeyboard"_s}, true, {TourPage::AutoKeyboard}},
      {{u"hover"_s}, true, {}},
  };
  for (const auto& c : cases) {
    // This pager is never started, so it gets neither a practice gate nor a finish callback; only
    // its page list is read.
    const TourPager pager(TourPageNames::ShownOnWindows(c.names), std::nullopt, {}, c.smartKeyboard);
    EXPECT_EQ(pager.Pages(), c.pages) << c.names.join(u',').toStdString();
  }
  // A value outside the enumerators gives an empty name.
  EXPECT_EQ(TourPageNames::RawName(static_cast<TourPage>(42)), QString());
  EXPECT_EQ(TourPageNames::Parse(u"pasteLast"_s), TourPage::PasteLast);
}

TEST(TourPagerTest, SkippingEverythingCountsAsSkippedAndTheGateFollowsThePages) {
  const QStringList names{u"secretary"_s, u"meeting"_s};
  QStringList marks;
  std::vector<bool> finishes;
  // Clears both records before building a pager, so each part of the test reads only its own
  // marks. The callbacks hold references to these locals, which outlive the pagers.
  const auto make = [&] {
    marks.clear();
    finishes.clear();
    // The gate hears the name of each page entered and then one end; its flag is ignored here.
    TourPracticeGate gate{[&](const QString& name) { marks << name; }, [&](bool) { marks << u"end"_s; }};
    return TourPager(names, gate, [&](bool skipped) { finishes.push_back(skipped); }, true);
  };

  TourPager skipped = make();
  skipped.Start();
  // Start enters secretary, the first Advance enters meeting and the second runs past the last
  // page. No page was completed on the way, so the finish callback gets true.
  skipped.Advance();
  skipped.Advance();
  EXPECT_EQ(finishes, std::vector<bool>{true});
  EXPECT_EQ(marks, (QStringList{u"secretary"_s, u"meeting"_s, u"end"_s}));

  TourPager practised = make();
  practised.Start();
  // Next completes the page it leaves, while Advance only skips it. One completed page out of two
  // is enough for the tour not to count as skipped.
  practised.Next();
  practised.Advance();
  EXPECT_EQ(finishes, std::vector<bool>{false}) << "one page done with Next";
  // Calls after the end change nothing: there is no second finish, and meeting does not join the
  // completed pages.
  practised.Next();
  practised.Start();
  EXPECT_EQ(finishes.size(), 1U) << "finished once";
  EXPECT_EQ(practised.Completed(), QList<TourPage>{TourPage::Secretary});

  // With no pages Start finishes at once and reports skipped. The callback assigns instead of
  // appending, so the result of the earlier pager cannot leak into the check.
  TourPager empty({}, TourPracticeGate{[](const QString&) {}, [](bool) {}}, [&](bool skipped) { finishes = {skipped}; }, true);
  empty.Start();
  EXPECT_TRUE(empty.Finished());
  EXPECT_EQ(finishes, std::vector<bool>{true});
}

TEST_F(OnboardingStepsTest, TheTourWalksTheCorePagesInPracticeAndMovesTheWizardOn) {
  const auto window = Make(u"tour"_s);
  const int pages = static_cast<int>(window->CurrentTourPager()->Pages().size());
  // Skip must have a second page to land on, so the test stops here if there is none. The total
  // comes from the pager, which keeps the counter checks right for a longer list.
  ASSERT_GE(pages, 2);
  EXPECT_EQ(OnboardingDrawn(*window, u"Counter"_s)->property("text").toString(), u"1 of "_s + QString::number(pages));
  EXPECT_EQ(OnboardingDrawn(*window, u"Headline"_s)->property("text").toString(),
            Strings::For(u"en"_s).get_Item(u"onboarding.tour.secretary.title"_s));
  EXPECT_NE(OnboardingDrawn(*window, u"PracticeField"_s), nullptr);
  // Building the tour page is enough to turn practice on; nothing has been clicked yet.
  EXPECT_TRUE(OnboardingPractice::IsActive());

  Click(OnboardingDrawn(*window, u"Skip"_s));
  EXPECT_EQ(OnboardingDrawn(*window, u"Counter"_s)->property("text").toString(), u"2 of "_s + QString::number(pages));
  Click(OnboardingDrawn(*window, u"SkipAll"_s));
  // Lets queued work run before the screen and the absence of the tour are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Current(), u"tryout"_s);
  EXPECT_EQ(OnboardingDrawn(*window, u"Tour"_s), nullptr);
  EXPECT_TRUE(OnboardingPractice::IsActive()) << "the try-out's practice";
  // A window that was never shown has no platform window for Qt to close, so it is shown first;
  // closing it is what ends the practice.
  window->Window().show();
  window->Window().close();
  EXPECT_FALSE(OnboardingPractice::IsActive());
}

TEST_F(OnboardingStepsTest, AboutAnswersAreChosenByTheRulesOfEachQuestionAndSentOnce) {
  const auto window = Make(u"about"_s);
  QQuickItem* done = OnboardingDrawn(*window, u"Done"_s);
  // Done stays disabled until at least one answer is chosen.
  EXPECT_FALSE(done->isEnabled());

  Click(Option(*window, u"occupation"_s, u"engineering"_s));
  Click(Option(*window, u"occupation"_s, u"student"_s));
  EXPECT_FALSE(Option(*window, u"occupation"_s, u"engineering"_s)->property("checked").toBool()) << "single choice";
  EXPECT_TRUE(Option(*window, u"occupation"_s, u"student"_s)->property("checked").toBool());
  EXPECT_TRUE(done->isEnabled());
  // A second click on the chosen option clears it, which leaves no answer at all and disables Done
  // again.
  Click(Option(*window, u"occupation"_s, u"student"_s));
  EXPECT_FALSE(done->isEnabled()) << "the last choice taken back";

  Click(Option(*window, u"purposes"_s, u"meetings"_s));
  Click(Option(*window, u"purposes"_s, u"messages"_s));
  EXPECT_TRUE(Option(*window, u"purposes"_s, u"meetings"_s)->property("checked").toBool()) << "several at once";
  Click(done);
  // The second click checks that a submitted page does not send again; sent must hold one entry.
  Click(done);
  QCoreApplication::processEvents();
  ASSERT_EQ(sent.size(), 1U);
  // The JSON arrays compare in order: meetings was clicked first but messages is sent first, so
  // the order does not follow the clicks. The occupation was taken back, and its key is absent
  // instead of being sent empty.
  EXPECT_EQ(sent[0], CoreBridge::Json::parse(R"({"purposes":["messages","meetings"]})")) << sent[0].dump();
  EXPECT_EQ(window->Current(), u"tryout"_s);
}

TEST_F(OnboardingStepsTest, SkippingTheQuestionsSendsNothing) {
  const auto window = Make(u"about"_s);
  // An answer is chosen first, so the test shows that Skip drops answers already given and not
  // merely that an empty page sends nothing.
  Click(Option(*window, u"source"_s, u"search"_s));
  Click(OnboardingDrawn(*window, u"Skip"_s));
  QCoreApplication::processEvents();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(window->Current(), u"tryout"_s);
}

TEST_F(OnboardingStepsTest, TheLanguagesPageShowsTheCardAndAddsNothingToLanguagesAlreadyChosen) {
  languages = std::make_shared<ChosenTranslationLanguages>(ChosenTranslationLanguages::Wiring{});
  // Taken before the window exists, to be compared after the page was built. An empty list would
  // make the comparison prove nothing about existing choices, hence the assertion.
  const QStringList chosen = languages->Snapshot().Languages;
  ASSERT_FALSE(chosen.isEmpty());
  const auto window = Make(u"languages"_s, u"ru"_s);
  EXPECT_NE(OnboardingDrawn(*window, u"SectionHolder"_s)->childItems().size(), 0);
  EXPECT_EQ(OnboardingDrawn(*window, u"Limit"_s)->property("text").toString(),
            Strings::For(u"ru"_s).get_Item(u"onboarding.languages.limit"_s));
  EXPECT_EQ(languages->Snapshot().Languages, chosen);
}

TEST_F(OnboardingStepsTest, ThePracticeFieldIsReadOnTheUiThreadOrGivesTheDefault) {
  // Clears the registered field, so the first read has none to ask and returns the empty default.
  OnboardingPracticeField::Register(nullptr);
  EXPECT_EQ(OnboardingPracticeField::TextLeftOfCaret(3), QString()) << "no field shown";
  smartKeyboard = true;
  const auto window = Make(u"tour"_s);
  const QList<TourPage> pages = window->CurrentTourPager()->Pages();
  ASSERT_TRUE(pages.contains(TourPage::AutoKeyboard));
  // One Skip for each page in front of the keyboard page, so an index of 2 means two clicks. The
  // button is looked up afresh each time because the page has changed.
  for (qsizetype i = 0; i < pages.indexOf(TourPage::AutoKeyboard); ++i) Click(OnboardingDrawn(*window, u"Skip"_s));
  QQuickItem* field = OnboardingDrawn(*window, u"SmartPracticeField"_s);
  ASSERT_NE(field, nullptr);
  // The page has registered its own field; the test does not call Register for it.
  ASSERT_EQ(OnboardingPracticeField::Current(), field);
  field->setProperty("text", u"привет мир"_s);
  // The caret stands after the sixth letter, at the end of the first word. Three characters to the
  // left are "вет", and three to the right are the space and "ми".
  field->setProperty("cursorPosition", 6);
  EXPECT_EQ(OnboardingPracticeField::TextLeftOfCaret(3), u"вет"_s) << "on the UI thread itself";
  using Around = OnboardingPracticeField::TextAround;
  using Selection = OnboardingPracticeField::Selection;
  namespace SelectedRange = OnboardingPracticeField::SelectedRange;
  EXPECT_EQ(OnboardingPracticeField::TextAroundCaret(3), (Around{u"вет"_s, u" ми"_s}));
  EXPECT_EQ(SelectedRange::Observe(), std::nullopt);
  // Selects from 3 to 6 and returns the selected text. Collapse then drops the selection and
  // leaves the caret at its end, 6, where it was before.
  EXPECT_EQ(OnboardingPracticeField::SelectBeforeCaret(3), u"вет"_s);
  EXPECT_EQ(SelectedRange::Observe(), (Selection{3, 6, u"вет"_s}));
  EXPECT_TRUE(SelectedRange::Collapse());
  EXPECT_EQ(SelectedRange::Observe(), std::nullopt);
  EXPECT_EQ(OnboardingPracticeField::CaretOffset(), 6);

  // The flag is atomic because two threads use it. The text itself is read only after join, so it
  // needs no lock.
  std::atomic<bool> finished = false;
  QString text;
  std::thread reader([&] {
    // More characters are asked for than there are, so the result is everything before the caret.
    // The loop below keeps the UI thread handling events, without which the read could not be
    // served.
    text = OnboardingPracticeField::TextLeftOfCaret(100);
    finished = true;
  });
  while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  reader.join();
  EXPECT_EQ(text, u"привет"_s);

  // Starts with a marker, so an empty result proves that the read returned its default and did not
  // just leave the string alone.
  QString busyText = u"unread"_s;
  std::thread busyReader([&] { busyText = OnboardingPracticeField::TextLeftOfCaret(100); });
  QThread::msleep(400);  // the UI thread busy for longer than the reader waits
  // No events are handled before this join, so it returns only because the reader gives up waiting
  // by itself.
  busyReader.join();
  EXPECT_EQ(busyText, QString());
  // Anything the late read left in the queue runs now, while the window still exists.
  QCoreApplication::processEvents();

  window->Window().close();
  QCoreApplication::processEvents();
}

TEST_F(OnboardingStepsTest, TheNewPagesDrawInEachLanguage) {
  languages = std::make_shared<ChosenTranslationLanguages>(ChosenTranslationLanguages::Wiring{});
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    for (const QString& step : {u"about"_s, u"languages"_s, u"tour"_s}) {
      const auto window = Make(step, language);
      // One purpose is ticked so that the picture shows a chosen option.
      if (step == u"about"_s) Click(Option(*window, u"purposes"_s, u"meetings"_s));
      OnboardingSnapshot(window->Window(), step + u"-"_s + language);
    }
    // The wizard shows this screen by itself, so no blocks are placed by hand. Make saves
    // permissions again in the next round, which undoes this save.
    store.Save(u"usage"_s);
    const auto usage = std::make_unique<OnboardingWindow>(Strings::For(language), store, TestEnvironment());
    ASSERT_EQ(usage->Current(), u"usage"_s);
    QQuickItem* details = OnboardingDrawn(*usage, u"Details"_s);
    ASSERT_NE(details, nullptr);
    details->setProperty("expanded", true);
    OnboardingSnapshot(usage->Window(), u"usage-details-"_s + language);
  }
}

TEST_F(OnboardingStepsTest, TheLoginFormDescribesTheCountersAndOffersAcceptBeforeDecline) {
  // The same checks serve both forms: the flag is itself the expected value, so what holds for the
  // login form must be reversed for the wizard's step.
  for (const bool login : {true, false}) {
    QQuickWindow window;
    window.resize(540, 900);
    QQuickItem* content = nullptr;
    // Declared outside the branch because the step must live on while its page is checked below.
    std::unique_ptr<UsageConsentStep> wizard;
    if (login) {
      content = UsageConsentStep::LoginForm(Strings::For(u"en"_s), [] {});
    } else {
      wizard = std::make_unique<UsageConsentStep>(Strings::For(u"en"_s), false, true);
      content = wizard->Page();
      // The step keeps its buttons apart from its page; putting them under the page lets one
      // search from the window's content find both.
      wizard->Buttons()->setParent(content);
      wizard->Buttons()->setParentItem(content);
    }
    content->setParent(&window);
    content->setParentItem(window.contentItem());
    content->setWidth(540);
    window.show();
    QCoreApplication::processEvents();
    QQuickItem* accept = DrawnNamed(window.contentItem(), u"Accept"_s);
    QQuickItem* decline = DrawnNamed(window.contentItem(), u"Decline"_s);
    ASSERT_TRUE(accept != nullptr && decline != nullptr);
    // Both origins are mapped to the scene, since the buttons may have different parents. Accept
    // stands left of Decline in the login form only.
    EXPECT_EQ(accept->mapToScene({}).x() < decline->mapToScene({}).x(), login);
    // A missing item and a hidden one count the same, so a form may either leave a part out or
    // hide it.
    const auto shown = [&window](const char16_t* name) {
      QQuickItem* item = DrawnNamed(window.contentItem(), QString::fromUtf16(name));
      return item != nullptr && item->isVisible();
    };
    EXPECT_EQ(shown(u"Counters"), login);
    EXPECT_EQ(shown(u"LinksThisRun"), login);
    EXPECT_EQ(shown(u"Details"), !login);
    EXPECT_EQ(shown(u"ReportsCaption"), !login);
    if (!login) {
      QQuickItem* details = DrawnNamed(window.contentItem(), u"Details"_s);
      EXPECT_EQ(PlateKeys(*details), QStringList()) << "collapsed";
      details->setProperty("expanded", true);
      QCoreApplication::processEvents();
      // Two combinations of four keys come back as eight plates, in the order they are drawn.
      EXPECT_EQ(PlateKeys(*details), (QStringList{u"Ctrl"_s, u"Alt"_s, u"Shift"_s, u"B"_s, u"Ctrl"_s, u"Alt"_s,
                                                  u"Shift"_s, u"K"_s}));
    }
    window.close();
  }
}

TEST(ConsentTextTest, SentencesEndAtAMarkFollowedByAPlainSpace) {
  // The point in "2.0" does not end a sentence because a digit follows it. "E.g." does end one, as
  // abbreviations get no special treatment. An ellipsis, a newline and a no-break space do not
  // split, so the third text stays whole. Surrounding and doubled spaces are dropped, and blank
  // text gives no sentences.
  const struct {
    QString text;
    QStringList sentences;
  } cases[] = {
      {u"Version 2.0 is here. It works!  Really? Yes"_s, {u"Version 2.0 is here."_s, u"It works!"_s, u"Really?"_s, u"Yes"_s}},
      {u"E.g. this. Done"_s, {u"E.g."_s, u"this."_s, u"Done"_s}},
      {u"Wait… then.\nNext.\u00A0Last"_s, {u"Wait… then.\nNext.\u00A0Last"_s}},
      {u"   "_s, {}},
      {u"  no mark  "_s, {u"no mark"_s}},
  };
  for (const auto& c : cases) EXPECT_EQ(ConsentText::Sentences(c.text), c.sentences) << c.text.toStdString();
}

TEST(ConsentTextTest, OnlyAShortLeadBeforeTheFirstColonIsBold) {
  using Pieces = QList<TextPiece>;
  // A lead of 61 characters is too long to be bold, and the text stays in one plain piece. The
  // seven letters of "Counted" are short enough; its colon goes with the plain text.
  const QString longLead = QString(61, u'a') + u": rest"_s;
  const struct {
    QString text;
    Pieces pieces;
  } cases[] = {
      {u"Counted: what you do"_s, {{PieceKind::Bold, u"Counted"_s}, {PieceKind::Text, u": what you do"_s}}},
      {u":starts with a colon"_s, {{PieceKind::Text, u":starts with a colon"_s}}},
      {longLead, {{PieceKind::Text, longLead}}},
      {u"no colon"_s, {{PieceKind::Text, u"no colon"_s}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ConsentText::LeadBold(c.text), c.pieces) << c.text.toStdString();
  // Every {0} becomes its own key piece, so a placeholder used twice gives two.
  const Pieces twice = ConsentText::LeadBold(u"Report: {0} or {0}"_s, u"Ctrl+B"_s);
  EXPECT_EQ(std::count(twice.begin(), twice.end(), TextPiece{PieceKind::Key, u"Ctrl+B"_s}), 2);
}

TEST(ConsentTextTest, TheReportBulletsShowTheirFixedCombinations) {
  const QList<QList<TextPiece>> bullets = ConsentText::ReportBullets(Strings::For(u"en"_s));
  // The bullets are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(bullets.size(), 5);
  EXPECT_TRUE(bullets[0].contains(TextPiece{PieceKind::Key, u"Ctrl+Alt+Shift+B"_s}));
  EXPECT_TRUE(bullets[1].contains(TextPiece{PieceKind::Key, u"Ctrl+Alt+Shift+K"_s}));
  // The remaining three bullets name no keys.
  for (int i = 2; i < 5; ++i) {
    EXPECT_FALSE(std::any_of(bullets[i].begin(), bullets[i].end(), [](const TextPiece& p) { return p.Kind == PieceKind::Key; }));
  }
}

}  // namespace
