// Start-up problems: what is collected, when the window shows, silencing, the window and its cards.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StartupProblemsStore.h"
#include "Shell/StartupProblems/StartupProblemsFeature.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using Refusal = std::pair<QString, SystemFailureException>;

// The error code alone decides the reason key a card shows: 1409 becomes
// startupProblems.hotkey.occupied, while 5 becomes startupProblems.hotkey.failed.
SystemFailureException Occupied() { return SystemFailureException::RefusedByWindows(u"hotkey"_s, 1409); }
SystemFailureException Failed() { return SystemFailureException::RefusedByWindows(u"hotkey"_s, 5); }

// The program's reading over a settable microphone state and refusal table.
struct Machine {
  // Tests fill this aggregate by position, so the order of the fields matters. A field left out of
  // the braces, such as pressActionsReset, keeps its default.
  bool microphoneDenied = false;
  std::vector<Refusal> refused;
  QHash<QString, QString> labels;
  bool pressActionsReset = false;

  StartupProblemsSnapshot Read() const {
    // The lambdas look at the fields when they are called, so a test can change the machine and
    // the next reading sees the change.
    return ReadStartupProblems({[this] { return microphoneDenied; }, [this] { return refused; },
                                [](const QString& role) { return u"title."_s + role; },
                                [this](const QString& role) { return labels.value(role); },
                                [this] { return pressActionsReset; }});
  }
  // The returned function holds this pointer, so the machine must stay in place for as long as a
  // session may ask it.
  StartupProblemsSession::Provider Provider() const {
    return [this] { return Read(); };
  }
};

// The permission card comes first. All refused combinations share the second card, in the order of
// the refusal table.
TEST(StartupProblemsTest, ADeniedMicrophoneAndRefusedCombinationsBecomeTwoCardsInOrder) {
  Machine machine{true, {{u"startStop"_s, Occupied()}, {u"reportKeyboard"_s, Failed()}}, {{u"startStop"_s, u"Ctrl + Space"_s}}};
  const StartupProblemsSnapshot snapshot = machine.Read();
  ASSERT_EQ(snapshot.Problems.size(), 2u);
  const StartupProblem& microphone = snapshot.Problems[0];
  EXPECT_EQ(microphone.Ids, QStringList{u"microphone"_s});
  EXPECT_EQ(microphone.Permission, SystemPermission::Microphone);
  EXPECT_EQ(microphone.ActionKey, u"startupProblems.microphone.settings"_s);
  const StartupProblem& hotkeys = snapshot.Problems[1];
  EXPECT_EQ(hotkeys.TitleKey, u"startupProblems.hotkeys.title"_s);
  // An id joins the role to the reason key and leaves the combination out. Silencing remembers
  // these ids, so changing their form would make silenced problems look new.
  EXPECT_EQ(hotkeys.Ids, (QStringList{u"startStop:startupProblems.hotkey.occupied"_s,
                                      u"reportKeyboard:startupProblems.hotkey.failed"_s}));
  EXPECT_EQ(hotkeys.Hotkeys[0], (StartupHotkeyIssue{u"startStop"_s, u"title.startStop"_s, u"Ctrl + Space"_s,
                                                    u"startupProblems.hotkey.occupied"_s}));
  // The title is asked for as "keyboardReport" although the role is "reportKeyboard"; the id above
  // keeps the role's own spelling.
  EXPECT_EQ(hotkeys.Hotkeys[1].TitleKey, u"title.keyboardReport"_s) << "the report's title has the settings' name";
  EXPECT_FALSE(hotkeys.Permission);
  EXPECT_TRUE(snapshot.HasPermissionsWarning());
  EXPECT_TRUE(snapshot.HasHotkeyWarning());

  // The reset adds a third card after the other two. It carries no roles, yet it still leads to a
  // settings place of its own.
  machine.pressActionsReset = true;
  const StartupProblemsSnapshot reset = machine.Read();
  ASSERT_EQ(reset.Problems.size(), 3u);
  EXPECT_EQ(reset.Problems[2].TitleKey, u"startupProblems.pressActions.title"_s);
  EXPECT_EQ(reset.Problems[2].ActionKey, u"startupProblems.pressActions.settings"_s);
  EXPECT_EQ(SettingsPlaceFor(reset.Problems[2]), (StartupSettingsPlace{u"dictation"_s, u"plain"_s}));

  const StartupProblemsSnapshot none = StartupProblemsSession::Collect(false, {});
  EXPECT_TRUE(none.Problems.empty());
  EXPECT_FALSE(none.HasPermissionsWarning() || none.HasHotkeyWarning());
}

