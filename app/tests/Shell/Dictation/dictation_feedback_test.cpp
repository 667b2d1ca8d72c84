// The HUD in step with a dictation: captions, indicator, sounds, flashed failures and what each
// insertion leaves in the history and the usage counters.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Hud/DictationHudView.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/DictationTranslation.h"
#include "Shell/ProgramModelTasks.h"
#include "Shell/Dictation/DictationSettingsAnswers.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;
using CoreBridge::PressMode;

// The HUD's calls, as text.
class FakeHud : public FeedbackHud {
 public:
  void Make() override { made = true; }
  bool Exists() const override { return made; }
  bool Visible() const override { return visible; }
  void ShowPlaced() override { visible = true; }
  void Hide() override { visible = false; }
  void ShowCaption(const QString& text, bool) override { caption = text; }
  void ShowIndicator(bool listening, bool busy) override { indicator = {listening, busy}; }
  void ShowLevel(double value) override { level = value; }
  void ShowInsertedCount(std::int64_t value) override { count = value; }
  void ShowMode(const QString& value) override { mode = value; }
  void ApplyAppearance(const HudAppearance&, double width) override { widths.push_back(width); }
  void ClearHeldWidth() override { ++clearedWidths; }
  // The draft is recorded only when it is to be shown and cleared otherwise, so nullopt means that
  // the HUD has no draft line, whatever text came along.
  bool ShowDraft(bool shown, const std::optional<DraftLine>& line) override {
    draft = shown ? line : std::nullopt;
    return shown;
  }
  void KeepAtBottom() override { ++placedAgain; }
  void ShowChips(const std::optional<DraftLine>& line, const HudAppearance&) override { chips = line; }
  void HideChips() override { chips.reset(); }

  bool made = false;
  bool visible = false;
  QString caption;
  std::pair<bool, bool> indicator;
  // Starts at a value no test expects, so the 0 checked when a run is finishing proves that the
  // level was really set.
  double level = -1;
  std::int64_t count = 0;
  QString mode;
  std::vector<double> widths;
  int clearedWidths = 0;
  std::optional<DraftLine> draft;
  std::optional<DraftLine> chips;
  int placedAgain = 0;
};

class DictationFeedbackTest : public ::testing::Test {
 protected:
  // The hooks are matched by position alone. Several neighbours take nothing and return the same
  // type, so swapping two of them would still compile; a new hook has to go exactly where its
  // field stands in Hooks.
  DictationFeedbackTest() : strings(Strings::For(u"en"_s)) {
    DictationFeedback::Hooks hooks{
        [this] { return state; },
        [this] { return mode; },
        [this] { return translating; },
        [] { return std::int64_t{3}; },
        [this] { return failureKind; },
        [this] { return now; },
        [] { return false; },
        [] { return false; },
        [] { return true; },
        [] {},
        [] { return u"Ctrl + Alt + V"_s; },
        [](const QString& kind) { return kind == u"loadFailed"_s ? u"hud.recognitionLoadFailed"_s : QString(); },
        [this](const QString& sound) { sounds.append(sound); },
        [this] { return settings; },
        [this](const QString& text) { settings = text; },
        [this](const QString& key, double value) { fieldsChanged.append(key + u'=' + QString::number(value)); },
        [] { return true; },
        [this](const QString& recognized, const std::optional<QString>& translation, const std::optional<QString>& target) {
          kept.push_back({recognized, translation, target});
        },
        [this](const DictationHistoryEntry& entry) {
          // Throws in place of storing, so a refused write leaves history empty and the feedback
          // has to cope with the exception itself.
          if (historyRefusal) throw CoreRefusedException(u"pelko_transcript_add"_s, *historyRefusal);
          history.push_back(entry);
          return u"record-1"_s;
        },
        [this](const DictatedUsage& usage) { counted.push_back(usage); },
        [](const QString&) { return u"model-slug"_s; },
        [] { return std::nullopt; },
        [](const QString&, const QString&, const QString&) {},
        [this] { return secretaryOutcome; },
        [] { return std::int64_t{1700000000}; },
        [this] { return snapshot; },
        [this] { return foreground; },
        [this] { return static_cast<double>(now); },
        [] { return true; },
        [this] { return role; },
        [this] { forgetNotice(); },
    };
    feedback = std::make_unique<DictationFeedback>(strings, hud, std::move(hooks));
  }
  QString Text(const char* key) const { return strings.get_Item(QString::fromLatin1(key)); }
  // Sets what the state hook answers before telling the feedback, so the argument and the hook
  // agree. Tests that assign state themselves and call Update let the feedback find the change on
  // its own.
  void Move(State next) {
    state = next;
    feedback->ShowState(next);
  }

