/*
 * Drives the dictation report window against a local HTTPS server and reads the outcome from the
 * QML root's properties, the form and the requests the server recorded. Open builds a window over
 * the fixture's kept dictations and waits until the form is idle; a test then clicks, sets
 * properties or awaits SendAsync, having queued the server's answer first. Two members tell
 * attempts from successes: sends grows before the sender runs, sentIds only when the form emits
 * Sent. One test fills the list through a real keeper and session instead of the ready-made
 * dictations.
 */
#include <gmock/gmock.h>

#include <QtCore/QFile>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "Foundation/Stores/ReportConsentStore.h"
#include "Reports/DictationReportWindow.h"
#include "Reports/reports_fixture.h"
#include "Reports/reports_snapshot.h"
#include "Web/BugReportSender.h"
#include "Web/multipart_parts.h"
#include "Shell/Reports/ReportsWiring.h"
#include "Web/web_surfaces.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsTextInserter.h"
#include "await_task.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

// Makes a sine of amplitude 0.2 at 16000 samples a second: 0.25 seconds gives 4000 samples. The
// cast drops a fraction of a sample.
std::vector<float> DictationTone(double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(16000 * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
  return samples;
}

// Three kept dictations, newest first: translated with audio, plain with audio, and one too long
// to keep audio for.
std::vector<LastDictation> KeptDictations() {
  const QDateTime at = QDateTime::fromSecsSinceEpoch(1800000000);
  return {
      {QUuid::createUuid(), at, QStringLiteral("privet mir"), QStringLiteral("hello world"), QStringLiteral("en"),
       DictationTone(0.5)},
      {QUuid::createUuid(), at.addSecs(-60), QStringLiteral("second text"), std::nullopt, std::nullopt, DictationTone(0.3)},
      {QUuid::createUuid(), at.addSecs(-120), QStringLiteral("a long talk"), std::nullopt, std::nullopt, std::nullopt},
  };
}

// The window gets kept through a lambda, so a test may replace the list up to the moment it calls
// Open. The lambdas hold a pointer to the fixture, so a window must not outlive its test.
class DictationReportWindowTest : public ReportsFixture {
 protected:
  // The report's sound is written there and played from there.
  const OwnRuntimeFolder runtime;
  // withConsent sets only the window's own starting state. The sender asks the fixture's consent,
  // which stays true in these tests.
  std::unique_ptr<DictationReportWindow> Open(bool withConsent = true) {
    auto sender = std::make_shared<BugReportSender>(
        SenderTo(Server()), [this] { return consent; },
        [](const QString& nonce, const QStringList&) { return std::optional(InstallProof::NotSigned(nonce)); });
    auto window = std::make_unique<DictationReportWindow>(
        strings, [this] { return kept; },
        [sender, this](QString json, std::optional<BugReportSender::Attachment> audio, CancellationToken token) {
          // Counted on entry, so a send the server refuses or never answers still counts, while
          // one the form stops beforehand does not.
          ++sends;
          return sender->SendAsync(std::move(json), std::move(audio), std::move(token));
        },
        withConsent, [](const QString&, const QString&) {});
    QObject::connect(&window->Form(), &DictationReportForm::Sent, [this](const QUuid& id) { sentIds.append(id); });
    window->Show();
    Settle(*window);
    return window;
  }
  // ASSERT_TRUE leaves only this helper: when the wait gives up, the failure is recorded and the
  // calling test goes on.
  static void Settle(DictationReportWindow& window) {
    ASSERT_TRUE(EventsUntil([&] { return !window.Form().Busy(); }));
  }
  // A name the root does not have gives an invalid QVariant, which reads as false or as an empty
  // string. A misspelt name can therefore satisfy an expectation of false.
  static QVariant Prop(const DictationReportWindow& window, const char* name) { return window.Root()->property(name); }
  QString Text(const char* key) const { return strings.get_Item(QString::fromLatin1(key)); }

  Strings strings = Strings::For(QStringLiteral("en"));
  std::vector<LastDictation> kept = KeptDictations();
  int sends = 0;
  QList<QUuid> sentIds;
};

TEST_F(DictationReportWindowTest, ConsentLoadsTheNewestAndPagingShowsEachDictation) {
  auto window = Open(false);
  EXPECT_FALSE(Prop(*window, "consent").toBool());
  // Three dictations are kept, but without consent the window shows none of them and says the list
  // is empty.
  EXPECT_EQ(Prop(*window, "status").toString(), Text("bugReport.empty"));
  EXPECT_FALSE(Prop(*window, "dictationShown").toBool());

  window->Form().SetConsent(true);
  Settle(*window);
  // Previous is off only on the first page and next only on the last. Play follows the samples,
  // which the third dictation lacks, so that row alone expects a status.
  struct Step {
    int index;
    QString recognized;
    bool translation;
    bool previous, next, play;
    QString status;
  };
  const Step steps[] = {
      {0, QStringLiteral("privet mir"), true, false, true, true, QString()},
      {1, QStringLiteral("second text"), false, true, true, true, QString()},
      {2, QStringLiteral("a long talk"), false, true, false, false, Text("bugReport.audioTooLong")},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.index);
    if (step.index > 0) {
      Click(DrawnNamed(window->Root(), QStringLiteral("bugReport.next")));
      Settle(*window);
    }
    EXPECT_EQ(window->Form().Index(), step.index);
    EXPECT_EQ(Prop(*window, "recognizedText").toString(), step.recognized);
    EXPECT_EQ(Prop(*window, "recognizedExpectedText").toString(), step.recognized);
    EXPECT_EQ(Prop(*window, "translationShown").toBool(), step.translation);
    EXPECT_EQ(Prop(*window, "previousEnabled").toBool(), step.previous);
    EXPECT_EQ(Prop(*window, "nextEnabled").toBool(), step.next);
    EXPECT_EQ(Prop(*window, "playEnabled").toBool(), step.play);
    EXPECT_EQ(Prop(*window, "status").toString(), step.status);
    EXPECT_TRUE(Prop(*window, "sendEnabled").toBool()) << "also without audio";
  }
  // The last page has no translation, so the text shown for the first page must be gone, not
  // merely hidden.
  EXPECT_EQ(Prop(*window, "translatedText").toString(), QString());
}

