// A first start on the desk, as the shell opens its wizard: with nothing saved it opens on the
// account; an entry moves it on to the try-out, which prepares the toy recogniser through the
// program's own dictation; a held dictation is pasted into the wizard's window, whose practice
// field has the focus and takes the text; the consent answer is stored; the final page finishes the wizard, and the
// next start opens nothing. In the wizard's smallest window the usage page's details open into
// view, and two quick answers on that page move the wizard on once.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Strings.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/onboarding_test_window.h"
#include "Shell/FirstRun/FirstRun.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Dictation/WindowRecognitionPreparation.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class FirstRunDeskTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    model.Install();
    OnboardingStore().Reset();
    UsageConsentStore().Save(std::nullopt);
  }
  void TearDown() override {
    dictation->Dispose();
    QThreadPool::globalInstance()->waitForDone();
    AccountStore().Forget();
    OnboardingStore().Reset();
    UsageConsentStore().Save(std::nullopt);
    EXPECT_EQ(warnings.Text(), QString());
    DeskTest::TearDown();
  }

  // The wizard as the program wires it, over the program's dictation.
  FirstRun::Hooks Hooks() {
    FirstRun::Hooks hooks;
    hooks.RelanguageEverything = [] {};
    hooks.Restart = [] {};
    hooks.Wizard = FirstRun::WizardHooks(
        dictation, [](const QString& role) { return role == u"pushToTalk"_s ? u"Ctrl+Space"_s : QString(); });
    return hooks;
  }

  // Holds the dictation over the first three seconds of the speech.
  void HoldDictation() {
    DictationSession& session = dictation->Session();
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(3 * 16000)));
    driver.Speak(microphone, speech);
    constexpr std::int64_t kPress = 1'000'000;
    session.Press(false, u"hotkey"_s, kPress);
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Recording; }));
    QElapsedTimer heard;
    heard.start();
    EventsUntil([&] { return heard.elapsed() >= 3000; });
    session.Release(kPress + 3000);
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == 1; }));
  }

  QmlWarnings warnings;
  ToyModelFolder model;
  std::u16string microphone;
  std::shared_ptr<ProgramDictation> dictation = std::make_shared<ProgramDictation>(WindowRecognitionPreparation::Factory());
};

TEST_F(FirstRunDeskTest, AFirstStartLeadsThroughEveryScreenAndTheTryoutDictatesIntoTheWizard) {
  FirstRun firstRun(Hooks());
  firstRun.ShowIfNeeded();
  OnboardingWindow* wizard = firstRun.Open();
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->Current(), u"account"_s);
  EXPECT_TRUE(wizard->Window().isVisible());

  // The shell tells the entry's outcome; Next moves on past the hidden languages step.
  wizard->TellAboutEntry(u"success"_s, {}, {});
  Click(wizard->Element(u"NextButton"_s));
  ASSERT_EQ(wizard->Current(), u"tryout"_s) << "the microphone is allowed: no permissions screen";
  QQuickItem* field = wizard->Element(u"PracticeField"_s);
  ASSERT_TRUE(EventsUntil([&] { return field->isEnabled() && field->hasActiveFocus(); }))
      << "the toy model prepared through the dictation's own preparation";
  EXPECT_TRUE(wizard->Element(u"NextButton"_s)->isEnabled());
  // The session lets its model go (the recognition settings changed): the try-out prepares it again.
  ASSERT_TRUE(dictation->ForgetRecognizer());
  ASSERT_TRUE(EventsUntil([&] { return dictation->Session().Recognizer() != nullptr; }));
  ASSERT_TRUE(EventsUntil([&] { return field->isEnabled() && field->hasActiveFocus(); }));

  // The user clicks into the wizard: its window comes to the front of the desk.
  ASSERT_TRUE(NativeMethods::SetForegroundWindow(NativeMethods::WindowHandleOf(wizard->Window())));
  HoldDictation();
  const QString inserted = dictation->Session().LastInserted().trimmed();
  ASSERT_FALSE(inserted.isEmpty());
  // The practice field counts as another program's field while the try-out is shown, so the text
  // is pasted into the wizard's window: its paste waits for the text the inserter only promised.
  ASSERT_TRUE(EventsUntil([&] { return field->property("text").toString().contains(inserted); }))
      << field->property("text").toString().toStdString();
  EXPECT_TRUE(field->hasActiveFocus());

  Click(wizard->Element(u"NextButton"_s));
  ASSERT_EQ(wizard->Current(), u"usage"_s);
  Click(DrawnNamed(wizard->Element(u"ConsentActions"_s), u"Accept"_s));
  ASSERT_TRUE(EventsUntil([&] { return wizard->Current() == u"done"_s; }));
  EXPECT_EQ(UsageConsentStore().Load(), true);

  Click(wizard->Element(u"NextButton"_s));
  ASSERT_TRUE(EventsUntil([&] { return firstRun.Open() == nullptr; }));
  EXPECT_EQ(OnboardingStore().Load(), OnboardingStore::kFinished);

  // A second start.
  FirstRun again(Hooks());
  again.ShowIfNeeded();
  EXPECT_EQ(again.Open(), nullptr);
}