  Strings strings;
  std::shared_ptr<FakeHud> hud = std::make_shared<FakeHud>();
  State state = State::Idle;
  PressMode mode = PressMode::Undecided;
  bool translating = false;
  QString failureKind;
  // The clock in milliseconds, moved only by the tests, so time limits can be checked to the
  // millisecond without waiting.
  std::int64_t now = 1000;
  // The sounds are named after their moments, so the list of played sounds reads as the order of
  // events.
  QString settings = uR"({"soundForPlainDictation": "start", "stopSoundForPlainDictation": "stop"})"_s;
  QStringList sounds;
  QStringList fieldsChanged;
  std::vector<std::tuple<QString, std::optional<QString>, std::optional<QString>>> kept;
  std::vector<DictationHistoryEntry> history;
  // The history write's core refusal, with this request.
  std::optional<QString> historyRefusal;
  std::vector<DictatedUsage> counted;
  std::optional<QString> secretaryOutcome;
  std::optional<LiveDraftSnapshot> snapshot;
  std::int64_t foreground = 42;
  QString role = u"plainDictation"_s;
  // Does nothing unless a test replaces it. The hook calls it through the fixture, so a
  // replacement works although the feedback is already built.
  std::function<void()> forgetNotice = [] {};
  // Declared last and so destroyed first, while the fields that its hooks read still exist.
  std::unique_ptr<DictationFeedback> feedback;
};

TEST_F(DictationFeedbackTest, TheHudFollowsARunFromWarmUpToIdle) {
  // The indicator pair is listening and busy: warming up is busy without listening, recording is
  // the reverse, and recognising is busy again. The count of 3 comes straight from the fixture's
  // hook.
  Move(State::WarmingUp);
  EXPECT_TRUE(hud->visible);
  EXPECT_TRUE(feedback->Timer().isActive());
  EXPECT_EQ(hud->caption, Text("hud.preparing"));
  EXPECT_EQ(hud->indicator, std::make_pair(false, true));
  EXPECT_EQ(hud->count, 3);

  // A Bluetooth microphone makes the wait its own caption until the first sound.
  feedback->SetMicrophone(MicrophoneInfo{u"bt"_s, u"Headset"_s, true, std::nullopt});
  // The state is set without ShowState, so Update has to notice that recording began. The start
  // sound must still wait: it tells the user to speak, and the wireless microphone has not
  // delivered anything yet.
  state = State::Recording;
  mode = PressMode::HoldToTalk;
  feedback->Update();
  EXPECT_EQ(hud->caption, Text("hud.waitingForMicrophone").arg(u"Headset"_s));
  EXPECT_TRUE(hud->caption.contains(u"Headset"_s));
  EXPECT_TRUE(sounds.isEmpty());

  feedback->OnFirstSound();
  EXPECT_EQ(sounds, QStringList{u"start"_s});
  EXPECT_EQ(hud->caption, Text("hud.listening"));
  EXPECT_EQ(hud->indicator, std::make_pair(true, false));

  // Leaving the recording plays the stop sound once and drops the level to 0, so the indicator
  // does not keep the last loudness while the text is recognised.
  Move(State::Finishing);
  EXPECT_EQ(sounds, (QStringList{u"start"_s, u"stop"_s}));
  EXPECT_EQ(hud->level, 0);
  EXPECT_EQ(hud->caption, Text("hud.recognizing"));
  EXPECT_EQ(hud->indicator, std::make_pair(false, true));

  Move(State::Idle);
  EXPECT_FALSE(hud->visible);
  EXPECT_FALSE(feedback->Timer().isActive());
  EXPECT_EQ(sounds.size(), 2) << "a run that finished has no second stop sound";
}