class StartupProblemsSessionTest : public InTemporaryFolder {
 protected:
  // Each call makes a new store over the same file, so two sessions share only what was really
  // written to disk, as two runs of the program would.
  std::shared_ptr<const StartupProblemsStore> Store() const {
    return std::make_shared<StartupProblemsStore>(Path("startup-problems.json"));
  }
};

TEST_F(StartupProblemsSessionTest, SilencingLastsAcrossStartsUntilANewProblemArises) {
  Machine machine{false, {{u"startStop"_s, Occupied()}}, {{u"startStop"_s, u"Ctrl + Space"_s}}};
  {
    StartupProblemsSession first(machine.Provider(), Store());
    EXPECT_TRUE(first.TryOpenAtStartup(false, false, false));
    EXPECT_FALSE(first.IsSuppressed());
    first.SetSuppressed(true);
    EXPECT_TRUE(first.IsSuppressed());
    EXPECT_FALSE(first.TryOpenAtStartup(false, false, false)) << "one automatic chance per run";
  }
  // Another combination refused for the same reason is the same problem.
  machine.labels[u"startStop"_s] = u"Alt + Q"_s;
  {
    // The saved id is "startStop:startupProblems.hotkey.occupied". The new label is not part of
    // it, so nothing counts as new and the automatic opening stays silent.
    StartupProblemsSession second(machine.Provider(), Store());
    EXPECT_FALSE(second.TryOpenAtStartup(false, false, false));
    EXPECT_TRUE(second.OpenFromMenu()) << "the menu still opens it";
    EXPECT_TRUE(second.IsSuppressed());
  }
  // The id "meeting:startupProblems.hotkey.failed" is not in the saved set. One unsaved id is
  // enough to open the window and to make the whole set count as not suppressed.
  machine.refused.push_back({u"meeting"_s, Failed()});
  StartupProblemsSession third(machine.Provider(), Store());
  EXPECT_TRUE(third.TryOpenAtStartup(false, false, false));
  EXPECT_FALSE(third.IsSuppressed());
  // Turning it on again forgets problems gone since; turning it off silences nothing.
  third.SetSuppressed(true);
  // A fresh store reads the file back, which proves that silencing saved both current ids and not
  // just the added one.
  EXPECT_EQ(StartupProblemsStore(Path("startup-problems.json")).Load(),
            (QSet<QString>{u"startStop:startupProblems.hotkey.occupied"_s, u"meeting:startupProblems.hotkey.failed"_s}));
  third.SetSuppressed(false);
  EXPECT_TRUE(StartupProblemsStore(Path("startup-problems.json")).Load().isEmpty());
}

TEST_F(StartupProblemsSessionTest, TheAutomaticChanceIsSpentWithoutACheckWhenTheStartIsNotPlain) {
  Machine machine{true, {}, {}};
  int reads = 0;
  // Counts the readings, so the test can tell "looked and found nothing" from "never looked". The
  // denied microphone would give a problem if a reading took place.
  const auto counted = [&] {
    ++reads;
    return machine.Read();
  };
  // Either the first or the third condition alone spends the chance. The second one, the wizard,
  // is left out because it has its own rule, tested below.
  const bool conditions[][3] = {{true, false, false}, {false, false, true}};
  for (const auto& c : conditions) {
    StartupProblemsSession session(counted, Store());
    EXPECT_FALSE(session.TryOpenAtStartup(c[0], c[1], c[2]));
    // This call has plain conditions and a problem to show, yet it still fails: the refused call
    // before it used up the session's only chance.
    EXPECT_FALSE(session.TryOpenAtStartup(false, false, false));
  }
  // Checked before the wizard sessions below, which are not held to zero readings.
  EXPECT_EQ(reads, 0);
  // Over the first-run wizard only a data folder that takes no file is told.
  StartupProblemsSession overTheWizard(counted, Store());
  EXPECT_FALSE(overTheWizard.TryOpenAtStartup(false, true, false));
  EXPECT_FALSE(overTheWizard.TryOpenAtStartup(false, false, false));
  StartupProblemsSession keepingNothing([] { return StartupProblemsSession::Collect(false, {}, false, true); }, Store());
  EXPECT_TRUE(keepingNothing.TryOpenAtStartup(false, true, false));

  StartupProblemsSession withoutStore(machine.Provider(), nullptr);
  // True means that problems remain, here the denied microphone. A null store is allowed and does
  // not prevent checking.
  EXPECT_TRUE(withoutStore.CheckAgain());
  withoutStore.SetSuppressed(true);
  EXPECT_FALSE(withoutStore.IsSuppressed()) << "nothing is silenced without a store";
}