// Next pressed, or the wizard closed, while the try-out's dictation records: the run ends with its
// page, and nothing is pasted into the page after it.
TEST_F(FirstRunDeskTest, TheTryoutsDictationEndsWithItsPage) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "next");
    OnboardingStore().Reset();
    FirstRun firstRun(Hooks());
    firstRun.ShowIfNeeded();
    OnboardingWindow* wizard = firstRun.Open();
    ASSERT_NE(wizard, nullptr);
    wizard->TellAboutEntry(u"success"_s, {}, {});
    Click(wizard->Element(u"NextButton"_s));
    ASSERT_EQ(wizard->Current(), u"tryout"_s);
    QQuickItem* field = wizard->Element(u"PracticeField"_s);
    ASSERT_TRUE(EventsUntil([&] { return field->isEnabled() && field->hasActiveFocus(); }));
    ASSERT_TRUE(NativeMethods::SetForegroundWindow(NativeMethods::WindowHandleOf(wizard->Window())));

    DictationSession& session = dictation->Session();
    const std::int32_t inserted = session.InsertedCount();
    driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
    session.Press(false, u"hotkey"_s, 1'000'000);
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Recording && !session.Confirmed().isEmpty(); }));
    if (closed) {
      wizard->Window().close();
    } else {
      Click(wizard->Element(u"NextButton"_s));
      EXPECT_EQ(wizard->Current(), u"usage"_s);
    }
    session.Release(1'003'000);
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle; }));
    QElapsedTimer waited;
    waited.start();
    EventsUntil([&] { return waited.elapsed() >= 1000; });
    EXPECT_EQ(session.InsertedCount(), inserted) << "nothing pasted after the try-out";
    if (!closed) wizard->Window().close();
    QCoreApplication::processEvents();
  }
}

// An account signed in outside the wizard's form counts: from the tray's sign-in window while the
// account step shows, and when the setup runs again for a user already signed in.
TEST_F(FirstRunDeskTest, AnAccountSignedInOutsideTheFormLetsTheWizardOn) {
  FirstRun firstRun(Hooks());
  firstRun.ShowIfNeeded();
  OnboardingWindow* wizard = firstRun.Open();
  ASSERT_NE(wizard, nullptr);
  ASSERT_EQ(wizard->Current(), u"account"_s);
  AccountStore().Remember(u"ann@example.com"_s, {});  // the tray's sign-in window
  Click(wizard->Element(u"NextButton"_s));
  EXPECT_EQ(wizard->Current(), u"tryout"_s);
  wizard->Window().close();
  QCoreApplication::processEvents();

  OnboardingStore().Reset();
  FirstRun again(Hooks());
  again.ShowIfNeeded();
  OnboardingWindow* setup = again.Open();
  ASSERT_NE(setup, nullptr);
  ASSERT_EQ(setup->Current(), u"account"_s);
  EXPECT_EQ(setup->Element(u"EntryResult"_s)->property("text").toString(),
            Strings::For(u"en"_s).get_Item(u"onboarding.account.signedInPlain"_s));
  EXPECT_TRUE(setup->Element(u"EntryResult"_s)->isVisible());
  Click(setup->Element(u"NextButton"_s));
  EXPECT_EQ(setup->Current(), u"tryout"_s);
  EXPECT_EQ(OnboardingStore().Load(), u"tryout"_s) << "the next start resumes past the account";
  setup->Window().close();
  QCoreApplication::processEvents();
}