// The capsule is kept between runs: a notice of a translation that could not run leaves it when
// the next dictation warms up, whatever kind that one is.
TEST_F(DictationFeedbackTest, ANewRunStartsWithoutTheLastRunsTranslationNotice) {
  DictationHudView view(strings);
  DictationTranslation::Wiring translating;
  translating.HudView = [&view] { return &view; };
  const auto translation = std::make_shared<DictationTranslation>(strings, std::move(translating));
  // Only the translation is given and the other parts stay null: forgetting the notice must not
  // need them.
  ProgramModelTasks tasks({translation, nullptr, nullptr, {}});
  forgetNotice = [&tasks] { tasks.ForgetTranslationNotice(); };
  translation->ShowTranslationFailure(u"noDirectRoute"_s, u"de"_s, {u"en"_s});
  ASSERT_TRUE(view.Element(u"LanguageNotice"_s)->isVisible());

  Move(State::WarmingUp);
  EXPECT_FALSE(view.Element(u"LanguageNotice"_s)->isVisible());
  // The notice is kept in two places, the view and the translation's own record, and both have to
  // be cleared.
  EXPECT_FALSE(translation->Notice().Shown);
}

TEST_F(DictationFeedbackTest, ACancelledWarmUpIsSilentAndAFailureFlashesForFourSeconds) {
  Move(State::WarmingUp);
  failureKind = u"loadFailed"_s;
  // Cancelled before the first sound arrived, so no start sound was played and no stop sound is
  // due either.
  Move(State::Idle);
  feedback->SayWhyNoDictation(State::Idle);
  EXPECT_TRUE(sounds.isEmpty());
  EXPECT_TRUE(hud->visible);
  EXPECT_EQ(hud->caption, Text("hud.recognitionLoadFailed"));
  // The flash began at 1000, so at 4999 it is still visible and at 5000, exactly four seconds on,
  // it goes. The timer has to run through the flash although the state is idle, and stops with it.
  now += 3999;
  feedback->Update();
  EXPECT_TRUE(hud->visible);
  now += 1;
  feedback->Update();
  EXPECT_FALSE(hud->visible);
  EXPECT_FALSE(feedback->Timer().isActive());

  // A quiet microphone names itself and its volume; "no field" names the paste-last combination.
  Move(State::WarmingUp);
  // The volume is a fraction and is shown as a whole percentage: 0.234 becomes 23.
  feedback->SetMicrophone(MicrophoneInfo{u"usb"_s, u"USB Mic"_s, false, 0.234f});
  feedback->OnMicrophoneChecked({true, -60.0});
  EXPECT_EQ(hud->caption, Text("hud.quietMicrophone").arg(u"USB Mic"_s, u"23"_s));
  feedback->OnHudMessage(u"hud.insertNoField"_s);
  EXPECT_TRUE(hud->caption.contains(u"Ctrl + Alt + V"_s));
}

