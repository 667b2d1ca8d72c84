/*
 * Drives the reports wiring and the components list through real windows, consent and account
 * stores and the log, with lambdas standing in for the shell's hooks. The hooks record into locals
 * of the test, and the window accessors tell whether a form is open: null means closed or refused.
 * Report consent is stored outside the wiring, so the tests that change it read the old value
 * first and write it back at the end. Several effects arrive through the Qt event loop, so events
 * are pumped before such a result is checked. Windows are released by flushing deferred deletes
 * once the reports are disposed.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Shell/Account/ShellAccount.h"
#include "Shell/Reports/ReportComponents.h"
#include "Shell/Reports/ReportsWiring.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Speech/ModelDownload.h"
#include "Translation/ServiceHealth.h"
#include "await_task.h"

#include <future>
#include <vector>

namespace {

// The shell keeps one board and one bug report window, raises them when asked again and closes
// them when the reports are disposed.
TEST(ReportsWiring, KeepsOneOfEachWindowUntilDisposed) {
  // Declared before the wiring because the hooks hold it by reference, so it has to outlive them.
  QStringList calls;
  ReportsWiring reports({[] { return Strings::For(QStringLiteral("en")); },
                         [&calls] { calls << QStringLiteral("sign in"); },
                         [&calls](const QString& section, const QString& block) {
                           // Section and block are joined into one entry, so a single string
                           // comparison later checks both arguments and their order.
                           calls << QStringLiteral("settings ") + section + QLatin1Char(' ') + block;
                         },
                         {}});
  reports.OpenMyReports(std::nullopt);
  ReportsWindow* board = reports.Window();
  ASSERT_NE(board, nullptr);
  // Asked again, the open board comes forward where the user moved it.
  board->Window().setPosition(board->Window().position() + QPoint(37, 23));
  // Read back from the window instead of computed, so the later comparison uses the position the
  // window really reports after the move.
  const QPoint moved = board->Window().position();
  board->Window().showMinimized();
  // A different argument from the first call, to show that asking for a particular report still
  // reuses the open board.
  reports.OpenMyReports(7);
  EXPECT_EQ(reports.Window(), board);
  EXPECT_EQ(board->Window().position(), moved);
  EXPECT_FALSE(board->Window().windowStates() & Qt::WindowMinimized);

  // The signal is raised by name on the QML root, as a click would raise it. The name is resolved
  // at run time, so a rename in the QML shows up here as a null form and not as a build error.
  QMetaObject::invokeMethod(board->Root(), "newReportClicked");
  BugReportWindow* form = reports.BugWindow();
  ASSERT_NE(form, nullptr);
  reports.OpenBugReportWindow();
  EXPECT_EQ(reports.BugWindow(), form);
  QMetaObject::invokeMethod(form->Root(), "consentClicked");
  // The whole list is compared, so this also proves that the sign-in hook was not called on the
  // way.
  EXPECT_EQ(calls, QStringList{QStringLiteral("settings general reportConsent.toggle")});

  form->Close();
  EXPECT_EQ(reports.BugWindow(), nullptr);
  reports.Dispose();
  EXPECT_EQ(reports.Window(), nullptr);
  reports.OpenMyReports(std::nullopt);
  EXPECT_EQ(reports.Window(), nullptr) << "nothing opens once disposed";
  // Objects released with deleteLater are freed only when their DeferredDelete event is delivered.
  // The test body runs no event loop of its own, and processEvents does not promise to deliver
  // these, so they are flushed by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

namespace {

// Gives a draft that is complete from the start. The value is set before the promise goes out of
// scope; the shared state then lives on in the returned future, whereas a promise destroyed unset
// would leave a broken_promise error in it.
std::shared_future<QString> Ready(const QString& text) {
  std::promise<QString> promise;
  promise.set_value(text);
  return promise.get_future().share();
}

ReportsWiring::Hooks KeyboardHooks(std::function<std::optional<std::shared_future<QString>>()> draft,
                                   std::function<bool()> offered, std::function<void()> forget = {}) {
  // The initialiser is positional: the strings come first and the draft is fifth, so a field
  // inserted among them would shift the draft. The remaining hooks are set by name.
  ReportsWiring::Hooks hooks{[] { return Strings::For(QStringLiteral("en")); }, {}, {}, {}, std::move(draft)};
  hooks.KeyboardOffered = std::move(offered);
  hooks.ForgetKeyboardFix = std::move(forget);
  return hooks;
}

// The tests' data folder is their own, so the consent file can be set here.
TEST(ReportsWiring, AKeyboardReportTakesTheSmartKeyboardsDraftOnlyWithConsent) {
  const bool before = ReportConsentStore().Load();
  ReportConsentStore().Save(true);
  int asked = 0;
  ReportsWiring reports(KeyboardHooks(
      [&asked] {
        // The count also picks the draft: the first request gets "teh => the" and the next gets
        // "second", so the form's text shows which request filled it.
        ++asked;
        return std::optional(Ready(asked == 1 ? QStringLiteral("teh => the") : QStringLiteral("second")));
      },
      [] { return true; }));
  Await(reports.OpenKeyboardReportAsync(false));
  ASSERT_NE(reports.KeyboardWindow(), nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(reports.KeyboardWindow()->Text(), QStringLiteral("teh => the"));
  // Kept to compare identity: the second opening must fill this same window, not put a new one in
  // its place.
  FeedbackWindow* window = reports.KeyboardWindow();
  Await(reports.OpenKeyboardReportAsync(false));
  EXPECT_EQ(reports.KeyboardWindow(), window) << "one keyboard report window at a time";
  EXPECT_EQ(window->Text(), QStringLiteral("second")) << "an untouched draft is replaced";

  ReportConsentStore().Save(false);
  // The form is emptied by way of the event loop, so the test pumps events until the text is gone.
  // Waiting here also keeps the next opening from overlapping with the withdrawal.
  ASSERT_TRUE(EventsUntil([&] { return window->Text().isEmpty(); })) << "a withdrawn consent empties the form";
  // Opened as from the tray menu, the one route still allowed without consent, so the unchanged
  // count shows that the draft itself was skipped and not merely the whole call refused.
  Await(reports.OpenKeyboardReportAsync(true));
  EXPECT_EQ(asked, 2) << "no draft is asked for without consent";
  reports.Dispose();
  EXPECT_EQ(reports.KeyboardWindow(), nullptr);
  ReportConsentStore().Save(before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The keyboard report opens only while the smart keyboard is offered; without consent only from
// the tray menu, and empty; with consent only for a repair to report.
TEST(ReportsWiring, AKeyboardReportOpensOnlyWhereItsGuardsAllow) {
  const bool before = ReportConsentStore().Load();
  struct Case {
    const char* name;
    bool offered;
    bool consent;
    bool fromMenu;
    QString draft;
    bool opens;
  };
  // Each refused row leaves one guard to blame. The first has consent, the menu and a draft, so
  // only the keyboard not being offered can stop it; the third shows that the menu does not make
  // up for an empty draft when consent is given.
  const std::vector<Case> cases = {
      {"the smart keyboard not offered", false, true, true, QStringLiteral("teh => the"), false},
      {"a repair to report", true, true, false, QStringLiteral("teh => the"), true},
      {"no repair to report", true, true, true, QString(), false},
      {"no consent, from the menu", true, false, true, QString(), true},
      {"no consent, by the key combination", true, false, false, QString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportConsentStore().Save(c.consent);
    // A new wiring for each row, so a window opened by one case cannot pass for the result of the
    // next. The hooks refer to the row itself, which stays in the vector for the whole loop.
    ReportsWiring reports(KeyboardHooks([&c] { return std::optional(Ready(c.draft)); }, [&c] { return c.offered; }));
    Await(reports.OpenKeyboardReportAsync(c.fromMenu));
    ASSERT_EQ(reports.KeyboardWindow() != nullptr, c.opens);
    if (c.opens) {
      EXPECT_EQ(reports.KeyboardWindow()->Text(), c.draft);
    }
    reports.Dispose();
  }
  ReportConsentStore().Save(before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Consent withdrawn while the smart keyboard builds the draft: the remembered repair is forgotten,
// and the window does not open, even with the consent given again before the draft comes.
TEST(ReportsWiring, WithdrawingTheConsentWhileADraftIsBuiltKeepsTheWindowClosed) {
  const bool before = ReportConsentStore().Load();
  ReportConsentStore().Save(true);
  // Left without a value until later, which holds the opening suspended on its draft. A promise
  // gives out its future only once and throws on a second request, so the draft hook below can
  // serve a single opening.
  std::promise<QString> building;
  int forgotten = 0;
  ReportsWiring reports(KeyboardHooks([&building] { return std::optional(building.get_future().share()); },
                                      [] { return true; }, [&forgotten] { ++forgotten; }));
  // A QCoro task starts running when it is called, so the draft has already been requested when
  // the consent changes below. The task is kept to be awaited at the end.
  QCoro::Task<void> opening = reports.OpenKeyboardReportAsync(false);
  ReportConsentStore().Save(false);
  // By the time the draft arrives the store says yes again, so a check of the current consent
  // alone would let the window open. The withdrawal in between has to be remembered.
  ReportConsentStore().Save(true);
  // The withdrawal must have been noticed before the draft is delivered, otherwise the test would
  // not exercise the order it is about.
  EXPECT_TRUE(EventsUntil([&] { return forgotten == 1; }));
  building.set_value(QStringLiteral("teh => the"));
  Await(std::move(opening));
  EXPECT_EQ(reports.KeyboardWindow(), nullptr);
  reports.Dispose();
  ReportConsentStore().Save(before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

namespace {

// A dictation report and a feature request wait until capture stops, opens without consent only from the tray menu,
// and a tray report action goes to the board while the hunt wants a signed-out user there.
TEST(ReportsWiring, TheReportFormsAreRefusedWhileCaptureRunsAndRoutedByTheHunt) {
  const bool before = ReportConsentStore().Load();
  ReportConsentStore().Save(true);
  bool capturing = true;
  QStringList flashed;
  ReportsWiring::Hooks hooks{[] { return Strings::For(QStringLiteral("en")); }, {}, {}, {}, {}};
  // Read through the reference at each call, so flipping the local further down ends the capture
  // for the same wiring.
  hooks.CaptureBusy = [&capturing] { return capturing; };
  hooks.Flash = [&flashed](const QString& text, int ms) { flashed << text + QStringLiteral(" ") + QString::number(ms); };
  ReportsWiring reports(std::move(hooks));
  // Asked as from the tray menu and with consent given, so the running capture is the only reason
  // left to refuse.
  reports.OpenDictationReport(true);
  EXPECT_EQ(reports.DictationWindow(), nullptr);
  // Text and duration are compared together: exactly one message, the busy text, shown for 4000
  // milliseconds.
  EXPECT_EQ(flashed, QStringList{Strings::For(QStringLiteral("en")).get_Item(QStringLiteral("bugReport.busy")) +
                                 QStringLiteral(" 4000")});
  reports.OpenFeatureRequest(true);
  EXPECT_EQ(reports.FeatureWindow(), nullptr);
  EXPECT_EQ(flashed.size(), 2) << "a feature request waits the same way";
  capturing = false;
  reports.OpenDictationReport(false);
  DictationReportWindow* window = reports.DictationWindow();
  ASSERT_NE(window, nullptr);
  reports.OpenDictationReport(false);
  EXPECT_EQ(reports.DictationWindow(), window);
  window->Close();
  EXPECT_EQ(reports.DictationWindow(), nullptr);

  // The routing below depends on nobody being signed in, so an account left over from another test
  // stops this one here.
  ASSERT_FALSE(ShellAccount::SignedIn());
  reports.OpenReportAction(true, true);
  EXPECT_NE(reports.Window(), nullptr) << "signed out with the hunt open: the board";
  EXPECT_EQ(reports.FeatureWindow(), nullptr);
  EXPECT_EQ(reports.Session().State(), ReportsSession::BoardState::SignedOut);
  // The board counts a remembered e-mail as signed in; only the bug form also wants a session cookie.
  AccountStore().Remember(QStringLiteral("ann@example.com"), {});
  // Built after the address was stored, so its session starts with the account already there,
  // unlike the first wiring.
  ReportsWiring board({[] { return Strings::For(QStringLiteral("en")); }, {}, {}, {}, {}});
  EXPECT_NE(board.Session().State(), ReportsSession::BoardState::SignedOut);
  EXPECT_FALSE(ReportsWiring::BugFormSignedIn());
  board.Dispose();
  // Returns the store to signed out, which the assertion earlier in this test relies on when the
  // tests run again in the same data folder.
  AccountStore().Forget();
  EXPECT_FALSE(ReportsWiring::ShowsHuntGroup(CoreBridge::HuntMenuState{.Promo = QStringLiteral("closed")}));

  ReportConsentStore().Save(false);
  QCoreApplication::processEvents();
  reports.OpenDictationReport(false);
  // The earlier dictation window was closed above, so null here means that this request was
  // refused.
  EXPECT_EQ(reports.DictationWindow(), nullptr) << "without consent only the tray menu opens it";
  reports.OpenDictationReport(true);
  ASSERT_NE(reports.DictationWindow(), nullptr);
  EXPECT_FALSE(reports.DictationWindow()->Root()->property("consent").toBool());
  reports.Dispose();
  ReportConsentStore().Save(before);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

namespace {

// What the components list says of each model: installed, tuned or bundled, chosen or absent.
TEST(ReportComponents, NamesEachModelAsItIsInstalled) {
  using Installed = ReportComponents::Installed;
  struct Case {
    const char* name;
    Installed installed;
    const char* expected;
  };
  // These two entries stand in the middle of every expected list in place of %1, and the trailing
  // comma joins them to what follows. The raw strings need the j delimiter because texts such as
  // "(bundled ONNX)" put a bracket right before a quote, which would end a plain raw string.
  const char* engines = R"j({"name":"recognition engine","version":"sherpa-onnx"},{"name":"vad","version":"silero-vad"},)j";
  // The term judge shows the order of choice: its id if it has one, else "installed" if present,
  // else "style model" when a style model is chosen, else "not installed". A tuned recogniser is
  // named in place of the bundled one, with its revision, as in "parakeet-ru rev 7".
  const Case cases[] = {
      {"nothing", {}, R"j({"name":"recognition","version":"not installed"},%1)j"
                      R"j({"name":"style model","version":"none"},{"name":"term judge","version":"not installed"})j"},
      {"bundled recogniser, chosen style model, judge by style model",
       {.Recognition = true, .StyleModel = QStringLiteral("qwen-1.5b")},
       R"j({"name":"recognition","version":"parakeet-tdt-0.6b-v3 (bundled ONNX)"},%1)j"
       R"j({"name":"style model","version":"qwen-1.5b"},{"name":"term judge","version":"style model"})j"},
      {"tuned recogniser, judge without id, translations",
       {.Recognition = true,
        .TunedRecognition = std::pair(QStringLiteral("parakeet-ru"), QStringLiteral("7")),
        .TermJudge = true,
        .Translations = {QStringLiteral("en-ru/opus"), QStringLiteral("ru-en/opus")},
        .BuiltInTranslation = true},
       R"j({"name":"recognition","version":"parakeet-ru rev 7"},%1)j"
       R"j({"name":"style model","version":"none"},{"name":"term judge","version":"installed"},)j"
       R"j({"name":"translation","version":"en-ru/opus"},{"name":"translation","version":"ru-en/opus"},)j"
       R"j({"name":"translation","version":"tc-big/zle-en@1 (bundled)"})j"},
      {"named judge", {.TermJudge = true, .TermJudgeId = QStringLiteral("judge-0.5b")},
       R"j({"name":"recognition","version":"not installed"},%1)j"
       R"j({"name":"style model","version":"none"},{"name":"term judge","version":"judge-0.5b"})j"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // Compared as text, not as parsed JSON, so the order of entries and keys and the lack of
    // spaces are part of what is checked.
    EXPECT_EQ(ReportComponents::Json(each.installed),
              QStringLiteral("[") + QString::fromUtf8(each.expected).arg(QString::fromUtf8(engines)) + QStringLiteral("]"));
  }
  // What is installed differs from machine to machine, so only the shape is checked here: the text
  // parses and is an array.
  EXPECT_TRUE(CoreBridge::Json::parse(ReportComponents::Json(ReportComponents::OfThisInstall()).toStdString()).is_array());
}

}  // namespace

namespace {

// While the reports are wired, a service that works again and a model checksum's diagnostic each
// leave a line in the log; once they are disposed, neither does.
TEST(ReportsWiring, RecoveredServicesAndChecksumDiagnosticsAreLoggedUntilDisposed) {
  const bool before = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  // Clears earlier lines, so what is found or not found below comes from this test alone.
  AppLog::StartFresh();
  auto reports = std::make_unique<ReportsWiring>(ReportsWiring::Hooks{[] { return Strings::For(QStringLiteral("en")); }});
  // The seconds are logged with one decimal: 2.34 is expected as 2.3 in the line checked below.
  Q_EMIT ServiceHealth::Instance().Recovered(QStringLiteral("translation"), 2.34);
  Q_EMIT ModelDownload::Diagnostics().ChecksumDiagnostic(QStringLiteral("encoder.onnx: digest differs"));
  // The object stays alive after this, so the silence that follows is due to disposing and not to
  // the destructor dropping the connections.
  reports->Dispose();
  // A different service name from the first signal, so its line could be told apart if it were
  // written.
  Q_EMIT ServiceHealth::Instance().Recovered(QStringLiteral("localLanguageModel"), 1);
  const QStringList log = AppLog::Snapshot();
  EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("служба translation ожила через 2.3 с")))
      << log.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("encoder.onnx: digest differs")));
  EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("localLanguageModel")));
  ReportConsentStore().Save(before);
}

}  // namespace

namespace {

// Each change of the board's session draws the tray menu again, later on the UI thread; nothing is
// drawn once the reports are disposed.
TEST(ReportsWiring, TheBoardsChangesRedrawTheMenuUntilDisposed) {
  int drawn = 0;
  ReportsWiring::Hooks hooks{[] { return Strings::For(QStringLiteral("en")); }};
  hooks.RefreshMenu = [&drawn] { ++drawn; };
  ReportsWiring reports(std::move(hooks));
  Q_EMIT reports.Session().Changed();
  EXPECT_EQ(drawn, 0) << "posted, not drawn inside the session's event";
  QCoreApplication::processEvents();
  EXPECT_EQ(drawn, 1);
  Q_EMIT reports.Session().Changed();
  // The redraw for the second change is still waiting in the event queue at this point. The count
  // staying at 1 shows that disposing also stops a redraw already posted, not only later ones.
  reports.Dispose();
  QCoreApplication::processEvents();
  EXPECT_EQ(drawn, 1);
}

}  // namespace