// On a system whose language has no texts the pages are in English: the language button names
// English and its menu checks it.
TEST_F(FirstRunDeskTest, TheLanguageButtonNamesTheLanguageOfThePages) {
  for (const std::u16string system : {u"de-DE", u"fr-FR", u"es-ES", u"it-IT"}) {
    SCOPED_TRACE(QString::fromStdU16String(system).toStdString());
    driver.SetUiLanguages(std::vector<std::u16string>{system});
    OnboardingStore().Reset();
    FirstRun firstRun(Hooks());
    firstRun.ShowIfNeeded();
    OnboardingWindow* wizard = firstRun.Open();
    ASSERT_NE(wizard, nullptr);
    QQuickItem* button = wizard->Element(u"LanguageSlot"_s);
    EXPECT_EQ(button->property("text").toString(), u"English"_s);
    QStringList checked;
    for (const QVariant& choice : button->property("choices").toList()) {
      if (choice.toMap().value(u"current"_s).toBool()) checked.append(choice.toMap().value(u"code"_s).toString());
    }
    EXPECT_EQ(checked, QStringList{u"en"_s});
    wizard->Window().close();
    QCoreApplication::processEvents();
  }
}

// The wizard as the shell opens it on the usage step for a user signed in before, in Russian and
// in a window of its smallest size: the page with the newsletter's card fills the view that
// scrolls it.
class FirstRunSmallWindowTest : public FirstRunDeskTest {
 protected:
  void SetUp() override {
    FirstRunDeskTest::SetUp();
    InterfaceLanguageStore().Save(u"ru"_s);
    AccountStore().Remember(u"ann@example.com"_s, {});
    OnboardingStore().Save(u"usage"_s);
    firstRun = std::make_unique<FirstRun>(Hooks());
    firstRun->ShowIfNeeded();
    wizard = firstRun->Open();
    ASSERT_NE(wizard, nullptr);
    ASSERT_EQ(wizard->Current(), u"usage"_s);
    wizard->Window().resize(wizard->Window().minimumSize());
    view = wizard->Element(u"StepScroll"_s)->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(EventsUntil([this] { return view->height() < 400 && view->property("contentHeight").toDouble() > 0; }))
        << "the smaller window is laid out";
  }
  void TearDown() override {
    if (firstRun->Open() != nullptr) firstRun->Open()->Window().close();
    QCoreApplication::processEvents();
    firstRun.reset();
    AccountStore().Forget();
    InterfaceLanguageStore().Save({});
    FirstRunDeskTest::TearDown();
  }

  QQuickItem* Drawn(const QString& name) const { return DrawnNamed(wizard->Element(u"Surface"_s), name); }

  std::unique_ptr<FirstRun> firstRun;
  OnboardingWindow* wizard = nullptr;
  QQuickItem* view = nullptr;
};

TEST_F(FirstRunSmallWindowTest, OpenedDetailsScrollTheirFirstFootnoteIntoView) {
  // The user clicks the details' header at the foot of the view.
  QQuickItem* header = Drawn(u"DetailsHeader"_s);
  ASSERT_NE(header, nullptr);
  QQuickWindow& window = wizard->Window();
  const QPointF centre = header->mapToScene(QPointF(header->width() / 2, header->height() / 2));
  ASSERT_LT(centre.y(), view->mapToScene(QPointF(0, view->height())).y()) << "the header is in view";
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, centre, window.mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
  }
  QQuickItem* links = Drawn(u"DetailsLinks"_s);
  ASSERT_NE(links, nullptr);
  ASSERT_TRUE(EventsUntil([links] { return links->isVisible(); })) << "the header's click opens the details";
  QCoreApplication::processEvents();
  const QRectF shown = links->mapRectToItem(view, QRectF(0, 0, links->width(), links->height()));
  EXPECT_GT(view->property("contentY").toDouble(), 0.0) << "the footnote opened below the visible area";
  EXPECT_GE(shown.top(), 0.0);
  EXPECT_LE(shown.bottom(), view->height());
  OnboardingSnapshot(window, u"usage-details-small-ru"_s);
}

// Two answers given before the first has moved the wizard on move it on once: the final page is
// shown, not skipped with the wizard closed.
TEST_F(FirstRunSmallWindowTest, TwoAnswersOnTheUsagePageMoveTheWizardOnOnce) {
  QQuickItem* actions = wizard->Element(u"ConsentActions"_s);
  Click(DrawnNamed(actions, u"Accept"_s));
  Click(DrawnNamed(actions, u"Decline"_s));
  ASSERT_TRUE(EventsUntil([&] { return wizard->Current() != u"usage"_s; }));
  QCoreApplication::processEvents();
  ASSERT_EQ(firstRun->Open(), wizard) << "the wizard stays open";
  EXPECT_EQ(wizard->Current(), u"done"_s);
}

}  // namespace