// Each insertion can leave three traces, which follow different rules. The text kept for a report
// needs no insertion but leaves out voice prompts; a history record needs an insertion and also
// leaves out voice prompts; the usage count needs only the insertion.
TEST_F(DictationFeedbackTest, AnInsertionIsRecordedKeptAndCounted) {
  struct Case {
    const char* name;
    QString action;
    QString target;
    bool translating;
    bool translated;
    std::optional<QString> outcome;
    // The record expected in the history. After a translation that worked, Text holds the
    // recognised words and the polished text goes in as the translation; without translation the
    // polished text is the record itself. After a failed one only the recognised words remain.
    std::optional<DictationHistoryEntry> record;
    bool keptForReport;
  };
  const Case cases[] = {
      {"plain", u"plainDictation"_s, u""_s, false, false, u"pasted"_s,
       DictationHistoryEntry{u"1700000000"_s, u"history.source.dictation"_s, u"Polished."_s, u"pasted"_s, {}, {}}, true},
      {"translated", u"translatedDictation"_s, u""_s, true, true, u"pasted"_s,
       DictationHistoryEntry{u"1700000000"_s, u"history.source.dictation"_s, u"raw words"_s, u"pasted"_s, u"Polished."_s, u"en"_s},
       true},
      {"translation failed", u"translatedDictation"_s, u"de"_s, true, false, u"clipboardOnly"_s,
       DictationHistoryEntry{u"1700000000"_s, u"history.source.dictation"_s, u"raw words"_s, u"clipboardOnly"_s, {}, {}}, true},
      {"voice prompt", u"promptDictation"_s, u""_s, false, false, u"pasted"_s, std::nullopt, false},
      {"nothing inserted", u"plainDictation"_s, u""_s, false, false, std::nullopt, std::nullopt, true},
  };
  for (const Case& c : cases) {
    // All cases share one feedback and one fixture, so the lists are emptied to let index 0 be
    // this case's own entry.
    history.clear();
    counted.clear();
    kept.clear();
    InsertionDetails details;
    details.Options = UsageOptions{c.action, u"none"_s, c.target, {u"en"_s}};
    details.Session = std::make_shared<UsageSession>();
    details.Session->ModelName = u"model-slug"_s;
    details.Recognized = u"raw words"_s;
    details.Translating = c.translating;
    details.TranslationSucceeded = c.translated;
    details.Latency = 0.5;
    // PrepareCompletion returns a callable that is given the outcome of the insertion. Here it is
    // called at once; the traces checked below are those left after both steps.
    feedback->PrepareCompletion(u"Polished."_s, details)({std::nullopt, true, c.outcome});
    EXPECT_EQ(kept.size(), c.keptForReport ? 1u : 0u) << c.name;
    EXPECT_EQ(history.empty() ? std::nullopt : std::optional(history[0]), c.record) << c.name;
    ASSERT_EQ(counted.size(), c.outcome ? 1u : 0u) << c.name;
    // With no outcome nothing was counted, and reading counted[0] would run past the end of an
    // empty vector.
    if (!c.outcome) continue;
    EXPECT_EQ(counted[0].Characters, 9) << c.name;
    EXPECT_EQ(counted[0].Action, c.action) << c.name;
    // An empty target falls back to the language listed in the options, here "en", even for a
    // plain dictation. An explicit "de" is kept, also when the translation failed.
    EXPECT_EQ(counted[0].TargetLanguage, c.target.isEmpty() ? u"en"_s : c.target) << c.name;
    EXPECT_EQ(counted[0].Model, u"model-slug"_s) << c.name;
  }
}

TEST_F(DictationFeedbackTest, ASecretaryRecordNeedsAnInsertedPiece) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  feedback->SetHistorySource(DictationFeedback::SecretarySource);
  // With no outcome from the secretary nothing was inserted, so no record is made and the log says
  // why.
  feedback->Remember(u"dictated"_s);
  EXPECT_TRUE(history.empty());
  EXPECT_TRUE(AppLog::Snapshot().join(u'\n').contains(u"секретарь: в историю не пишем"_s));
  secretaryOutcome = u"failed"_s;
  feedback->Remember(u"dictated"_s);
  secretaryOutcome = u"pasted"_s;
  feedback->Remember(u"dictated"_s);
  ASSERT_EQ(history.size(), 2u);
  // A failed insertion does leave a record, but with an empty text. Only the pasted one carries
  // the dictated words.
  EXPECT_EQ(history[0].Text, u""_s);
  EXPECT_EQ(history[1].Text, u"dictated"_s);
  EXPECT_EQ(history[1].Source, u"history.source.secretary"_s);
  EXPECT_EQ(feedback->LastHistoryId(), u"record-1"_s);
  // The length of "dictated", the last text remembered.
  EXPECT_EQ(feedback->LastOtherTextLength(), 8);
}