TEST(StartupProblemsTest, TheLabelOfARefusedRoleComesFromItsOwnSettings) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  QString hover = uR"({"comboForToggle": {"keyCode": 72, "modifiers": 4}})"_s;
  QString keyboard = uR"({"convertSelectionCombo": {"modifiers": 4}})"_s;
  // The first source tells "no answer" from "an empty label": nullopt passes the role on, while an
  // empty string is final. The two JSON sources capture their texts by reference, so a later
  // change to hover is seen. The formatter dereferences KeyCode, so it may only be called for a
  // combination that has one; autoKeyboardConvert has none and must end as an empty label before
  // reaching it.
  const RefusedLabelSources sources{
      [](const QString& role) { return role == u"plainDictation"_s ? std::optional<QString>(QString()) : std::nullopt; },
      [&] { return hover; },
      [&] { return keyboard; },
      [](const QString& role) { return u"configured "_s + role; },
      [](const KeyCombo& combo) { return u"%1/%2"_s.arg(*combo.KeyCode).arg(combo.Modifiers); },
  };
  // The pair 75/14 stands in neither JSON text: the report's combination is found even though the
  // keyboard settings say nothing about it. 72/4 is read directly from comboForToggle.
  const std::pair<const char*, QString> cases[] = {
      {"plainDictation", u""_s},  // a press action's own label, even when empty
      {"reportKeyboard", u"75/14"_s},
      {"hoverToggle", u"72/4"_s},
      {"autoKeyboardConvert", u""_s},  // no "keyCode", no combination
      {"meeting", u"configured meeting"_s},
  };
  for (const auto& [role, label] : cases) EXPECT_EQ(RefusedShortcutLabel(sources, QString::fromLatin1(role)), label) << role;

  // Unreadable settings cost only the label: the caller gets an empty string instead of an
  // exception, and the log names the role.
  hover = u"{not json"_s;
  EXPECT_EQ(RefusedShortcutLabel(sources, u"hoverToggle"_s), u""_s);
  EXPECT_TRUE(AppLog::Snapshot().join(u'\n').contains(u"клавиша «hoverToggle»: подпись не прочиталась — "_s));
}

TEST(StartupProblemsTest, ACardsButtonOpensTheSettingsOfItsFirstRole) {
  const auto place = [](std::initializer_list<const char*> roles) {
    StartupProblem problem;
    // Only the role is filled in, because the settings place depends on nothing else in the issue.
    for (const char* role : roles) problem.Hotkeys.push_back({QString::fromLatin1(role), {}, {}, {}});
    return SettingsPlaceFor(problem);
  };
  // reportKeyboard stands first, but meeting decides the place. On its own, as in the last case,
  // reportKeyboard leads to the general settings with no page.
  EXPECT_EQ(place({"reportKeyboard", "meeting"}), (StartupSettingsPlace{u"recording"_s, u"general"_s}));
  EXPECT_EQ(place({"hoverToggle"}), (StartupSettingsPlace{u"translation"_s, std::nullopt}));
  EXPECT_EQ(place({"autoKeyboardConvert"}), (StartupSettingsPlace{u"autoKeyboard"_s, u"layout"_s}));
  EXPECT_EQ(place({"translatedDictation"}), (StartupSettingsPlace{u"dictation"_s, u"plain"_s}));
  EXPECT_EQ(place({"reportKeyboard"}), (StartupSettingsPlace{u"general"_s, std::nullopt}));
}

// QML warnings of the window, collected while a test runs.
class StartupQmlWarnings {
 public:
  // The handler is process-wide and replaces the earlier one, so messages are not passed on while
  // this object lives. The destructor must put the earlier one back.
  StartupQmlWarnings() { previous_ = qInstallMessageHandler(&Collect); }
  ~StartupQmlWarnings() { qInstallMessageHandler(previous_); }
  // Static because Qt takes a plain function pointer, which cannot carry an object. The list
  // therefore outlives each test and has to be cleared by the next.
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }

 private:
  // Only what names a QML file: the offscreen platform has warnings of its own.
  static void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(u".qml"_s)) Lines().append(message);
  }
  QtMessageHandler previous_;
};