TEST_F(DictationReportWindowTest, ADictationIsSentOnceWithItsAudioAndTheCorrections) {
  auto window = Open();
  window->Root()->setProperty("recognizedExpectedText", QStringLiteral("привет мир"));
  window->Root()->setProperty("problemText", QStringLiteral("Russian came out in Latin letters"));
  Server().Serve({Json("{}", 201)});
  Await(window->Form().SendAsync());
  EXPECT_EQ(Prop(*window, "status").toString(), Text("bugReport.sent"));
  ASSERT_EQ(sentIds.size(), 1);
  EXPECT_EQ(sentIds[0], kept[0].Id);
  EXPECT_FALSE(Prop(*window, "sendEnabled").toBool());

  const auto requests = Requests();
  // The send may make other requests too, so the report is found by its multipart content type and
  // not by its position.
  const auto request = std::find_if(requests.begin(), requests.end(), [](const auto& sent) {
    return sent.Headers.value("content-type").startsWith("multipart/form-data");
  });
  ASSERT_NE(request, requests.end());
  // The report's JSON is the first part and the sound is a part of its own, hence at least two.
  const QList<FormPart> parts = FormParts(request->Headers.value("content-type"), request->Body);
  ASSERT_GE(parts.size(), 2);
  const auto report = CoreBridge::Json::parse(parts[0].Data.toStdString());
  EXPECT_EQ(report.value("mode", ""), "dictationTranslate") << parts[0].Data.toStdString();
  EXPECT_EQ(QString::fromStdString(report.value("appVersion", "")).split(u'.').size(), 4) << "major.minor.build.revision";
  EXPECT_TRUE(parts[0].Data.contains("privet mir"));
  EXPECT_TRUE(parts[0].Data.contains("Russian came out in Latin letters"));
  const auto audio = std::find_if(parts.begin(), parts.end(), [](const FormPart& part) { return part.Type == "audio/wav"; });
  ASSERT_NE(audio, parts.end());
  EXPECT_TRUE(audio->Data.startsWith("RIFF"));

  // Paging away and back loads the dictation again; the mark that it was sent must survive that.
  Click(DrawnNamed(window->Root(), QStringLiteral("bugReport.next")));
  Settle(*window);
  Click(DrawnNamed(window->Root(), QStringLiteral("bugReport.previous")));
  Settle(*window);
  EXPECT_EQ(Prop(*window, "status").toString(), Text("bugReport.sent"));
  EXPECT_FALSE(Prop(*window, "sendEnabled").toBool());
  // Calls the form directly, past the disabled button. The form itself has to turn the repeat
  // away, so sends stays at 1.
  Await(window->Form().SendAsync());
  EXPECT_EQ(sends, 1);
}