TEST_F(DictationFeedbackTest, AnotherKindOfDictationForgetsTheRememberedWidth) {
  // Begins with the full default settings and changes one field, so that the width is the only
  // thing that differs from a fresh installation's settings.
  nlohmann::json stored = nlohmann::json::parse(DictationSettingsStore::Defaults(false).toStdString());
  stored["hudWidth"] = 520;
  settings = QString::fromStdString(stored.dump());
  Move(State::WarmingUp);
  EXPECT_EQ(hud->widths.back(), 520);
  // Settling from undecided to hold-to-talk is still the same kind of dictation, so the width of
  // 520 stays. Only the switch to the secretary drops it.
  mode = PressMode::HoldToTalk;
  feedback->Update();
  EXPECT_EQ(hud->clearedWidths, 0);
  mode = PressMode::Secretary;
  feedback->Update();
  EXPECT_EQ(hud->clearedWidths, 1);
  EXPECT_EQ(fieldsChanged, QStringList{u"hudWidth=0"_s});
  // The zero has to reach the stored settings as well as the change notice; otherwise the next run
  // would read 520 again.
  EXPECT_EQ(nlohmann::json::parse(settings.toStdString()).at("hudWidth"), 0) << settings.toStdString();
}

QString Logged() { return AppLog::Snapshot().join(u'\n'); }

TEST_F(DictationFeedbackTest, TheLiveDraftBeginsOnceTheModeSettledAndEndsWithItsReason) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  struct Case {
    const char* presentation;
    State end;
    const char* reason;
  };
  // Finishing is logged as a stop, and going straight to idle as a cancel. The hidden presentation
  // starts no draft, so it has no reason to log.
  const Case cases[] = {{"line", State::Finishing, "стоп"}, {"chips", State::Idle, "отмена"}, {"hidden", State::Finishing, ""}};
  const DraftLine line{u"Hello"_s, u" world"_s};
  for (const Case& c : cases) {
    settings = uR"({"hudDraftPresentation": "%1"})"_s.arg(QLatin1String(c.presentation));
    const bool drafts = std::string_view(c.presentation) != "hidden";
    mode = PressMode::Undecided;
    Move(State::WarmingUp);
    state = State::Recording;
    snapshot = LiveDraftSnapshot{u""_s, u"Hello"_s, u" world"_s};
    feedback->Update();
    EXPECT_FALSE(feedback->LiveDraft().Running()) << c.presentation << ": the press is not yet a hold or a toggle";

    mode = PressMode::HoldToTalk;
    now += 50;
    feedback->Update();
    EXPECT_EQ(feedback->LiveDraft().Running(), drafts) << c.presentation;
    EXPECT_EQ(hud->draft, drafts ? std::optional(line) : std::nullopt) << c.presentation;
    // The chips are an addition to the draft line, not a replacement: with "chips" both hold the
    // text, with "line" only the draft does.
    EXPECT_EQ(hud->chips, c.presentation == std::string_view("chips") ? std::optional(line) : std::nullopt) << c.presentation;

    Move(c.end);
    EXPECT_FALSE(feedback->LiveDraft().Running()) << c.presentation;
    EXPECT_EQ(hud->draft, std::nullopt) << c.presentation;
    EXPECT_EQ(hud->chips, std::nullopt) << c.presentation;
    if (drafts) {
      // Compares the end of the whole log, so the reason must be the last thing written when the
      // draft ends.
      EXPECT_TRUE(Logged().endsWith(u"закончен: "_s + QString::fromUtf8(c.reason))) << c.presentation;
    }
    // Brings the shared feedback back to idle, so that the next presentation starts with a warm-up
    // of its own.
    Move(State::Idle);
  }
}