class StartupProblemsFeatureTest : public StartupProblemsSessionTest {
 protected:
  StartupProblemsFeatureTest() {
    StartupQmlWarnings::Lines().clear();
    // The hooks are filled by position and read the fixture's fields at call time, so tests steer
    // the feature by changing those fields after it is built.
    StartupProblemsFeature::Hooks hooks{
        machine.Provider(),
        [this] { return wizardOpen; },
        [this] { return dictationBusy; },
        [this](SystemPermission permission) -> QCoro::Task<void> {
          // Recorded before the possible throw, so a failing request is counted too.
          requested.push_back(permission);
          if (permissionFails) throw SystemFailureException::Refused(u"privacy page"_s);
          co_return;
        },
        [this](const StartupSettingsPlace& place) { opened.push_back(place); },
        [] { return Strings::For(u"en"_s); },
        {},
    };
    feature = std::make_unique<StartupProblemsFeature>(std::move(hooks), Store(), false);
  }
  // The feature goes first, while the fields its hooks read still exist. Deferred deletions are
  // then delivered by hand, because no event loop runs between tests to do it.
  ~StartupProblemsFeatureTest() override { feature.reset(); QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Through the visual tree: the cards are made by a repeater.
  static QQuickItem* Find(QQuickItem* item, const QString& name) {
    // Depth first, with the item itself before its children; the first match wins and nullptr
    // means there is none.
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = Find(child, name)) return found;
    }
    return nullptr;
  }
  QQuickItem* Find(const QString& name) const { return Find(feature->Window()->Root(), name); }
  // Emits the button's signal directly, without mouse events. The assertions return only from this
  // helper, so the calling test goes on after a failure. The window must be open.
  void Click(const QString& name) const {
    QQuickItem* button = Find(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
  }

  // Declared first and so destroyed last: the handler is still installed while the other members
  // go away.
  StartupQmlWarnings warnings;
  // Gives two cards by default: index 0 is the microphone, index 1 the refused hoverToggle.
  Machine machine{true, {{u"hoverToggle"_s, Occupied()}}, {{u"hoverToggle"_s, u"Ctrl + H"_s}}};
  bool wizardOpen = false;
  bool dictationBusy = false;
  bool permissionFails = false;
  std::vector<SystemPermission> requested;
  std::vector<StartupSettingsPlace> opened;
  std::unique_ptr<StartupProblemsFeature> feature;
};

TEST_F(StartupProblemsFeatureTest, TheWindowShowsACardPerProblemAndItsButtonsAct) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  feature->CheckAtStartup();
  ASSERT_NE(feature->Window(), nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(feature->Window()->Window().isVisible());
  EXPECT_EQ(feature->Window()->Window().width(), 680);
  EXPECT_EQ(feature->Window()->Root()->property("cards").toList().size(), 2);
  EXPECT_TRUE(StartupQmlWarnings::Lines().isEmpty()) << StartupQmlWarnings::Lines().join(u'\n').toStdString();

  // The number in the object name is the card's position, so this presses the microphone's button.
  Click(u"OpenSettings0"_s);
  EXPECT_EQ(requested, std::vector<SystemPermission>{SystemPermission::Microphone});
  Click(u"OpenSettings1"_s);
  EXPECT_EQ(opened, (std::vector<StartupSettingsPlace>{{u"translation"_s, std::nullopt}}));
  permissionFails = true;
  Click(u"OpenSettings0"_s);
  // The failure ends in the log and does not escape from the click.
  EXPECT_TRUE(AppLog::Snapshot().join(u'\n').contains(u"параметры микрофона: "_s));

  // The check box silences what shows now; "check again" after everything was fixed closes.
  ASSERT_TRUE(QMetaObject::invokeMethod(feature->Window()->Root(), "suppressClicked", Q_ARG(bool, true)));
  EXPECT_TRUE(feature->Session().IsSuppressed());
  machine.microphoneDenied = false;
  machine.refused.clear();
  // Reads the machine again. With both causes cleared there are no cards left, and the window is
  // gone by the time the click returns.
  Click(u"CheckAgain"_s);
  EXPECT_EQ(feature->Window(), nullptr);
  EXPECT_TRUE(StartupQmlWarnings::Lines().isEmpty()) << StartupQmlWarnings::Lines().join(u'\n').toStdString();
}

TEST_F(StartupProblemsFeatureTest, TheMenuOpensItUnlessTheWizardOrADictationIsInTheWay) {
  // A running dictation holds back both ways of opening, the automatic one and the menu.
  dictationBusy = true;
  feature->CheckAtStartup();
  feature->OpenFromMenu();
  EXPECT_EQ(feature->Window(), nullptr);
  dictationBusy = false;
  wizardOpen = true;
  feature->OpenFromMenu();
  EXPECT_EQ(feature->Window(), nullptr);
  wizardOpen = false;
  feature->OpenFromMenu();
  ASSERT_NE(feature->Window(), nullptr);
  // Without problems the menu closes the open window; after disposal nothing opens.
  machine.microphoneDenied = false;
  machine.refused.clear();
  feature->OpenFromMenu();
  EXPECT_EQ(feature->Window(), nullptr);
  // Brings a problem back, so that the window staying closed below is due to the disposal and not
  // to an empty reading.
  machine.microphoneDenied = true;
  feature->Dispose();
  feature->OpenFromMenu();
  EXPECT_EQ(feature->Window(), nullptr);
}

}  // namespace