// The shell's keeping over a session: what the recogniser was fed while a plain dictation ran
// with consent is reported with that dictation; a dictation of another kind, or one begun without
// consent, keeps its texts only.
TEST_F(DictationReportWindowTest, AFinishedDictationIsListedAndReportedWithTheAudioItsRecogniserHeard) {
  // The test saves its own consent values below, so the one found here is put back at the end.
  const bool before = ReportConsentStore().Load();
  UiaTextReader reader;
  WindowsTextInserter inserter(&reader);
  // The capture factory returns null: no microphone takes part, and the samples are pushed through
  // FedTap by hand.
  DictationSession session({[] { return std::shared_ptr<SampleCapture>(); }, &inserter});
  auto keeper = std::make_shared<LastDictationKeeper>();
  bool plain = true;
  // The kind is asked through a reference, so dictate can change it from run to run after the
  // keeping is wired up.
  ReportsWiring::KeepDictations(session, keeper, [&plain] { return plain; });
  // Plays one run in order: consent and kind first, then the WarmingUp signal that starts it, the
  // fed samples and Finish. A run that is to keep no audio may have no tap, hence the check before
  // the call.
  const auto dictate = [&](const QString& text, bool consented, bool plainRun) {
    ReportConsentStore().Save(consented);
    plain = plainRun;
    Q_EMIT session.Changed(DictationSession::State::WarmingUp);
    if (session.FedTap) session.FedTap(DictationTone(0.25));
    keeper->Finish(text, std::nullopt, std::nullopt);
  };
  dictate(QStringLiteral("a meeting line"), true, false);
  dictate(QStringLiteral("said without consent"), false, true);
  dictate(QStringLiteral("privet mir"), true, true);
  // The newest comes first, so the third run is kept[0], and the two that must have no samples are
  // kept[1] and kept[2].
  kept = keeper->Snapshot();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_FALSE(kept[1].Samples.has_value());
  EXPECT_FALSE(kept[2].Samples.has_value());

  auto window = Open();
  EXPECT_EQ(Prop(*window, "recognizedText").toString(), QStringLiteral("privet mir"));
  EXPECT_TRUE(Prop(*window, "playEnabled").toBool());
  Server().Serve({Json("{}", 201)});
  Await(window->Form().SendAsync());
  ASSERT_EQ(sentIds, QList<QUuid>{kept[0].Id});
  const auto requests = Requests();
  const auto request = std::find_if(requests.begin(), requests.end(), [](const auto& sent) {
    return sent.Headers.value("content-type").startsWith("multipart/form-data");
  });
  ASSERT_NE(request, requests.end());
  const QList<FormPart> parts = FormParts(request->Headers.value("content-type"), request->Body);
  const auto audio = std::find_if(parts.begin(), parts.end(), [](const FormPart& part) { return part.Type == "audio/wav"; });
  ASSERT_NE(audio, parts.end());
  // The WAV header takes 44 bytes; 0.25 seconds at 16000 a second is 4000 samples of 2 bytes, so
  // the part holds 8044 bytes.
  EXPECT_EQ(audio->Data.size(), 44 + 4000 * 2) << "a quarter second of 16-bit samples";
  window->Close();

  // The reports share the keeper: a withdrawn consent drops what it kept, mid-run too.
  ReportsWiring withKeeper({.CurrentStrings = [] { return Strings::For(QStringLiteral("en")); }, .Keeper = keeper});
  // Consent is still on from the last dictate call, so this run starts with a tap.
  Q_EMIT session.Changed(DictationSession::State::WarmingUp);
  ASSERT_TRUE(session.FedTap);
  ReportConsentStore().Save(false);
  // Waits for the keeper to empty instead of checking at once, as the change may arrive only
  // through the event loop.
  ASSERT_TRUE(EventsUntil([&] { return keeper->Snapshot().empty(); }));
  // The run goes on after the withdrawal: samples still go to the tap, but the entry Finish adds
  // must hold its text only.
  session.FedTap(DictationTone(0.25));
  keeper->Finish(QStringLiteral("after the withdrawal"), std::nullopt, std::nullopt);
  ASSERT_EQ(keeper->Snapshot().size(), 1u);
  EXPECT_FALSE(keeper->Snapshot()[0].Samples.has_value());
  ReportConsentStore().Save(before);
}