TEST_F(DictationFeedbackTest, NoLiveDraftWhenSwitchedOffForAVoicePromptOrOnceAnotherWindowIsInFront) {
  // Live text is on unless the setting is exactly false: unreadable settings and a value of the
  // wrong type both leave it on.
  EXPECT_TRUE(DictationLiveDraft::LiveTextEnabled(u"not json"_s));
  EXPECT_TRUE(DictationLiveDraft::LiveTextEnabled(uR"({"liveText": "no"})"_s));
  EXPECT_FALSE(DictationLiveDraft::LiveTextEnabled(uR"({"liveText": false})"_s));

  // Goes through idle first, so that each call is a new run that reads the settings and the role
  // as they are now. A draft left from the previous call cannot answer for this one.
  const auto begin = [this] {
    Move(State::Idle);
    Move(State::WarmingUp);
    state = State::Recording;
    mode = PressMode::HoldToTalk;
    feedback->Update();
    return feedback->LiveDraft().Running();
  };
  settings = uR"({"hudDraftPresentation": "line", "liveText": false})"_s;
  EXPECT_FALSE(begin());
  settings = uR"({"hudDraftPresentation": "line"})"_s;
  role = u"promptDictation"_s;
  EXPECT_FALSE(begin());
  role = u"plainDictation"_s;
  ASSERT_TRUE(begin());

  // The target is watched at most once a second.
  foreground = 7;
  // The clock stood at 1000 when the draft began. At 1999 the changed window is not looked at yet;
  // at 2000 the check is due, finds 7 where 42 was, and ends the draft.
  now += 999;
  feedback->Update();
  EXPECT_TRUE(feedback->LiveDraft().Running());
  now += 1;
  feedback->Update();
  EXPECT_FALSE(feedback->LiveDraft().Running());
}

}  // namespace

namespace {

TEST(RecognitionFailureMessageTest, TheCoreNamesTheMessageOfAFailedRecogniserAndNoneForACancel) {
  EXPECT_EQ(CoreBridge::RecognitionFailureMessageKey(QStringLiteral("loadFailed")), QStringLiteral("hud.recognitionLoadFailed"));
  EXPECT_EQ(CoreBridge::RecognitionFailureMessageKey(QStringLiteral("cancelled")), QString());
  // An unknown kind is an error and not an empty message, so a kind missing from the core's list
  // shows up here and cannot pass for a cancel.
  EXPECT_ANY_THROW(CoreBridge::RecognitionFailureMessageKey(QStringLiteral("unheard-of")));
}

// A core refusal quotes its whole request, the dictated words included: the shell's failure roads
// (the held voice commands, the history write) log it without them.
TEST_F(DictationFeedbackTest, RefusalsHoldingTheDictatedWordsLeaveThemOutOfTheLog) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  // Empties the log, so that the checks below see only what these two failures wrote.
  AppLog::StartFresh();
  const QString words = u"встреча с Мариной в четверг"_s;

  DictationSettingsAnswers answers;
  answers.Settings = [] { return uR"({"voiceCommands": 5})"_s; };  // refused by the core
  // When the commands cannot be applied the words come back unchanged: the user loses the voice
  // commands, not the dictation.
  EXPECT_EQ(answers.HoldVoiceCommands(words), words);
  // Puts the dictated words inside the refused request, so logging the exception's request as it
  // stands would fail the check below.
  historyRefusal = uR"({"text":")"_s + words + uR"("})"_s;
  feedback->Remember(words);

  const QString log = Logged();
  EXPECT_TRUE(log.contains(u"надиктовка: голосовые команды не применились — "_s)) << log.toStdString();
  EXPECT_TRUE(log.contains(u"история не записалась: "_s)) << log.toStdString();
  for (const QString& word : words.split(u' ')) {
    // The one-letter words would turn up inside almost any log line, so only the three long ones
    // are searched for.
    if (word.size() > 3) {
      EXPECT_FALSE(log.contains(word)) << word.toStdString() << " in " << log.toStdString();
    }
  }
}

}  // namespace