TEST_F(DictationReportWindowTest, ARefusedEmailOrAFailingServerKeepsTheFormEditable) {
  auto window = Open();
  // The address is refused before the send function is entered, so no server answer is queued and
  // sends stays 0.
  window->Root()->setProperty("emailText", QStringLiteral("not an address"));
  Await(window->Form().SendAsync());
  EXPECT_EQ(Prop(*window, "status").toString(), Text("bugReport.error.badEmail"));
  EXPECT_EQ(sends, 0);
  window->Root()->setProperty("emailText", QString());
  // An empty e-mail is accepted, so this send does reach the server, and the 500 must become the
  // unavailable message.
  Server().Serve({Json("{}", 500)});
  Await(window->Form().SendAsync());
  EXPECT_EQ(Prop(*window, "status").toString(), Text("bugReport.error.unavailable"));
  EXPECT_TRUE(Prop(*window, "groupEnabled").toBool());
  EXPECT_TRUE(Prop(*window, "sendEnabled").toBool());
  EXPECT_TRUE(sentIds.isEmpty());
}

TEST_F(DictationReportWindowTest, ClosingWhileSendingCancelsAndDeletesTheAudio) {
  auto window = Open();
  // The path is taken while the window is open, since the form may no longer name the file after
  // Close.
  const QString audio = window->Form().AudioPath();
  ASSERT_TRUE(QFile::exists(audio));
  // The request is left without an answer, so the send is still running when the window closes.
  Server().Serve({{.Silent = true}});
  auto sending = window->Form().SendAsync();
  // Closing before the send function is entered would test a send that never began.
  ASSERT_TRUE(EventsUntil([&] { return sends == 1; }));
  window->Close();
  // The cancelled task must end without throwing, and only then is the file looked for.
  Await(std::move(sending));
  EXPECT_FALSE(QFile::exists(audio));
  EXPECT_TRUE(sentIds.isEmpty());
  EXPECT_EQ(Prop(*window, "status").toString(), Text("bugReport.empty"));
}

TEST_F(DictationReportWindowTest, EachViewInEachLanguage) {
  InEachLanguage([&](const Strings& texts, const QString& language) {
    strings = texts;
    // One window gives both pictures: first the consent banner, then the newest dictation once
    // consent is given.
    auto window = Open(false);
    ExpectTheConsentBannerNamesTheSetting(*window->Root(), texts);
    ReportsSnapshot(window->Window(), QStringLiteral("dictation-") + language + QStringLiteral("no-consent"));
    window->Form().SetConsent(true);
    Settle(*window);
    ReportsSnapshot(window->Window(), QStringLiteral("dictation-") + language + QStringLiteral("translated"));
    window->Close();
  });
}

}  // namespace
